// A scripted run is reproducible: the same script, run again while the machine is busy, gives
// the same log byte for byte, frame numbers and all, though the remote settings, the analytics
// check and the adverts all answer from other threads or clocks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace straddle {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Keeps every core busy while it lives, so that worker threads answer late and unevenly.
class BusyMachine {
public:
    BusyMachine() {
        unsigned n = std::max(2u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < n; ++i)
            spinners_.emplace_back([this] {
                volatile unsigned long x = 0;
                while (!stop_) x = x + 1;
            });
    }
    ~BusyMachine() {
        stop_ = true;
        for (auto& t : spinners_) t.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> spinners_;
};

TEST(ReproducibleRun, TheSameScriptGivesTheSameLogOnAQuietAndOnABusyMachine) {
    const fs::path scenarios = fs::path(STRADDLE_SOURCE_ASSETS).parent_path() / "tests" / "scenarios";
    const fs::path root = fs::temp_directory_path() / ("straddle-repro-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    auto run = [&](const std::string& name) {
        fs::path log = root / (name + ".log");
        // The same data dir for both: its path may appear in the log.
        std::string cmd = std::string("'") + STRADDLE_BINARY + "' --headless --script '" +
                          (scenarios / "new_player_path.txt").string() + "' --remote-config '" +
                          (scenarios / "remote_settings_from_file.remote.json").string() + "' --data-dir '" +
                          (root / "data").string() + "' --log '" + log.string() + "' > /dev/null 2>&1";
        fs::remove_all(root / "data");  // both runs start as a first launch
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return readFile(log);
    };
    std::string quiet = run("quiet");
    std::string busy;
    {
        BusyMachine load;
        busy = run("busy");
    }
    fs::remove_all(root);
    ASSERT_FALSE(quiet.empty());
    for (const char* line : {"New settings loaded this session; update values accordingly.", "Analytics initialised"})
        EXPECT_NE(quiet.find(line), std::string::npos) << line;
    EXPECT_EQ(quiet, busy);
}

}  // namespace
}  // namespace straddle
