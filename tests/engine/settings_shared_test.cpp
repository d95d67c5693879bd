// The saved settings when someone else has the file too: another program holding its write lock,
// a second store on it, a second game on the data dir. No write waits inside the frame loop, no
// write is lost without a line saying so, and no decision is made on an old copy.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "engine/data_dir_lock.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "platform/settings.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

using testing::TempDir;

/// Another program with the settings file open; `lock()` takes its write lock until `unlock()`.
class OtherProgram {
public:
    explicit OtherProgram(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~OtherProgram() {
        unlock();
        sqlite3_close(db_);
    }
    void lock() { ASSERT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK); }
    void unlock() {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }
    /// The int stored under `key` as this program reads it; nullopt when none.
    std::optional<int> stored(const std::string& key) {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db_, "SELECT ivalue FROM settings WHERE key=?1", -1, &q, nullptr);
        sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::optional<int> out;
        if (sqlite3_step(q) == SQLITE_ROW) out = sqlite3_column_int(q, 0);
        sqlite3_finalize(q);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

class SharedStore : public ::testing::Test {
protected:
    SharedStore() { LogSink::get().forget(); }
    std::filesystem::path file() const { return dir_.path() / "settings.db"; }
    static int errorLinesStartingWith(const std::string& start) {
        int n = 0;
        for (auto& line : LogSink::get().recent())
            if (line.rfind("E " + start, 0) == 0) ++n;
        return n;
    }
    TempDir dir_;
};

TEST_F(SharedStore, AWriteToALockedFileNeitherWaitsNorIsLostAndIsSavedOnceTheLockGoes) {
    SettingsStore store(dir_.path().string());
    Settings::setInt("straddle.stars.0", 1);
    OtherProgram other(file());
    other.lock();
    auto began = std::chrono::steady_clock::now();
    for (int k = 0; k < 10; ++k) Settings::setInt("straddle.stars.0", 2 + k % 2);
    Settings::setInt("level_numberUnlock", 4);
    // Waiting the lock out would take seconds a write; a frame has 16 ms.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
    EXPECT_EQ(Settings::getInt("straddle.stars.0"), 3);  // the game plays on with its values
    EXPECT_EQ(store.unsavedKeys(), (std::vector<std::string>{"level_numberUnlock", "straddle.stars.0"}));
    EXPECT_EQ(errorLinesStartingWith("settings: cannot save"), 1);  // said once, not per write
    for (int frame = 0; frame < 60; ++frame) store.retryWaiting();
    EXPECT_EQ(other.stored("straddle.stars.0"), 1);  // still locked: nothing written
    other.unlock();
    for (int frame = 0; frame < 60; ++frame) store.retryWaiting();
    EXPECT_TRUE(store.unsavedKeys().empty());
    EXPECT_EQ(other.stored("straddle.stars.0"), 3);
    EXPECT_EQ(other.stored("level_numberUnlock"), 4);
    EXPECT_TRUE(LogSink::get().seen("settings: saved level_numberUnlock, straddle.stars.0, which had waited"));
}

TEST_F(SharedStore, AChangeThatWaitedIsMadeOnWhatIsStoredWhenItIsWritten) {
    SettingsStore store(dir_.path().string());
    Settings::setInt("straddle.best_seconds.0", 50);
    OtherProgram other(file());
    other.lock();
    auto keepFaster = [](int taken) {
        return [taken](int stored) { return stored > 0 && stored <= taken ? stored : taken; };
    };
    EXPECT_EQ(Settings::changeInt("straddle.best_seconds.0", 0, keepFaster(40)), 50);
    EXPECT_EQ(Settings::changeInt("straddle.best_seconds.0", 0, keepFaster(45)), 40);  // on top of its own
    EXPECT_EQ(Settings::getInt("straddle.best_seconds.0"), 40);
    // Meanwhile the other program (another game, say) stores a faster time.
    sqlite3* db = nullptr;
    other.unlock();
    sqlite3_open(file().c_str(), &db);
    sqlite3_exec(db, "UPDATE settings SET ivalue=30 WHERE key='straddle.best_seconds.0'", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    for (int frame = 0; frame < 60; ++frame) store.retryWaiting();
    EXPECT_EQ(other.stored("straddle.best_seconds.0"), 30);
    EXPECT_EQ(Settings::getInt("straddle.best_seconds.0"), 30);
}

TEST_F(SharedStore, ProgressStillUnsavedAtTheEndIsNamedInOneErrorLine) {
    std::optional<SettingsStore> store(std::in_place, dir_.path().string());
    Settings::setInt("Cash", 1);
    OtherProgram other(file());
    other.lock();
    Settings::setInt("straddle.stars.3", 2);
    Settings::setInt("level_numberUnlock", 9);
    store.reset();
    EXPECT_EQ(errorLinesStartingWith("settings: progress was not saved"), 1);
    EXPECT_TRUE(LogSink::get().seen("settings: progress was not saved (database is locked): level_numberUnlock, straddle.stars.3"));
    EXPECT_EQ(other.stored("level_numberUnlock"), std::nullopt);
}

TEST_F(SharedStore, ALockGoneBeforeTheEndSavesEverythingWithoutAnErrorAtTheEnd) {
    std::optional<SettingsStore> store(std::in_place, dir_.path().string());
    Settings::setInt("Cash", 1);
    OtherProgram other(file());
    other.lock();
    Settings::setInt("level_numberUnlock", 9);
    other.unlock();
    store.reset();  // the last try at the end finds the file free
    EXPECT_EQ(errorLinesStartingWith("settings: progress was not saved"), 0);
    EXPECT_EQ(other.stored("level_numberUnlock"), 9);
}

TEST_F(SharedStore, AReadOnlyStoreReadsTheFileAfreshAndNeverWritesIt) {
    {
        SettingsStore first(dir_.path().string());
        Settings::setInt("straddle.best_seconds.0", 20);
    }
    SettingsStore second(dir_.path().string(), SettingsStore::Access::ReadOnly);
    EXPECT_EQ(Settings::getInt("straddle.best_seconds.0"), 20);
    {
        SettingsStore first(dir_.path().string());
        Settings::setInt("straddle.best_seconds.0", 8);  // the game that saves wins again
    }
    second.makeCurrent();
    EXPECT_EQ(Settings::changeInt("straddle.best_seconds.0", 0, [](int stored) { return std::min(stored, 15); }), 8);
    Settings::setInt("Cash", 5);
    EXPECT_EQ(Settings::getInt("Cash"), 5);  // played with in memory
    OtherProgram other(file());
    EXPECT_EQ(other.stored("straddle.best_seconds.0"), 8);
    EXPECT_EQ(other.stored("Cash"), std::nullopt);
    EXPECT_EQ(LogSink::get().errorCount(), 0);  // the game said why when it chose this
}

TEST(DataDirLock, OneGameHoldsADataDirAtATime) {
    TempDir dir;
    std::string data = (dir.path() / "data").string();
    std::optional<DataDirLock> first(std::in_place, data);
    EXPECT_FALSE(first->takenByAnother());
    EXPECT_TRUE(DataDirLock(data).takenByAnother());
    EXPECT_FALSE(DataDirLock((dir.path() / "other").string()).takenByAnother());
    first.reset();  // the first game ends
    EXPECT_FALSE(DataDirLock(data).takenByAnother());
    EXPECT_FALSE(DataDirLock("").takenByAnother());
}

TEST(SettingsStoreNames, AFileMovedAsideIsNamedByTheSecondsSince1970AndNeverBelowZero) {
    using namespace std::chrono;
    struct Case {
        system_clock::time_point now;
        const char* name;
    };
    for (Case c : {Case{system_clock::time_point(seconds(1767225600)), "settings.db.damaged-1767225600"},
                   Case{system_clock::time_point(seconds(0)), "settings.db.damaged-0"},
                   Case{system_clock::time_point(seconds(-157766399)), "settings.db.damaged-0"}})
        EXPECT_EQ(SettingsStore::asideName("settings.db", c.now), c.name);
}

}  // namespace
}  // namespace straddle
