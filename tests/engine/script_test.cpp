// The automation script's parser: every bad line is reported with its number.
#include <gtest/gtest.h>

#include "engine/script.h"

namespace straddle {
namespace {

TEST(ScriptParser, SplitsQuotedArgumentsAndSkipsComments) {
    auto p = parseScript("# intro\nframes 3\nexpect-log \"Level=10\"  # trailing\n\ncall \"Main Camera\" missionstart_A22 StartMission\n");
    ASSERT_TRUE(p.errors.empty()) << p.errors.front();
    ASSERT_EQ(p.commands.size(), 3u);
    EXPECT_EQ(p.commands[1].args, std::vector<std::string>{"Level=10"});
    EXPECT_EQ(p.commands[2].line, 5);
    EXPECT_EQ(p.commands[2].args[0], "Main Camera");
}

TEST(ScriptParser, AnExpectedValueAsDeepAsASceneFieldMayBeIsFine) {
    auto p = parseScript("expect-field car Linker list " + std::string(32, '[') + std::string(32, ']') + "\n");
    EXPECT_TRUE(p.errors.empty()) << p.errors.front();
}

TEST(ScriptParser, TakesTheControllerCommandsAndTheLetterKeys) {
    auto p = parseScript("pad-down a\npad-up dpleft\npad-axis leftx -1\npad-axis triggerleft 0.25\nkey down W\n"
                         "key up P\nlog-position car\nexpect-position car 1 2 3 0\n");
    EXPECT_TRUE(p.errors.empty()) << p.errors.front();
    EXPECT_EQ(p.commands.size(), 8u);
}

TEST(ScriptParser, ReportsEveryBadLine) {
    struct Case { std::string line; std::string expected; };
    std::vector<Case> cases = {
        {"fly 3", "unknown command fly"},
        {"frames", "frames takes 1 arguments, found 0"},
        {"frames -2", "whole number"},
        {"seconds x", "needs a number"},
        {"key down Banana", "unknown key Banana"},
        {"key sideways Left", "down or up"},
        {"expect-active A maybe", "true or false"},
        {"set-int k 99999999999", "32-bit integer"},
        {"expect-log \"open", "unclosed quote"},
        {"teleport car 1 2", "takes 4 to 5 arguments"},
        {"expect-field car Rigidbody mass " + std::string(20000, '[') + std::string(20000, ']'), "nests deeper than 32 levels"},
        {"expect-field car Rigidbody mass " + std::string(33, '[') + std::string(33, ']'), "nests deeper than 32 levels"},
        {"pad-down z", "unknown controller button z"},
        {"pad-up", "pad-up takes 1 arguments, found 0"},
        {"pad-axis leftz 0.5", "unknown controller axis leftz"},
        {"pad-axis leftx 1.5", "value in -1..1"},
        {"pad-axis triggerright fast", "value in -1..1"},
        {"expect-position car 1 2 three 0.5", "X Y Z TOL as numbers"},
        {"expect-position car 1 2 3 -1", "tolerance of 0 or more"},
        {"log-position", "log-position takes 1 arguments, found 0"},
        {"touch-down 10 20 12", "finger number from 0 to 9"},
        {"display 2532 1170 480", "display takes 4 to 8 arguments, found 3"},
        {"display 2532 1170 480 touch 1 2", "display takes W H DPI touch|mouse"},
        {"display 20 1170 480 touch", "W and H from 64 to 8192"},
        {"display 2532 wide 480 touch", "W and H from 64 to 8192"},
        {"display 2532 1170 0 touch", "DPI above 0"},
        {"display 2532 1170 480 pen", "touch or mouse, found pen"},
        {"display 2532 1170 480 touch 10 -1 0 0", "insets of 0 or more"},
        {"display 2532 1170 480 touch 700 0 700 0", "less than half the screen"},
        {"expect-layout-fits menu nine", "size in millimetres"},
    };
    std::string text;
    for (auto& c : cases) text += c.line + "\n";
    auto p = parseScript(text);
    ASSERT_EQ(p.errors.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_NE(p.errors[i].find("script:" + std::to_string(i + 1) + ":"), std::string::npos) << p.errors[i];
        EXPECT_NE(p.errors[i].find(cases[i].expected), std::string::npos) << p.errors[i];
    }
}

}  // namespace
}  // namespace straddle
