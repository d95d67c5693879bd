// A session's take plays the same run again: what --record writes, replayed headless in a fresh
// data dir, gives the same log line for line; a won level keeps its run, which replays alike,
// can be watched again without saving what it wins, and drives the ghost car.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace straddle {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

/// The log lines from the first that holds `from` to the first after it that holds `to`,
/// without their frame numbers (a run that starts elsewhere counts its frames from elsewhere).
std::vector<std::string> messagesBetween(const std::string& log, const std::string& from, const std::string& to) {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& line : linesOf(log)) {
        if (!in && line.find(from) != std::string::npos) in = true;
        if (!in) continue;
        size_t space = line.find(' ', 2);
        out.push_back(space == std::string::npos ? line : line.substr(0, 1) + line.substr(space));
        if (line.find(to) != std::string::npos) break;
    }
    return out;
}

class RecordReplay : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("straddle-record-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    static fs::path scenario(const std::string& name) {
        return fs::path(STRADDLE_SOURCE_ASSETS).parent_path() / "tests" / "scenarios" / (name + ".txt");
    }

    /// Runs the game headless with `args` in a fresh data dir `data`; gives the log, and the
    /// exit code in `code` (unless given, it must be 0).
    /// `keptFrom` names a data dir whose kept runs the fresh one starts with; `fresh` false
    /// runs in the data dir as the last run left it.
    std::string run(const std::string& args, const std::string& data, int* code = nullptr, const std::string& keptFrom = "",
                    bool fresh = true) {
        fs::path dir = root_ / data;
        if (fresh) fs::remove_all(dir);
        fs::create_directories(dir);
        if (!keptFrom.empty()) fs::copy(root_ / keptFrom / "best-runs", dir / "best-runs");
        fs::path log = root_ / (data + ".log");
        std::string cmd = std::string("'") + STRADDLE_BINARY + "' --headless " + args + " --data-dir '" + dir.string() +
                          "' --log '" + log.string() + "' > /dev/null 2>&1";
        int status = std::system(cmd.c_str());
        if (code) *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        else EXPECT_EQ(status, 0) << cmd;
        return readFile(log);
    }

    fs::path root_;
};

class RecordedSession : public RecordReplay, public ::testing::WithParamInterface<const char*> {};

TEST_P(RecordedSession, ReplayedHeadlessGivesTheSameLogLineForLine) {
    fs::path take = root_ / "take.txt";
    std::string played = run("--script '" + scenario(GetParam()).string() + "' --record '" + take.string() + "'", "played");
    ASSERT_TRUE(fs::exists(take));
    std::string script = readFile(take);
    // The take holds what the player gave, never what the script only looked at.
    EXPECT_EQ(script.find("expect-"), std::string::npos);
    std::string replayed = run("--script '" + take.string() + "'", "replayed");
    ASSERT_GT(linesOf(played).size(), 20u);
    EXPECT_EQ(linesOf(played), linesOf(replayed));
}

// By keys alone, by the on-screen buttons, by two thumbs on a touch screen, by a controller.
INSTANTIATE_TEST_SUITE_P(Sessions, RecordedSession,
                         ::testing::Values("level_00_keyboard", "level_00_drive", "two_thumbs", "level_00_controller",
                                           "pause_resume_by_touch"));

TEST_F(RecordReplay, AWonLevelKeepsItsRunWhichReplaysTheSameFromTheLevelsLoad) {
    std::string played = run("--script '" + scenario("level_00_keyboard").string() + "'", "data");
    fs::path kept = root_ / "data" / "best-runs" / "level-0.txt";
    ASSERT_TRUE(fs::exists(kept));
    ASSERT_TRUE(fs::exists(root_ / "data" / "best-runs" / "level-0.ghost"));
    EXPECT_NE(played.find("kept the best run of level 0"), std::string::npos);
    // As the game loads a level: after the launch, from the main menu on.
    std::string replayed = run("--scene 1 --script '" + kept.string() + "'", "fresh");
    auto level = messagesBetween(played, "HBB GamePlay", "result level 0");
    ASSERT_GT(level.size(), 20u);
    EXPECT_EQ(level, messagesBetween(replayed, "HBB GamePlay", "result level 0"));
}

