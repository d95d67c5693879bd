// The built game against bad input from outside: broken scene files, a damaged or unwritable data
// dir, a broken remote answer, a bad script, a bad command line. Each one gets an error line that
// names what is wrong and a clean exit code, never a crash, and nothing already saved is lost.
#include <gtest/gtest.h>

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
    Outcome game(const std::vector<std::string>& args, const std::string& script = "") {
        std::string cmd = quoted(STRADDLE_BINARY);
        if (!script.empty()) {
            writeFile(root_ / "script.txt", script);
            cmd += " --script " + quoted((root_ / "script.txt").string());
        }
        for (auto& a : args) cmd += " " + quoted(a);
        fs::path out = root_ / "out.txt", err = root_ / "err.txt";
        cmd += " > " + quoted(out.string()) + " 2> " + quoted(err.string()) + " < /dev/null";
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
};

// ---- scene files ----

TEST_F(BadInput, ABrokenSceneFileStopsTheGameBeforeItStartsAndIsNamed) {
    const std::string file = "1_main_menu.json";
    const std::string original = readFile(fs::path(STRADDLE_SOURCE_ASSETS) / "scenes" / file);
    json wrongField = json::parse(original);
    wrongField["objects"][1]["components"][0]["intensity"] = "bright";  // the Sun's Light
    json wrongObjects = json::parse(original);
    wrongObjects["objects"] = 5;
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> named;  ///< what the error must name besides the file
    };
    const std::vector<Case> cases = {
        {"truncated", original.substr(0, original.size() / 2), {}},
        {"empty", "", {}},
        {"not an object", "[1, 2, 3]", {}},
        {"objects not a list", wrongObjects.dump(1), {"objects"}},
        {"a field of the wrong type", wrongField.dump(1), {"object sun", "Light.intensity"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path assets = scratchAssets();
        writeFile(assets / "scenes" / file, c.text);
        Outcome r = game({"--assets", assets.string(), "--headless", "--frames", "5", "--data-dir", (root_ / "data").string()});
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
        for (auto& n : c.named) EXPECT_NE(r.err.find(n), std::string::npos) << n << " not in: " << r.err;
        EXPECT_NE(r.err.find("not starting"), std::string::npos) << r.err;
        fs::remove_all(assets);
    }
}

TEST_F(BadInput, AHugeSceneFileIsRefusedWithoutReadingIt) {
    fs::path assets = scratchAssets();
    // Sparse: a size far past any real scene, no disk used.
    fs::resize_file(assets / "scenes" / "4_gameplay.json", 1ull << 32);
    Outcome r = game({"--assets", assets.string(), "--headless", "--frames", "5", "--data-dir", (root_ / "data").string()});
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.err.find("4_gameplay.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("too large"), std::string::npos) << r.err;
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        Outcome r = game(c.args);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage: straddle"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace straddle
