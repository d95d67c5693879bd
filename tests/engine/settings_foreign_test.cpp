// Saved settings from files the game did not write that way: another layout of the settings
// table, rows that cannot be read, text with a NUL inside. None may stop a launch or leave the
// game unable to save; whatever was in the file is kept, beside the fresh store when need be.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "platform/settings.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

// The layout the store accepts as its own. The cases below that add only a trigger or an index
// start from it, and the test of unreadable rows relies on a file with this table not being moved
// aside, so it has to change together with the store's own table.
constexpr const char* kOurTable =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, fvalue REAL, svalue TEXT);";

/// Writes DIR/settings.db with the given statements, as another program might have.
void makeDatabase(const TempDir& dir, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only; the calling test runs on.
    ASSERT_EQ(sqlite3_open((dir.path() / "settings.db").c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // EXPECT and not ASSERT, so that the message is still freed and the database still closed when
    // a statement fails.
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Counts each moved database once: a name must start with the prefix, and the -wal and -shm files
// SQLite may keep beside a database are left out. So settings.db.damaged-1767225600 is listed and
// settings.db.damaged-1767225600-wal is not.
std::vector<fs::path> movedAside(const TempDir& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir.path())) {
        std::string name = e.path().filename().string();
        if (name.rfind("settings.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            out.push_back(e.path());
    }
    return out;
}

// Picks the lines tagged "E " from the log's recent ones and cuts the tag off, so tests compare
// the bare message. Call LogSink's forget() first, or lines from earlier steps are counted too.
std::vector<std::string> errorLines() {
    std::vector<std::string> out;
    for (auto& line : LogSink::get().recent())
        if (line.rfind("E ", 0) == 0) out.push_back(line.substr(2));
    return out;
}

TEST(SettingsForeign, ALayoutThatIsNotOursIsMovedAsideAndAFreshStoreSaves) {
    const std::string ours = kOurTable;
    struct Case {
        const char* what;
        std::string sql;
    };
    // Each entry is a valid SQLite file in which the name "settings" is taken by something the
    // store must not use. Some differ in columns or constraints, two are not tables at all, and
    // the trigger and extra index sit on a table whose columns are right, so comparing columns
    // alone would let them through.
    const Case cases[] = {
        {"key and value only", "CREATE TABLE settings(key, value); INSERT INTO settings VALUES('level_numberUnlock', 9);"},
        {"a key that may be NULL",
         "CREATE TABLE settings(key TEXT, kind INTEGER NOT NULL, ivalue INTEGER, fvalue REAL, svalue TEXT);"
         "INSERT INTO settings VALUES(NULL, 0, 5, NULL, NULL); INSERT INTO settings VALUES('Cash', 0, 5, NULL, NULL);"},
        {"a primary key without NOT NULL",
         "CREATE TABLE settings(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ivalue INTEGER, fvalue REAL, svalue TEXT);"
         "INSERT INTO settings VALUES(NULL, 2, NULL, NULL, 'x');"},
        {"no unique key",
         "CREATE TABLE settings(key TEXT NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, fvalue REAL, svalue TEXT);"
         "INSERT INTO settings VALUES('Cash', 0, 5, NULL, NULL); INSERT INTO settings VALUES('Cash', 0, 6, NULL, NULL);"},
        {"a view", "CREATE TABLE t(x); INSERT INTO t VALUES('Cash');"
                   "CREATE VIEW settings AS SELECT x AS key, 0 AS kind, 1 AS ivalue, 0.0 AS fvalue, '' AS svalue FROM t;"},
        {"an index", "CREATE TABLE t(x); CREATE INDEX settings ON t(x);"},
        {"an extra NOT NULL column",
         "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, fvalue REAL,"
         " svalue TEXT, owner TEXT NOT NULL);"},
        {"a trigger that raises",
         ours + "INSERT INTO settings VALUES('Cash', 0, 5, NULL, NULL);"
                "CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;"},
        {"a check that refuses writes",
         "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK(kind > 5), ivalue INTEGER,"
         " fvalue REAL, svalue TEXT);"},
        {"another index on our table", ours + "CREATE UNIQUE INDEX one_kind ON settings(kind);"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        makeDatabase(dir, c.sql);
        // Measured before a store opens the file, to compare with the moved file later.
        auto size = fs::file_size(dir.path() / "settings.db");
        LogSink::get().forget();
        {
            // The inner scope closes this store before the directory is examined and before a
            // second store opens the same file.
            SettingsStore store(dir.path().string());
            EXPECT_TRUE(store.persistent());
            EXPECT_TRUE(store.startedAfresh());
            // Several cases hold a Cash row; none of it may leak into the fresh store.
            EXPECT_FALSE(Settings::has("Cash"));
            Settings::setInt("level_numberUnlock", 4);
        }
        auto errors = errorLines();
        // ASSERT, because errors[0] is read next and an empty list would be read out of bounds.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("moved to"), std::string::npos) << errors[0];
        auto aside = movedAside(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::file_size(aside[0]), size);  // kept as it was
        // Drops the expected "moved to" line, so the error count below covers the second opening
        // only.
        LogSink::get().forget();
        SettingsStore again(dir.path().string());
        EXPECT_EQ(Settings::getInt("level_numberUnlock"), 4);  // the fresh store saves
        EXPECT_FALSE(again.startedAfresh());
        EXPECT_EQ(LogSink::get().errorCount(), 0);
        // Still one: the second opening moved nothing.
        EXPECT_EQ(movedAside(dir).size(), 1u);
    }
}

TEST(SettingsForeign, RowsThatCannotBeReadAreSkippedWithAnErrorLineAndKept) {
    TempDir dir;
    // Kind 0 is read from ivalue, 1 from fvalue and 2 from svalue. The first three rows are sound;
    // the other six each break one thing. SQLite keeps 'abc' and 'x' as text even in INTEGER
    // columns, 9999999999 is above the int limit of 2147483647, 'noText' has kind 2 but a NULL
    // text, and the last key is a blob.
    makeDatabase(dir, std::string(kOurTable) +
                          "INSERT INTO settings VALUES('Cash', 0, 250, NULL, NULL);"
                          "INSERT INTO settings VALUES('volume', 1, NULL, 0.5, NULL);"
                          "INSERT INTO settings VALUES('name', 2, NULL, NULL, 'Ann');"
                          "INSERT INTO settings VALUES('fromNewerVersion', 9, NULL, NULL, NULL);"
                          "INSERT INTO settings VALUES('textAsWhole', 0, 'abc', NULL, NULL);"
                          "INSERT INTO settings VALUES('tooBig', 0, 9999999999, NULL, NULL);"
                          "INSERT INTO settings VALUES('noText', 2, NULL, NULL, NULL);"
                          "INSERT INTO settings VALUES('noKind', 'x', NULL, NULL, NULL);"
                          "INSERT INTO settings VALUES(x'00ff', 2, NULL, NULL, 'blob key');");
    LogSink::get().forget();
    {
        SettingsStore store(dir.path().string());
        EXPECT_TRUE(store.persistent());
        EXPECT_FALSE(store.startedAfresh());  // what could be read was kept
        EXPECT_EQ(Settings::getInt("Cash"), 250);
        EXPECT_FLOAT_EQ(Settings::getFloat("volume"), 0.5f);
        EXPECT_EQ(Settings::getString("name"), "Ann");
        for (const char* key : {"fromNewerVersion", "textAsWhole", "tooBig", "noText", "noKind"})
            EXPECT_FALSE(Settings::has(key)) << key;
        auto errors = errorLines();
        // Five rows with text keys plus the one with the blob key, which the loop below does not
        // look for by name.
        EXPECT_EQ(errors.size(), 6u);
        for (const char* key : {"fromNewerVersion", "textAsWhole", "tooBig", "noText", "noKind"}) {
            bool named = false;
            // The quotes are part of the search, so a key counts only when the line names it
            // exactly.
            for (auto& e : errors) named |= e.find(std::string("\"") + key + "\"") != std::string::npos;
            EXPECT_TRUE(named) << key;
        }
        Settings::setInt("Cash", 300);
    }
    EXPECT_TRUE(movedAside(dir).empty());
    // Read through SQLite directly, since Settings shows nothing of the rows that were skipped.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "settings.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &q, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    // Three readable rows and six skipped ones. Saving Cash again replaced its row; an added row
    // would make this 10.
    EXPECT_EQ(sqlite3_column_int(q, 0), 9);  // nothing skipped was deleted
    sqlite3_finalize(q);
    sqlite3_close(db);
    SettingsStore again(dir.path().string());
    EXPECT_EQ(Settings::getInt("Cash"), 300);
}

TEST(SettingsForeign, TextWithANulInsideReadsBackWholeAfterARestart) {
    TempDir dir;
    // The lengths are given because a string built from a plain literal ends at the first NUL: 6 +
    // 1 + 5 = 12 and 3 + 1 + 3 = 7.
    const std::string value("before\0after", 12), key("odd\0key", 7);
    {
        SettingsStore store(dir.path().string());
        Settings::setString("PrivacyPolicy", value);
        Settings::setString(key, "k");
        EXPECT_EQ(Settings::getString("PrivacyPolicy"), value);
    }
    // The first store is gone by now, so these values come from the file and not from memory.
    SettingsStore store(dir.path().string());
    EXPECT_EQ(Settings::getString("PrivacyPolicy"), value);
    EXPECT_EQ(Settings::getString(key), "k");
    // A key cut at its NUL would have been stored as "odd".
    EXPECT_FALSE(Settings::has("odd"));
}

TEST(SettingsForeign, TwoDamagedFilesInOneSecondAreBothKept) {
    TempDir dir;
    for (int i = 0; i < 2; ++i) {
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before the store opens it. On the second round it also overwrites the fresh store left
        // by the first. The sizes 3000 and 3001 tell the two files apart afterwards.
        std::ofstream(dir.path() / "settings.db") << std::string(3000 + i, 'x');
        SettingsStore store(dir.path().string());
        EXPECT_TRUE(store.persistent());
    }
    // Moved files are named by the second, so two rounds within one second want the same name; the
    // second must not replace the first.
    auto aside = movedAside(dir);
    ASSERT_EQ(aside.size(), 2u);
    std::vector<uintmax_t> sizes{fs::file_size(aside[0]), fs::file_size(aside[1])};
    // Directory order is unspecified, so the sizes are sorted before comparing.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<uintmax_t>{3000, 3001}));
}

}  // namespace
}  // namespace straddle
