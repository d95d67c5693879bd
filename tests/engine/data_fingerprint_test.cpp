// The browser build writes saved files back to the browser's storage when the print of the data
// folder moves: every kind of write must move it, and nothing else may.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/data_fingerprint.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

namespace fs = std::filesystem;

// Takes the print of a temporary folder, changes one thing at a time and takes it again. Nothing
// written, or only an empty folder added, must leave the print alone; each write or removal must
// give a different one.
TEST(DataFingerprint, MovesOnEveryWriteUnderTheFolderAndOnNothingElse) {
    testing::TempDir data;
    const std::string dir = data.path().string();
    // Pins the modification time so that size and time move separately: the longer file goes from
    // 3 to 4 bytes at second 0, the rewrite stays at 4 bytes and moves to second 1.
    auto setTime = [&](const std::string& name, int seconds) {
        fs::last_write_time(data.path() / name, fs::file_time_type(std::chrono::seconds(1700000000 + seconds)));
    };
    data.file("settings.db", "abc");
    setTime("settings.db", 0);
    const std::string first = dataFingerprint(dir);
    EXPECT_EQ(dataFingerprint(dir), first) << "nothing written";
    fs::create_directories(data.path() / "empty");
    EXPECT_EQ(dataFingerprint(dir), first) << "a folder alone holds nothing to save";

    struct Case {
        const char* what;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"a longer file", [&] { data.file("settings.db", "abcd"); setTime("settings.db", 0); }},
        {"the same size rewritten", [&] { data.file("settings.db", "wxyz"); setTime("settings.db", 1); }},
        {"a new file", [&] { data.file("settings.db-wal", ""); }},
        {"a file in a folder", [&] { data.file("cache/remote-config.json", "{}"); }},
        {"a file gone", [&] { fs::remove(data.path() / "settings.db-wal"); }},
    };
    // Each case is compared with the print the one before it left, so order matters: the removal
    // needs the third case's file.
    std::string before = first;
    for (const Case& c : cases) {
        c.write();
        std::string now = dataFingerprint(dir);
        EXPECT_NE(now, before) << c.what;
        before = now;
    }
    EXPECT_EQ(dataFingerprint((data.path() / "missing").string()), "");
}

}  // namespace
}  // namespace straddle
