// The built game against bad input from outside: broken scene files, a damaged or unwritable data
// dir, a broken remote answer, a bad script, a bad command line. Each one gets an error line that
// names what is wrong and a clean exit code, never a crash, and nothing already saved is lost.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/settings_store.h"

namespace straddle {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Outcome {
    int code = -1;  ///< exit code, or 128 + signal when the game died
    std::string out;  ///< stdout, then stderr
    std::string err;  ///< stderr alone
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class BadInput : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root_ = fs::temp_directory_path() / ("straddle-cli-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    /// Runs the game headless with ARGS; a script TEXT, when given, is passed with --script.
    Outcome game(const std::vector<std::string>& args, const std::string& script = "",
                 const std::string& input = "< /dev/null") {
        std::string cmd = environment_ + quoted(STRADDLE_BINARY);
        if (!script.empty()) {
            writeFile(root_ / "script.txt", script);
            cmd += " --script " + quoted((root_ / "script.txt").string());
        }
        for (auto& a : args) cmd += " " + quoted(a);
        fs::path out = root_ / "out.txt", err = root_ / "err.txt";
        cmd += " > " + quoted(out.string()) + " 2> " + quoted(err.string()) + " " + input;
        int status = std::system(cmd.c_str());
        Outcome r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.err = readFile(err);
        r.out = readFile(out) + r.err;
        return r;
    }

    /// A copy of the game's scenes and prefabs to break; the heavier assets are shared by links.
    fs::path scratchAssets() {
        fs::path assets = root_ / "assets", source = STRADDLE_SOURCE_ASSETS;
        fs::create_directories(assets);
        for (auto& e : fs::directory_iterator(source)) {
            std::string n = e.path().filename().string();
            if (n == "scenes" || n == "prefabs")
                fs::copy(e.path(), assets / n, fs::copy_options::recursive);
            else
                fs::create_directory_symlink(e.path(), assets / n);
        }
        return assets;
    }

    std::vector<std::string> headless(const std::string& dataDir, int frames = 5) {
        return {"--headless", "--frames", std::to_string(frames), "--data-dir", dataDir};
    }

    fs::path root_;
    std::string environment_;  ///< put before the command: "env -u HOME " and the like
};

// ---- scene files ----

/// Ways to break the main menu's file (or the prefab it uses), each with what its error must name
/// besides the file. Wrong kinds where a whole number, a string or an id was wanted, numbers past
/// any range, nesting far past any real scene, and a prefab that would build without end.
struct BrokenScene {
    const char* what;
    std::string file;  ///< under assets/
    std::string text;
    std::vector<std::string> named;
};

std::vector<BrokenScene> brokenMainMenus() {
    const std::string file = "scenes/1_main_menu.json";
    const std::string original = readFile(fs::path(STRADDLE_SOURCE_ASSETS) / file);
    auto edited = [&](auto change) {
        json j = json::parse(original);
        change(j);
        return j.dump();
    };
    auto withObject = [&](const std::string& object) {  // as text: a DOM this deep is no test fixture
        std::string text = original;
        size_t at = text.find("\"objects\": [");
        return text.insert(at + 12, object + ",");
    };
    std::string chain;
    for (int i = 9999; i > 0; --i) chain += R"({"id": "c)" + std::to_string(i) + R"(", "children": [)";
    chain += R"({"id": "c0"})";
    for (int i = 9999; i > 0; --i) chain += "]}";
    std::string deepValue = std::string(30000, '[') + std::string(30000, ']');
    std::string deepKey;
    for (int i = 0; i < 1000000; ++i) deepKey += "{\"k\":";
    deepKey += "1" + std::string(1000000, '}');
    std::string prefabBomb = R"({"name": "parked_car", "root": {"id": "r", "children": [)";
    for (int i = 0; i < 10; ++i) prefabBomb += std::string(i ? "," : "") + R"({"id": "k)" + std::to_string(i) + R"(", "prefab": "parked_car"})";
    prefabBomb += "]}}";
    return {
        {"truncated", file, original.substr(0, original.size() / 2), {"not valid JSON"}},
        {"empty", file, "", {"empty file"}},
        {"not an object", file, "[1, 2, 3]", {"expected a JSON object"}},
        {"objects not a list", file, edited([](json& j) { j["objects"] = 5; }), {"objects"}},
        {"a field of the wrong type", file, edited([](json& j) { j["objects"][1]["components"][0]["intensity"] = "bright"; }),
         {"object sun", "Light.intensity"}},
        {"a number for a name and no id", file, edited([](json& j) { j["objects"].push_back({{"name", 7}}); }), {"missing id"}},
        {"a number for an id", file, edited([](json& j) { j["objects"][0]["id"] = 5; }), {"field id: expected a string"}},
        {"a string for the build index", file, edited([](json& j) { j["buildIndex"] = "9"; }),
         {"field buildIndex: expected a whole number", "found a string"}},
        {"a build index past any int", file, edited([](json& j) { j["buildIndex"] = 6.7e42; }),
         {"field buildIndex: expected a whole number"}},
        {"a position past a float", file, edited([](json& j) { j["objects"][0]["position"] = {1e300, 0, 0}; }),
         {"field position: expected [x, y, z]"}},
        {"a float field past a float", file, edited([](json& j) { j["objects"][1]["components"][0]["intensity"] = 1e300; }),
         {"object sun", "Light.intensity"}},
        {"children 10,000 deep", file, withObject(chain),
         {"objects nest deeper than 64"}},
        {"a field value 30,000 deep", file,
         R"({"name": "MainMenu", "buildIndex": 1, "objects": [{"id": "v", "components": [{"type": "Light", "intensity": )" +
             deepValue + "}]}]}",
         {"object v", "nests deeper than 32"}},
        {"an unknown key 1,000,000 deep on a prefab instance", file,
         R"({"name": "MainMenu", "buildIndex": 1, "objects": [{"id": "p", "prefab": "parked_car", "junk": )" + deepKey +
             "}]}",
         {"object p", "unknown key junk"}},
        {"a prefab root with a number for its id", "prefabs/parked_car.json", R"({"name": "parked_car", "root": {"id": 5}})",
         {"parked_car.json", "field id: expected a string"}},
        {"a prefab that instances itself ten times", "prefabs/parked_car.json", prefabBomb,
         {"prefab parked_car builds more than 200000 objects"}},
    };
}

TEST_F(BadInput, ABrokenStartUpSceneStopsTheGameBeforeItStartsAndIsNamed) {
    for (const BrokenScene& c : brokenMainMenus()) {
        SCOPED_TRACE(c.what);
        fs::path assets = scratchAssets();
        writeFile(assets / c.file, c.text);
        Outcome r = game({"--assets", assets.string(), "--scene", "1", "--headless", "--frames", "5", "--data-dir",
                          (root_ / "data").string()});
        EXPECT_EQ(r.code, 2) << r.out.substr(0, 3000);
        EXPECT_NE(r.err.find(fs::path(c.file).filename().string()), std::string::npos) << r.err.substr(0, 3000);
        for (auto& n : c.named) EXPECT_NE(r.err.find(n), std::string::npos) << n << " not in: " << r.err.substr(0, 3000);
        EXPECT_NE(r.err.find("not starting"), std::string::npos) << r.err.substr(0, 3000);
        fs::remove_all(assets);
    }
}

TEST_F(BadInput, ASceneBrokenAfterStartUpLeavesThePlayerWhereTheyWere) {
    // The launch reads only the build table, so each of these is found when the scene is loaded.
    for (const BrokenScene& c : brokenMainMenus()) {
        SCOPED_TRACE(c.what);
        fs::path assets = scratchAssets();
        writeFile(assets / c.file, c.text);
        Outcome r = game({"--assets", assets.string(), "--headless", "--data-dir", (root_ / "data").string()},
                         "frames 2\nload 1\nframes 2\nexpect-scene 0\n");
        EXPECT_EQ(r.code, 1) << r.out.substr(0, 3000);  // the load fails; nothing else does
        EXPECT_NE(r.out.find("script:2: cannot load scene 1"), std::string::npos) << r.out.substr(0, 3000);
        EXPECT_EQ(r.out.find("script:4"), std::string::npos) << "not back in the start-up scene: " << r.out.substr(0, 3000);
        for (auto& n : c.named) EXPECT_NE(r.out.find(n), std::string::npos) << n << " not in: " << r.out.substr(0, 3000);
        fs::remove_all(assets);
    }
}

TEST_F(BadInput, AHugeSceneFileIsRefusedWithoutReadingIt) {
    fs::path assets = scratchAssets();
    // Sparse: a size far past any real scene, no disk used. Read, it would take gigabytes.
    fs::resize_file(assets / "scenes" / "4_gameplay.json", 1ull << 32);
    std::string data = (root_ / "data").string();
    const std::vector<std::vector<std::string>> runs = {
        {"--assets", assets.string(), "--check-scenes"},
        {"--assets", assets.string(), "--headless", "--frames", "5", "--data-dir", data, "--scene", "4"},
    };
    for (auto& args : runs) {
        SCOPED_TRACE(args.back());
        Outcome r = game(args);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.err.find("4_gameplay.json: file too large"), std::string::npos) << r.err;
    }
    // The other scenes still run, and the refusal is said in the log.
    Outcome r = game({"--assets", assets.string(), "--headless", "--frames", "5", "--data-dir", data});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("4_gameplay.json: file too large"), std::string::npos) << r.out;
}

