// The answer check on its own: which texts become settings and the reason given for the others.
#include <gtest/gtest.h>

#include "services/remote_config_client.h"

namespace straddle {
namespace {

using VT = RemoteConfig::ValueType;

// One key for each declared type. Names the tests use beyond these four, such as "Undeclared" or
// "Other", have no declared type and need only hold a boolean, number or text.
const TypeDeclarations kTypes{{"Flag", VT::Bool}, {"Count", VT::Int}, {"Ratio", VT::Float}, {"Name", VT::String}};

TEST(RemoteAnswer, PlainValuesOfTheDeclaredTypesAreAccepted) {
    std::string why;
    // The Count here is the lowest 32-bit int, so it must pass; the next test but one refuses
    // 2147483648, one past the highest.
    auto v = validateAnswer(R"({"Flag": false, "Count": -2147483648, "Ratio": 3, "Name": "x", "Undeclared": 1.5})",
                            kTypes, 1024, why);
    ASSERT_TRUE(v.has_value()) << why;
    EXPECT_TRUE(why.empty());
    EXPECT_EQ((*v)["Count"].get<int>(), -2147483648);
    EXPECT_EQ((*v)["Undeclared"].get<double>(), 1.5);
    EXPECT_EQ((*v)["Ratio"].get<double>(), 3.0) << "a number key sent as a whole number is still a number";
}

TEST(RemoteAnswer, RefusedAnswersSayWhy) {
    struct Case {
        std::string text;
        const char* why;
    };
    // The sixth text nests 17 arrays and is refused for depth, though it is well-formed JSON. The
    // last is 2012 bytes long, over the 1024 passed as the limit below.
    const Case cases[] = {
        {"", "not valid JSON"},
        {R"({"Flag": tru)", "not valid JSON"},
        {R"({"Flag": true} trailing)", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {"\"text\"", "not a JSON object"},
        {std::string(17, '[') + std::string(17, ']'), "nested too deeply"},
        {"{\"Name\": \"" + std::string(2000, 'a') + "\"}", "larger than 1024 bytes"},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters so that the 2012-byte case does not flood a failure message.
        SCOPED_TRACE(c.text.substr(0, 60));
        std::string why;
        EXPECT_FALSE(validateAnswer(c.text, kTypes, 1024, why).has_value());
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

TEST(RemoteAnswer, AKeyOfTheWrongTypeReadsAsAbsentAndTheRestIsUsed) {
    struct Case {
        std::string text;
        // Null marks the case in which nothing is wrong and all six keys must come through.
        const char* key;
        const char* why;
    };
    // Each faulty text also carries a good "Name", which shows that one bad key does not cost the
    // others. Count is judged by how the number is written: 1.0 is refused although its value is
    // whole, while a Ratio sent as 3 is accepted above.
    const Case cases[] = {
        {R"({"Flag": null, "Name": "kept"})", "Flag", "\"Flag\" is not a boolean, number or text"},
        {R"({"Other": [1], "Name": "kept"})", "Other", "\"Other\" is not a boolean, number or text"},
        {R"({"Other": {"a": 1}, "Name": "kept"})", "Other", "\"Other\" is not a boolean, number or text"},
        {R"({"Flag": 1, "Name": "kept"})", "Flag", "\"Flag\" is not a boolean"},
        {R"({"Flag": "true", "Name": "kept"})", "Flag", "\"Flag\" is not a boolean"},
        {R"({"Count": "1", "Name": "kept"})", "Count", "\"Count\" is not a whole number"},
        {R"({"Count": 1.0, "Name": "kept"})", "Count", "\"Count\" is not a whole number"},
        {R"({"Count": 1.5, "Name": "kept"})", "Count", "\"Count\" is not a whole number"},
        {R"({"Count": 2147483648, "Name": "kept"})", "Count", "\"Count\" is not a whole number"},
        {R"({"Ratio": "0.5", "Name": "kept"})", "Ratio", "\"Ratio\" is not a number"},
        {R"({"Name": "kept", "Flag": true, "Count": 2, "Ratio": 0.5, "Undeclared": true, "Extra": 7})", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        std::vector<std::string> absent;
        auto v = validateAnswer(c.text, kTypes, 1024, why, &absent);
        ASSERT_TRUE(v.has_value()) << why;
        EXPECT_EQ((*v)["Name"], "kept");
        if (!c.key) {
            EXPECT_TRUE(absent.empty());
            EXPECT_EQ(v->size(), 6u);
            continue;
        }
        EXPECT_FALSE(v->contains(c.key));
        // Comparing the whole list also fails on a second complaint or on one about "Name".
        EXPECT_EQ(absent, std::vector<std::string>{c.why});
    }
    std::string why;
    std::vector<std::string> absent;
    auto v = validateAnswer(R"({"Name": 7, "Flag": 0, "Count": true, "Ratio": "x"})", kTypes, 1024, why, &absent);
    ASSERT_TRUE(v.has_value());
    EXPECT_TRUE(v->empty());  // every key wrong is still an answer: an empty one, not a failed fetch
    EXPECT_EQ(absent.size(), 4u);
}

TEST(RemoteAnswer, BracketsInsideTextDoNotCountAsNesting) {
    std::string why;
    // Forty brackets would be far too deep if counted, since 17 real ones are refused. The escaped
    // quote after them must not end the text.
    EXPECT_TRUE(validateAnswer("{\"Name\": \"" + std::string(40, '[') + "\\\"\"}", kTypes, 1024, why).has_value()) << why;
    // after an escaped quote the text goes on: its brackets are text too
    EXPECT_TRUE(validateAnswer("{\"Name\": \"a\\\"" + std::string(40, '[') + "\"}", kTypes, 1024, why).has_value()) << why;
    // Here the backslash is itself escaped, so the quote after it does end the text and "Count" is
    // a key of its own.
    EXPECT_TRUE(validateAnswer("{\"Name\": \"a\\\\\", \"Count\": 1}", kTypes, 1024, why).has_value()) << why;
}

}  // namespace
}  // namespace straddle
