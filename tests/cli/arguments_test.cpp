// The command line as both entry points read it (the desktop's and the browser's, whose page
// turns its address into these arguments): every number one way, wherever the game runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/arguments.h"

namespace straddle {
namespace {

// Puts a program name in front, as a real command line has one. The pointers in argv lead into the
// strings of `args`, so `args` must not change once they are taken. Error text is captured and
// dropped. An empty result means the arguments were accepted; otherwise it is the exit code.
std::optional<int> parse(std::vector<std::string> args, Arguments& out) {
    args.insert(args.begin(), "straddle");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStderr();
    auto code = parseArguments(static_cast<int>(argv.size()), argv.data(), out);
    testing::internal::GetCapturedStderr();
    return code;
}

TEST(Arguments, FramesAreDigitsOnlyUpToTheScriptsOwnLimit) {
    struct Case {
        std::string value;
        long long frames;  ///< -2: refused, exit 2
    };
    // The limit itself is accepted and one more is refused. The 23-digit value does not fit a long
    // long, so it has to be refused and not wrapped into some smaller number.
    for (const Case& c : {Case{"0", 0}, Case{"600", 600}, Case{"000012", 12}, Case{"1000000000000", 1000000000000LL},
                          Case{"", -2}, Case{"1000000000001", -2}, Case{"+5", -2}, Case{" 5", -2}, Case{"-3", -2},
                          Case{"5x", -2}, Case{"99999999999999999999999", -2}}) {
        SCOPED_TRACE("\"" + c.value + "\"");
        Arguments a;
        auto code = parse({"--headless", "--frames", c.value}, a);
        if (c.frames == -2) {
            EXPECT_EQ(code, 2);
        } else {
            EXPECT_EQ(code, std::nullopt);
            EXPECT_EQ(a.frames, c.frames);
        }
    }
}

TEST(Arguments, SceneDigitsAreABuildIndexLeadingZerosAndAllOtherTextAName) {
    struct Case {
        std::string scene;
        std::optional<int> index;  ///< nothing: a name
    };
    // Digits too large for an int give -1, not an empty result: 2147483647 is the largest index,
    // and 2147483648 is still a number, only one that matches no scene. Text such as "-1" has a
    // character that is no digit and so counts as a name.
    for (const Case& c : {Case{"0", 0}, Case{"4", 4}, Case{"0000000000001", 1}, Case{"2147483647", 2147483647},
                          Case{"2147483648", -1}, Case{"99999999999999999999", -1}, Case{"GamePlay_A22", std::nullopt},
                          Case{"1a", std::nullopt}, Case{"-1", std::nullopt}, Case{"", std::nullopt}}) {
        SCOPED_TRACE("\"" + c.scene + "\"");
        EXPECT_EQ(sceneNumber(c.scene), c.index);
    }
}

TEST(Arguments, EveryOptionIsTakenAndAnUnknownOrIncompleteOneIsRefused) {
    Arguments a;
    // A lone "-" after --script is taken as its value, although it begins like an option.
    EXPECT_EQ(parse({"--headless", "--scene", "GamePlay_A22", "--script", "-", "--remote-config", "r.json", "--ads",
                     "ads.json", "--data-dir", "d", "--log", "l", "--size", "640x480"},
                    a),
              std::nullopt);
    EXPECT_TRUE(a.headless);
    EXPECT_EQ(a.scene, "GamePlay_A22");
    EXPECT_EQ(a.script, "-");
    EXPECT_EQ(a.remoteConfig, "r.json");
    EXPECT_EQ(a.ads, "ads.json");
    EXPECT_EQ(a.dataDir, "d");
    EXPECT_EQ(a.logFile, "l");
    EXPECT_EQ(a.width, 640);
    EXPECT_EQ(a.height, 480);
    // The first list names its type because bare braces alone would give the loop none to deduce.
    // Options without their value are refused like unknown ones, and so is 10x10, although it is
    // well formed.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--headles"}, {"--scene"}, {"--frames"},
                                         {"--size", "10x10"}, {"-x"}}) {
        Arguments b;
        EXPECT_EQ(parse(bad, b), 2) << bad[0];
    }
}

}  // namespace
}  // namespace straddle