TEST_F(BadInput, TheGamesOwnScenesPassTheCheck) {
    Outcome r = game({"--check-scenes"});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("scenes ok"), std::string::npos) << r.out;
}

// ---- saved settings ----

TEST_F(BadInput, ASettingsFileThatIsNotADatabaseIsMovedAsideAndTheGameGoesOn) {
    fs::path data = root_ / "data";
    fs::create_directories(data);
    const std::string junk = "these are not the settings you are looking for\n";
    writeFile(data / "settings.db", junk);
    Outcome r = game(headless(data.string()), "set-int Kept 7\nframes 2\nexpect-int Kept 7\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("settings.db is unreadable"), std::string::npos) << r.out;
    // The damaged file is kept, byte for byte, for whoever wants to look at it.
    int aside = 0;
    for (auto& e : fs::directory_iterator(data))
        if (e.path().filename().string().rfind("settings.db.damaged-", 0) == 0) {
            ++aside;
            EXPECT_EQ(readFile(e.path()), junk);
        }
    EXPECT_EQ(aside, 1);
    // And the fresh database holds what was written after.
    Outcome again = game(headless(data.string()), "expect-int Kept 7\n");
    EXPECT_EQ(again.code, 0) << again.out;
}

TEST_F(BadInput, ADataDirThatCannotBeCreatedKeepsProgressInMemory) {
    // Root ignores directory permissions, so the unwritable data dir is a path through a file.
    fs::path blocker = root_ / "blocker";
    writeFile(blocker, "a file, not a folder\n");
    std::string data = (blocker / "data").string();
    Outcome r = game(headless(data), "set-int Kept 7\nframes 2\nexpect-int Kept 7\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("progress is kept in memory only"), std::string::npos) << r.out;
    EXPECT_EQ(readFile(blocker), "a file, not a folder\n");
}

TEST_F(BadInput, AFullDiskLosesNoSettingSavedBefore) {
    fs::path disk = root_ / "disk";
    fs::create_directories(disk);
    if (::geteuid() != 0 || ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs to fill (needs root)";
    struct Unmount {
        fs::path p;
        ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
    } unmount{disk};
    std::string data = (disk / "data").string();

    ASSERT_EQ(game(headless(data), "set-int Level 4\nset-string Car red\n").code, 0);
    {  // fill every byte left
        std::ofstream filler(disk / "filler", std::ios::binary);
        std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) filler.flush();
    }
    Outcome full = game(headless(data), "set-int Level 5\nset-string Big " + std::string(300000, 'b') +
                                        "\nframes 2\nexpect-int Level 5\n");
    EXPECT_EQ(full.code, 0) << full.out.substr(0, 2000);  // the game goes on with the values in memory
    // Refused at opening, or at the first write once opened: either way said, and said once.
    bool said = full.out.find("new progress is kept in memory only") != std::string::npos ||
                full.out.find("settings: cannot save") != std::string::npos;
    EXPECT_TRUE(said) << full.out.substr(0, 2000);
    EXPECT_EQ(full.out.find("moved to"), std::string::npos) << "a sound database was taken for a damaged one";

    fs::remove(disk / "filler");
    Outcome after = game(headless(data), "expect-string Car red\nexpect-int Level 4\n");
    // Level 5 may or may not have reached the disk before it filled; Level 4 or 5, never neither.
    if (after.code != 0) {
        Outcome five = game(headless(data), "expect-string Car red\nexpect-int Level 5\n");
        EXPECT_EQ(five.code, 0) << after.out << five.out;
    }
}

// ---- remote settings ----

TEST_F(BadInput, ABrokenRemoteAnswerIsAFailedFetchAndTheGameGoesOn) {
    // Slow, huge and HTTP answers are the services tests' business; here the game itself is run.
    struct Case {
        const char* what;
        std::string answer;
        const char* why;
    };
    const Case cases[] = {
        {"malformed", "{\"AdsOnSetting\": tru", "not valid JSON"},
        {"huge", "{\"k\": \"" + std::string(200000, 'a') + "\"}", "larger than"},
        {"not an object", "[true]", "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(root_ / "answer.json", c.answer);
        // The first fetch goes out three seconds in.
        Outcome r = game({"--headless", "--frames", "400", "--data-dir", (root_ / "data").string(), "--remote-config",
                      (root_ / "answer.json").string()});
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find(c.why), std::string::npos) << r.out;
    }
}

// ---- scripts and the command line ----

TEST_F(BadInput, AScriptWithAnUnknownCommandIsRefusedNamingTheLine) {
    Outcome r = game(headless((root_ / "data").string()), "frames 1\n\nfly-to-the-moon now\nframes 1\n");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.err.find("script:3"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("fly-to-the-moon"), std::string::npos) << r.err;
}

TEST_F(BadInput, BadCommandLinesShowTheUsage) {
    struct Case {
        std::vector<std::string> args;
        const char* why;
    };
    const Case cases[] = {
        {{"--headles"}, "unknown option --headles"},
        {{"--headless", "-x"}, "unknown option -x"},
        {{"--frames"}, "--frames needs"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "-3"}, "--frames needs a whole number"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--headless", "--scene", "NoSuchScene", "--data-dir", (root_ / "data").string()}, "cannot start scene"},
        {{"--headless", "--scene", "99999999999999999999", "--data-dir", (root_ / "data").string()},
         "cannot start scene"},
        {{"--headless", "--script", (root_ / "missing.txt").string()}, "cannot read script"},
        {{"--frames", ""}, "--frames needs a whole number"},
        {{"--frames", "99999999999999999999999"}, "--frames needs a whole number"},
        {{"--frames", "1000000000001"}, "--frames needs a whole number"},
        {{"--frames", "+5"}, "--frames needs a whole number"},
        {{"--frames", " 5"}, "--frames needs a whole number"},
        {{"--size"}, "--size needs WxH"},
        {{"--size", "1280"}, "--size needs WxH"},
        {{"--size", "10x10"}, "each side 64 to 8192"},
        {{"--size", "1280x720x"}, "each side 64 to 8192"},
        {{"--size", "9000x720"}, "each side 64 to 8192"},
        // A folder reads as an empty script on some systems: a CI job pointed at one must not pass.
        {{"--headless", "--script", root_.string()}, "a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        Outcome r = game(c.args);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage: straddle"), std::string::npos) << r.err;
    }
}

TEST_F(BadInput, AScriptFromAClosedStandardInputIsRefused) {
    Outcome closed = game({"--headless", "--script", "-"}, "", "<&-");
    EXPECT_EQ(closed.code, 2) << closed.out;
    EXPECT_NE(closed.err.find("cannot read script -: standard input is closed"), std::string::npos) << closed.err;
    // An open one is read as usual.
    writeFile(root_ / "piped.txt", "frames 2\nexpect-scene 0\n");
    Outcome piped = game({"--headless", "--script", "-", "--data-dir", (root_ / "data").string()}, "",
                         "< " + quoted((root_ / "piped.txt").string()));
    EXPECT_EQ(piped.code, 0) << piped.out;
}

TEST_F(BadInput, InputsWithoutEndAreRefusedAtTheirCap) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int code;
        const char* said;
    };
    std::string data = (root_ / "data").string();
    const Case cases[] = {
        {{"--headless", "--frames", "1", "--script", "/dev/zero"}, "< /dev/null", 2,
         "cannot read script /dev/zero: larger than 67108864 bytes"},
        {{"--headless", "--frames", "1", "--script", "-"}, "< /dev/zero", 2,
         "cannot read script standard input: larger than 67108864 bytes"},
        // A broken ads file costs only the simulation's settings, as any bad ads file does.
        {{"--headless", "--frames", "1", "--data-dir", data, "--ads", "/dev/zero"}, "< /dev/null", 0,
         "ads: /dev/zero: cannot read the file (larger than 1048576 bytes); every placement fills after 0.5 s instead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back() + " " + c.input);
        Outcome r = game(c.args, "", c.input);
        EXPECT_EQ(r.code, c.code) << r.out.substr(0, 2000);
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out.substr(0, 2000);
    }
}

