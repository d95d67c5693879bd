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
