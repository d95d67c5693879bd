// The browser build's float trigonometry (engine/float_math.h) must give this machine's C library
// results to the bit: the level drives are button timelines planned against the desktop's
// physics, and one last bit of a wheel's angle is enough for a car to miss its bay in the
// browser. When this fails after a C library upgrade, the browser's physics no longer matches the
// desktop's either: follow the new library in float_math.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/float_math.h"

namespace straddle {
namespace {

float fromBits(std::uint32_t u) {
    float x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

std::uint32_t bits(float x) {
    std::uint32_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

// Equal to the bit, any NaN equal to any NaN.
::testing::AssertionResult sameBits(const char* what, float x, float ours, float library) {
    if (bits(ours) == bits(library) || (std::isnan(ours) && std::isnan(library)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << "(" << std::hexfloat << x << ") = " << ours
                                         << ", the C library's " << library;
}

struct OneArgument {
    const char* name;
    float (*ours)(float);
    float (*library)(float);
};

float librarySin(float x) { return ::sinf(x); }
float libraryCos(float x) { return ::cosf(x); }
float libraryAtan(float x) { return ::atanf(x); }
float libraryAsin(float x) { return ::asinf(x); }
float libraryAcos(float x) { return ::acosf(x); }

const OneArgument kOneArgument[] = {
    {"sin", float_math::sin, librarySin},    {"cos", float_math::cos, libraryCos},
    {"atan", float_math::atan, libraryAtan}, {"asin", float_math::asin, libraryAsin},
    {"acos", float_math::acos, libraryAcos},
};

// The edges of each function's ranges and the special values, beside the sweep.
const float kEdges[] = {0.0f, -0.0f, 0x1p-149f, 0x1p-126f, 0x1p-29f, 0x1p-27f, 0x1p-26f, 0x1p-12f, 0.4375f,
                        0.5f, 0x1.921FB6p-1f, 0.975f, 0x1.f33334p-1f, 1.0f, 1.1875f, 1.5f, 2.4375f, 120.0f,
                        0x1p25f, 1e30f, std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN()};

// Every 97th bit pattern: all signs, exponents and a spread of mantissas, 44 million arguments.
constexpr std::uint64_t kStride = 97;

TEST(FloatMath, OneArgumentFunctionsMatchTheCLibraryToTheBit) {
    for (const OneArgument& f : kOneArgument) {
        int failures = 0;
        auto check = [&](float x) {
            float ours = f.ours(x), library = f.library(x);
            if (bits(ours) == bits(library) || (std::isnan(ours) && std::isnan(library))) return;
            if (++failures <= 5) ADD_FAILURE() << sameBits(f.name, x, ours, library).message();
        };
        for (float e : kEdges) {
            for (float x : {e, -e, std::nextafter(e, 0.0f), -std::nextafter(e, 0.0f),
                            std::nextafter(e, std::numeric_limits<float>::infinity())})
                check(x);
        }
        for (std::uint64_t u = 0; u < (1ull << 32); u += kStride) check(fromBits(static_cast<std::uint32_t>(u)));
        EXPECT_EQ(failures, 0) << f.name << " differs from the C library";
    }
}

TEST(FloatMath, SinCosGivesWhatTheLibrarysSincosfGives) {
    int failures = 0;
    for (std::uint64_t u = 0; u < (1ull << 32); u += kStride) {
        float x = fromBits(static_cast<std::uint32_t>(u)), s, c, ls, lc;
        float_math::sincos(x, &s, &c);
        ::sincosf(x, &ls, &lc);
        bool same = sameBits("sincos.sin", x, s, ls) && sameBits("sincos.cos", x, c, lc);
        if (!same && ++failures <= 5)
            ADD_FAILURE() << sameBits("sincos.sin", x, s, ls).message() << sameBits("sincos.cos", x, c, lc).message();
    }
    EXPECT_EQ(failures, 0);
}

TEST(FloatMath, Atan2MatchesTheCLibraryInEveryQuadrantAndAtTheEdges) {
    // A grid over all four quadrants and many magnitudes, with the zeros, infinities and NaN.
    const float specials[] = {0.0f, -0.0f, 1.0f, -1.0f, std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                              0x1p-100f, 0x1p100f};
    int failures = 0;
    auto check = [&](float y, float x) {
        float ours = float_math::atan2(y, x), library = ::atan2f(y, x);
        if (bits(ours) == bits(library) || (std::isnan(ours) && std::isnan(library))) return;
        if (++failures <= 5)
            ADD_FAILURE() << "atan2(" << std::hexfloat << y << ", " << x << ") = " << ours << ", the C library's "
                          << library;
    };
    for (float y : specials)
        for (float x : specials) check(y, x);
    for (std::uint32_t i = 0; i < 3000; ++i) {
        for (std::uint32_t j = 0; j < 3000; ++j) {
            // Magnitudes from 2^-12 to 2^12 or so, in a pattern that reaches every quadrant.
            float y = fromBits(0x39800000u + i * 0x5b0f1u % 0x0e000000u) * ((i & 1) ? -1.0f : 1.0f);
            float x = fromBits(0x39800000u + j * 0x3c6efu % 0x0e000000u) * ((j & 2) ? -1.0f : 1.0f);
            check(y, x);
        }
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace straddle
