// The saved settings: typed reads with defaults, durability across reopening, and damaged or
// unwritable stores that never lose the game.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "platform/settings.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

using testing::TempDir;

TEST(SettingsStore, ValuesSurviveReopeningAndKeepTheirKind) {
    TempDir dir;
    {
        SettingsStore store(dir.path().string());
        EXPECT_FALSE(store.startedAfresh());  // a first launch is no reset to tell of
        Settings::setInt("level_numberUnlock", 27);
        Settings::setFloat("volume", 0.25f);
        // The quotes and the ampersand would upset a value pasted into an SQL statement or decoded
        // as a URL; it has to come back unchanged.
        Settings::setString("PrivacyPolicy", "https://example.invalid/p?a=1&b='x'");
        Settings::setInt("level_numberUnlock", 3);  // a write replaces
    }
    // The store above is closed, so everything read from here on was saved in the file.
    SettingsStore store(dir.path().string());
    EXPECT_EQ(Settings::getInt("level_numberUnlock"), 3);
    EXPECT_FLOAT_EQ(Settings::getFloat("volume"), 0.25f);
    EXPECT_EQ(Settings::getString("PrivacyPolicy"), "https://example.invalid/p?a=1&b='x'");
}

TEST(SettingsStore, MissingKeysAndOtherKindsReadAsTheCallersDefault) {
    SettingsStore store("");
    Settings::setString("MissionOpen", "7");
    struct Case { const char* key; int fallback; int expected; };
    // MissionOpen holds the text "7", and reading it as an int gives the fallback 9: a value of
    // another kind is not converted.
    for (Case c : {Case{"absent", 0, 0}, Case{"absent", -4, -4}, Case{"MissionOpen", 9, 9}})
        EXPECT_EQ(Settings::getInt(c.key, c.fallback), c.expected) << c.key;
    EXPECT_EQ(Settings::getFloat("MissionOpen", 1.5f), 1.5f);
    EXPECT_EQ(Settings::getString("MissionOpen"), "7");
    EXPECT_EQ(Settings::getString("level_number", "dflt"), "dflt");
}

TEST(SettingsStore, AReaderSeesEveryChangeAtItsNextRead) {
    struct Case {
        const char* what;
        // Both stores are passed as optionals so that a case can close the first or open a second
        // while the reader lives on.
        std::function<void(std::optional<SettingsStore>& store, std::optional<SettingsStore>& another)> change;
        int expected;
    };
    // An expected -1 is the reader's own default: the key is gone, has another kind, or is not in
    // the store now answering. Opening another store gives -1 too, because reads then go to the
    // new one, which has no Cash.
    const Case cases[] = {
        {"nothing written", [](auto&, auto&) {}, 5},
        {"the key written", [](auto&, auto&) { Settings::setInt("Cash", 7); }, 7},
        {"another key written", [](auto&, auto&) { Settings::setInt("Coins", 7); }, 5},
        {"the key written as a text", [](auto&, auto&) { Settings::setString("Cash", "7"); }, -1},
        {"the key written as a float", [](auto&, auto&) { Settings::setFloat("Cash", 7); }, -1},
        {"the key removed", [](auto&, auto&) { Settings::remove("Cash"); }, -1},
        {"another store opened", [](auto&, auto& another) { another.emplace(""); }, -1},
        {"the store closed", [](auto& store, auto&) { store.reset(); }, -1},
        {"written straight into the store", [](auto& store, auto&) { store->write("Cash", 9); }, 9},
    };
    for (const Case& c : cases) {
        std::optional<SettingsStore> store(std::in_place, "");
        std::optional<SettingsStore> another;
        Settings::setInt("Cash", 5);
        // One reader is kept across the change. The read before the change matters: it lets the
        // reader remember 5, so a reader that missed the change would return 5 again.
        Settings::IntReader cash("Cash", -1);
        EXPECT_EQ(cash.get(), 5) << c.what;
        c.change(store, another);
        EXPECT_EQ(cash.get(), c.expected) << c.what;
        // The reader must agree with a direct lookup using the same default.
        EXPECT_EQ(cash.get(), Settings::getInt("Cash", -1)) << c.what;
    }
}

TEST(SettingsStore, KeysAreCaseSensitive) {
    SettingsStore store("");
    Settings::setInt("Cash", 5);
    // 0 is getInt's default, so "cash" did not find the value stored under "Cash".
    EXPECT_EQ(Settings::getInt("cash"), 0);
    EXPECT_EQ(Settings::getInt("Cash"), 5);
}

TEST(SettingsStore, ADamagedDatabaseIsMovedAsideAndTheGameGoesOnWithDefaults) {
    TempDir dir;
    std::string db = (dir.path() / "settings.db").string();
    // The stream is a temporary, closed at the end of the statement, so the store finds all 5000
    // bytes.
    std::ofstream(db) << std::string(5000, 'x');  // not a database at all
    LogSink::get().forget();
    {
        SettingsStore store(dir.path().string());
        EXPECT_EQ(Settings::getInt("level_numberUnlock"), 0);
        // Written to the fresh store and read back at the end, which shows that it really saves
        // after the move.
        Settings::setInt("level_numberUnlock", 2);
        EXPECT_TRUE(store.persistent());
        EXPECT_TRUE(store.startedAfresh());
    }
    EXPECT_GE(LogSink::get().errorCount(), 1);
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("settings.db.damaged-", 0) == 0) {
            ++aside;
            EXPECT_EQ(std::filesystem::file_size(e.path()), 5000u);  // kept as it was
        }
    // One file moved and not several, although the store was both read and written after the
    // damage was found.
    EXPECT_EQ(aside, 1);
    SettingsStore again(dir.path().string());
    EXPECT_EQ(Settings::getInt("level_numberUnlock"), 2);
    EXPECT_FALSE(again.startedAfresh());  // told once: the fresh store is sound
}

TEST(SettingsStore, AReadOnlyDataDirKeepsProgressInMemory) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
    TempDir dir;
    ::chmod(dir.path().c_str(), 0500);
    LogSink::get().forget();
    // Mode 0500 lets the directory be read and entered but no file be created in it, so the store
    // cannot make its database and must still take writes.
    SettingsStore store(dir.path().string());
    Settings::setInt("level_numberUnlock", 4);
    EXPECT_EQ(Settings::getInt("level_numberUnlock"), 4);
    EXPECT_FALSE(store.persistent());
    // The checks here are EXPECTs, so a failed one still reaches the chmod that gives the
    // directory its write permission back.
    EXPECT_GE(LogSink::get().errorCount(), 1);
    ::chmod(dir.path().c_str(), 0700);
}

}  // namespace
}  // namespace straddle