TEST_F(RecordReplay, AKeptRunWatchedAgainPlaysOutSavesNothingAndReturnsToTheLevelScreen) {
    std::string script = readFile(scenario("level_00_keyboard")) +
                         "expect-active \"Watch Runs\" true\n"
                         "click \"Watch Runs\"\n"
                         "frames 1\n"
                         "expect-active \"Watch 0\" true\n"
                         "expect-active \"Watch 1\" false\n"
                         // the kept run sets level_number 0 as it starts: that must not last
                         "set-int level_number 7\n"
                         // and without a best time its win is a new best, which is not kept
                         "delete-key straddle.best_seconds.0\n"
                         "click \"Watch 0\"\n"
                         "frames 2\n"
                         "expect-log \"watching the best run of level 0\"\n"
                         "expect-scene GamePlay_A22\n"
                         "seconds 30\n"
                         "expect-scene GamePlay_A22\n"
                         "seconds 20\n"
                         "expect-scene LevelSelection_A22\n"
                         "expect-int level_number 7\n"
                         "expect-int level_numberUnlock 1\n";
    writeFile(root_ / "watch.txt", script);
    int code = -1;
    std::string log = run("--script '" + (root_ / "watch.txt").string() + "'", "data", &code);
    EXPECT_EQ(code, 0) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    // The watched run won again, and kept nothing.
    auto wins = messagesBetween(log, "watching the best run", "result level 0");
    EXPECT_EQ(wins.back(), "I result level 0: 3 stars, 36 s");
    EXPECT_EQ(log.find("kept the best run", log.find("watching the best run")), std::string::npos);
    // Nor on disk: the next launch finds what was saved before the watching.
    writeFile(root_ / "next.txt", "expect-int level_number 7\nexpect-int level_numberUnlock 1\n");
    run("--script '" + (root_ / "next.txt").string() + "'", "data", nullptr, "", false);
}

/// `position PATH X Y Z` lines of a log for PATH.
std::vector<std::array<float, 3>> positions(const std::string& log, const std::string& path) {
    std::vector<std::array<float, 3>> out;
    for (const std::string& line : linesOf(log)) {
        size_t at = line.find("position " + path + " ");
        if (at == std::string::npos) continue;
        std::array<float, 3> p{};
        std::istringstream(line.substr(at + 10 + path.size())) >> p[0] >> p[1] >> p[2];
        out.push_back(p);
    }
    return out;
}

/// `script` with `probe` run every `every` frames, `times` times, from the line holding `from`
/// on, the waits split around it so that the run's own timing stays as it was.
std::string probedEvery(const std::string& script, const std::string& from, long long every, int times,
                        const std::string& probe) {
    std::string out;
    bool on = false;
    long long sinceProbe = 0;
    int probed = 0;
    for (const std::string& line : linesOf(script)) {
        std::istringstream words(line);
        std::string command;
        double amount = 0;
        words >> command >> amount;
        long long frames = command == "frames" ? static_cast<long long>(amount)
                           : command == "seconds" ? static_cast<long long>(std::ceil(amount * 60.0 - 1e-9))
                                                  : -1;
        if (!on || frames < 0 || probed == times) {
            out += line + "\n";
            on = on || line.find(from) != std::string::npos;
            continue;
        }
        while (frames > 0) {
            long long step = std::min(frames, every - sinceProbe);
            out += "frames " + std::to_string(step) + "\n";
            frames -= step;
            sinceProbe += step;
            if (sinceProbe == every && probed < times) {
                out += probe;
                sinceProbe = 0;
                ++probed;
            }
        }
    }
    return out;
}

TEST_F(RecordReplay, WithTheOptionOnTheGhostDrivesTheKeptRunAndIsOffByDefault) {
    run("--script '" + scenario("level_00_keyboard").string() + "'", "data");
    const std::string started = "expect-active GameControls true";
    std::string again = readFile(scenario("level_00_keyboard"));
    std::string off = again;
    off.insert(off.find('\n', off.find(started)) + 1, "expect-enabled RunGhost MeshRenderer false\n");
    writeFile(root_ / "off.txt", off);
    run("--script '" + (root_ / "off.txt").string() + "'", "off", nullptr, "data");

    // The same drive again with the option on: the ghost of the kept run stays on the car,
    // wherever it goes.
    std::string on = "set-int straddle.ghost_car 1\n" +
                     probedEvery(again, started, 90, 10,
                                 "expect-enabled RunGhost MeshRenderer true\nlog-position RunGhost\n"
                                 "log-position \"Car blue_1\"\n");
    writeFile(root_ / "on.txt", on);
    int code = -1;
    std::string log = run("--script '" + (root_ / "on.txt").string() + "'", "on", &code, "data");
    EXPECT_EQ(code, 0);
    auto ghost = positions(log, "RunGhost");
    auto car = positions(log, "Car blue_1");
    ASSERT_EQ(ghost.size(), 10u);
    ASSERT_EQ(car.size(), ghost.size());
    // The ghost is the car's body, which sits on the car's own point and rises with it: along
    // the ground the two stay together (while car 1 drives: the first 15 s).
    float travelled = 0;
    for (size_t k = 0; k < ghost.size(); ++k) {
        float d = std::hypot(ghost[k][0] - car[k][0], ghost[k][2] - car[k][2]);
        EXPECT_LT(d, 0.6f) << "sample " << k;
        if (k) travelled += std::hypot(car[k][0] - car[k - 1][0], car[k][2] - car[k - 1][2]);
    }
    EXPECT_GT(travelled, 10.0f);  // the probe saw a drive, not a car at rest
}

}  // namespace
}  // namespace straddle
