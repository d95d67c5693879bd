// The browser build reads numbers through readShortDecimal before its C library: wherever it
// answers, it must answer what this machine's C library (a correct reader) does, to the bit,
// or a scene loads with other numbers in the browser than on the desktop.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>

#include "engine/short_decimal.h"

namespace straddle {
namespace {

// Compares readShortDecimal with strtod on the same text, both for the value and for where reading
// stopped. Values are compared as bit patterns, because == would treat 0 and -0 as equal. A
// refusal is not a failure in agreesWithLibrary, so a test that needs an answer checks the
// returned flag itself. Two fixed lists pin what is taken and what is refused, then the asset
// files and random decimals search for disagreements.
std::uint64_t bits(double x) {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

// Read both ways; true when ours took it (and then agreed on value and end).
bool agreesWithLibrary(const std::string& text) {
    double ours = 0;
    const char* ourEnd = nullptr;
    if (!readShortDecimal(text.c_str(), ours, ourEnd)) return false;
    char* libraryEnd = nullptr;
    double library = std::strtod(text.c_str(), &libraryEnd);
    EXPECT_EQ(bits(ours), bits(library)) << text << ": ours " << ours << ", the C library's " << library;
    // Both ends point into the same string, so comparing the pointers compares the number of
    // characters read.
    EXPECT_EQ(ourEnd, libraryEnd) << text;
    return true;
}

TEST(ShortDecimal, ReadsWhatItTakesAsTheCLibraryDoes) {
    // The list sits on the edges: 9007199254740992 is 2^53, up to which a double holds each whole
    // number exactly, and 1e22 is the largest power of ten it holds exactly. The last entries end
    // in the characters that can follow a number in JSON.
    const char* taken[] = {
        "0", "-0", "0.0", "-0.0", "6.0", "-35.0", "0.55", "0.05", "10.5", "007", "1e5", "1E-5", "2.5e+3",
        "-2.95", "0.7071068", "1234567890123456", "9007199254740992", "450359962737049.7",
        "1e22", "1e-22", "3e22", "0e999", "8.98846567431158e21", "0.1", "0.2", "0.3", "1.797693134862315",
        "5,", "5]", "5}", "5 ", "-1.5\n",
    };
    for (const char* t : taken) EXPECT_TRUE(agreesWithLibrary(t)) << t << " should be taken";
}

TEST(ShortDecimal, LeavesTheRestToTheCLibrary) {
    // Just past those edges: 2^53 + 1, 1e23, and digit strings such as 0.30000001192092896, whose
    // digits read as a whole number exceed 2^53. 4294967297 is 2^32 + 1, an exponent that would
    // wrap to 1 in 32 bits.
    const char* left[] = {
        "",  "-", ".5", "1.", "+1", " 1", "1e", "1e+", "0x10", "1e5x", "1.5.", "inf", "-nan", "1e23",
        "1e-23", "9007199254740993", "12345678901234567890", "30000001192092896e-17", "0.30000001192092896",
        "1.000000000000000000000", "1e99999", "2p3", "123456789012345678", "4503599627370497.5",
        "1.7976931348623157", "0e99999", "1e4294967297",
    };
    for (const char* t : left) {
        // Marker values: a refusal must leave both outputs untouched.
        double value = 42;
        const char* end = nullptr;
        EXPECT_FALSE(readShortDecimal(t, value, end)) << t;
        EXPECT_EQ(value, 42) << t;
        EXPECT_EQ(end, nullptr) << t;
    }
}

TEST(ShortDecimal, EveryNumberOfTheScenesAndPrefabs) {
    // Follows the JSON number grammar but runs over the raw text, so digits inside quoted strings
    // are tried as well.
    const std::regex number(R"(-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][-+]?[0-9]+)?)");
    int taken = 0, seen = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(STRADDLE_SOURCE_ASSETS)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), number), last; it != last; ++it) {
            ++seen;
            taken += agreesWithLibrary(it->str());
        }
    }
    // Guards against passing without having read anything.
    EXPECT_GT(seen, 10000);
    EXPECT_GT(taken, seen * 9 / 10) << "most of the scenes' numbers should take the short path";
}

TEST(ShortDecimal, RandomDecimals) {
    // A fixed seed makes a failure repeatable.
    std::mt19937_64 random(20261224);
    for (int i = 0; i < 200000; ++i) {
        std::string t = (random() & 1) ? "-" : "";
        // One leading digit, up to 9 more and up to 11 decimals give 1 to 21 digits, which covers
        // both sides of the 2^53 limit. The optional exponent runs from -25 to 24.
        int whole = static_cast<int>(random() % 10), fraction = static_cast<int>(random() % 12);
        t += std::to_string(1 + random() % 9);
        for (int k = 0; k < whole; ++k) t += static_cast<char>('0' + random() % 10);
        if (fraction) {
            t += '.';
            for (int k = 0; k < fraction; ++k) t += static_cast<char>('0' + random() % 10);
        }
        if (random() % 4 == 0) t += "e" + std::to_string(static_cast<int>(random() % 50) - 25);
        // The result is ignored because refusing is allowed; a wrong answer fails inside the call.
        agreesWithLibrary(t);
    }
}

}  // namespace
}  // namespace straddle
