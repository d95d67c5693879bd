// The answer check on its own: which texts become settings and the reason given for the others.
#include <gtest/gtest.h>

#include "services/remote_config_client.h"

namespace straddle {
namespace {

using VT = RemoteConfig::ValueType;

const TypeDeclarations kTypes{{"Flag", VT::Bool}, {"Count", VT::Int}, {"Ratio", VT::Float}, {"Name", VT::String}};

TEST(RemoteAnswer, PlainValuesOfTheDeclaredTypesAreAccepted) {
    std::string why;
    auto v = validateAnswer(R"({"Flag": false, "Count": -2147483648, "Ratio": 3, "Name": "x", "Undeclared": 1.5})",
                            kTypes, 1024, why);
    ASSERT_TRUE(v.has_value()) << why;
    EXPECT_TRUE(why.empty());
    EXPECT_EQ((*v)["Count"].get<int>(), -2147483648);
    EXPECT_EQ((*v)["Undeclared"].get<double>(), 1.5);
}

TEST(RemoteAnswer, RefusedAnswersSayWhy) {
    struct Case {
        std::string text;
        const char* why;
    };
    const Case cases[] = {
        {"", "not valid JSON"},
        {R"({"Flag": tru)", "not valid JSON"},
        {R"({"Flag": true} trailing)", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {"\"text\"", "not a JSON object"},
        {R"({"Flag": null})", "value of \"Flag\" is not a boolean, number or text"},
        {R"({"Other": [1]})", "value of \"Other\" is not a boolean, number or text"},
        {R"({"Other": {"a": 1}})", "value of \"Other\" is not a boolean, number or text"},
        {R"({"Flag": 1})", "value of \"Flag\" is not a boolean"},
        {R"({"Count": 1.5})", "value of \"Count\" is not a whole number"},
        {R"({"Count": 2147483648})", "value of \"Count\" is not a whole number"},
        {R"({"Ratio": "0.5"})", "value of \"Ratio\" is not a number"},
        {R"({"Name": 7})", "value of \"Name\" is not a text"},
        {std::string(17, '[') + std::string(17, ']'), "nested too deeply"},
        {"{\"Name\": \"" + std::string(2000, 'a') + "\"}", "larger than 1024 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        std::string why;
        EXPECT_FALSE(validateAnswer(c.text, kTypes, 1024, why).has_value());
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

TEST(RemoteAnswer, BracketsInsideTextDoNotCountAsNesting) {
    std::string why;
    EXPECT_TRUE(validateAnswer("{\"Name\": \"" + std::string(40, '[') + "\\\"\"}", kTypes, 1024, why).has_value()) << why;
}

}  // namespace
}  // namespace straddle