TEST_F(BadInput, ALogFileThatCannotBeWrittenIsSaidAndFailsTheRun) {
    Outcome r = game({"--headless", "--frames", "5", "--data-dir", (root_ / "data").string(), "--log", "/dev/full"});
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.err.find("straddle: cannot write the log file /dev/full (No space left on device)"), std::string::npos)
        << r.err;
    size_t first = r.err.find("cannot write the log file");
    EXPECT_EQ(r.err.find("cannot write the log file", first + 1), std::string::npos) << "said more than once: " << r.err;
    // The log itself still reaches standard output.
    EXPECT_NE(r.out.find("I 000000 "), std::string::npos) << r.out;
}

TEST_F(BadInput, NoPerUserDataFolderIsSaidOnce) {
    for (const char* environment : {"env -u HOME -u XDG_DATA_HOME ", "env XDG_DATA_HOME=/proc "}) {
        SCOPED_TRACE(environment);
        environment_ = environment;
        Outcome r = game({"--headless", "--frames", "5"}, "set-int Kept 7\nframes 2\nexpect-int Kept 7\n");
        EXPECT_EQ(r.code, 0) << r.out;
        const std::string line = "E 000000 settings: no per-user data folder (";
        size_t said = r.out.find(line);
        EXPECT_NE(said, std::string::npos) << r.out;
        EXPECT_NE(r.out.find("); progress is kept in memory only", said), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("no per-user data folder", said + line.size()), std::string::npos) << r.out;
    }
}

