// Crash safety of the saved settings: a process killed at a random moment during a burst of
// writes loses none of the writes that had returned before the kill.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/settings_store.h"
#include "platform/settings.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

using testing::TempDir;

/// Child: writes key i = i for ever, reporting each returned write on the pipe.
[[noreturn]] void writeForever(const std::string& dir, int reportFd, int start) {
    SettingsStore store(dir);
    for (int i = start;; ++i) {
        Settings::setInt("k" + std::to_string(i % 500), i);
        if (::write(reportFd, &i, sizeof i) != sizeof i) ::_exit(3);
    }
}

TEST(SettingsCrash, EveryReturnedWriteSurvivesAKill) {
    TempDir dir;
    std::mt19937 random(1234);
    int next = 0;
    for (int round = 0; round < 100; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            writeForever(dir.path().string(), fds[1], next);
        }
        ::close(fds[1]);
        ::usleep(std::uniform_int_distribution<int>(1000, 30000)(random));
        ::kill(child, SIGKILL);
        int last = -1, value;
        while (::read(fds[0], &value, sizeof value) == sizeof value) last = value;
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (last < 0) continue;  // killed before the first write returned
        SettingsStore store(dir.path().string());
        // Every key written up to the last reported write holds its newest value; the one write
        // that may have been under way at the kill can only have replaced the oldest of them.
        for (int i = std::max(next, last - 498); i <= last; ++i)
            ASSERT_EQ(Settings::getInt("k" + std::to_string(i % 500), -1), i) << "round " << round << " write " << i;
        next = last + 1;
    }
}

}  // namespace
}  // namespace straddle