TEST_F(BadInput, ASecondGameOnADataDirPlaysWithoutSavingAndSaysSo) {
    fs::path data = root_ / "data";
    ASSERT_EQ(game(headless(data.string()), "set-int Kept 1\n").code, 0);
    // The first game, still running, as far as the second can tell: it holds the dir's lock.
    int held = ::open((data / "instance.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    Outcome second = game(headless(data.string()), "expect-int Kept 1\nset-int Kept 2\nframes 2\nexpect-int Kept 2\n");
    EXPECT_EQ(second.code, 0) << second.out;
    EXPECT_NE(second.out.find("E 000000 settings: another game is running on " + data.string() +
                              "; this one plays without saving progress"),
              std::string::npos)
        << second.out;
    EXPECT_EQ(second.out.find("E 0", second.out.find("without saving progress")), std::string::npos)
        << "one line says it all: " << second.out;
    ::close(held);  // the first game ends
    Outcome after = game(headless(data.string()), "expect-int Kept 1\nset-int Kept 3\n");
    EXPECT_EQ(after.code, 0) << after.out;
    EXPECT_EQ(game(headless(data.string()), "expect-int Kept 3\n").code, 0);
}

TEST_F(BadInput, ABuildIndexTakenTwiceIsReportedOnce) {
    fs::path assets = scratchAssets();
    json copy = json::parse(readFile(assets / "scenes" / "1_main_menu.json"));
    copy["name"] = "AnotherMenu";
    writeFile(assets / "scenes" / "9_another_menu.json", copy.dump());
    Outcome r = game({"--assets", assets.string(), "--check-scenes"});
    EXPECT_EQ(r.code, 2) << r.out;
    std::string said = "9_another_menu.json: build index 1 is taken by ";
    size_t first = r.err.find(said);
    EXPECT_NE(first, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("build index 1", first + said.size()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("straddle: 1 scene error(s)"), std::string::npos) << r.err;
}

TEST_F(BadInput, SceneNumbersMayCarryLeadingZeros) {
    Outcome r = game({"--headless", "--scene", "0000000000001", "--data-dir", (root_ / "data").string()},
                     "frames 1\nexpect-scene 1\n");
    EXPECT_EQ(r.code, 0) << r.out;
}

}  // namespace
}  // namespace straddle
