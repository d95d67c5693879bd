#include "engine/short_decimal.h"

#include <cstdint>

namespace straddle {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What could still belong to a number after the part read: then the general reader decides.
bool continuesNumber(char c) {
    return isDigit(c) || c == '.' || c == 'e' || c == 'E' || c == 'x' || c == 'X' || c == 'p' || c == 'P';
}

constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactPower = 22;
constexpr std::uint64_t kMaxExactInteger = std::uint64_t(1) << 53;
constexpr int kMaxDigits = 19;  // any 19 digits fit in 64 bits

struct Decimal {
    std::uint64_t digits = 0;
    int count = 0;     // significant digits taken (leading zeros are not)
    int exponent = 0;  // of ten
};

// One run of digits into the significand; a fraction's digits lower the exponent.
bool takeDigits(const char*& p, Decimal& d, bool fraction) {
    const char* start = p;
    for (; isDigit(*p); ++p) {
        if (d.count == 0 && *p == '0') {
            if (fraction) --d.exponent;
            continue;
        }
        if (++d.count > kMaxDigits) return false;
        d.digits = d.digits * 10 + static_cast<std::uint64_t>(*p - '0');
        if (fraction) --d.exponent;
    }
    return p != start;
}

bool takeExponent(const char*& p, Decimal& d) {
    if (*p != 'e' && *p != 'E') return true;
    ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (!isDigit(*p)) return false;
    int e = 0;
    for (; isDigit(*p); ++p) {
        if (e > 1000) return false;  // far outside the exact range anyway
        e = e * 10 + (*p - '0');
    }
    d.exponent += negative ? -e : e;
    return true;
}

}  // namespace

bool readShortDecimal(const char* text, double& value, const char*& end) {
    const char* p = text;
    bool negative = *p == '-';
    if (negative) ++p;
    Decimal d;
    if (!takeDigits(p, d, false)) return false;
    if (*p == '.') {
        ++p;
        if (!takeDigits(p, d, true)) return false;
    }
    if (!takeExponent(p, d) || continuesNumber(*p)) return false;
    if (d.digits > kMaxExactInteger || d.exponent < -kMaxExactPower || d.exponent > kMaxExactPower) {
        if (d.digits != 0) return false;
        d.exponent = 0;  // zero is zero whatever its exponent
    }
    double magnitude = static_cast<double>(d.digits);
    magnitude = d.exponent >= 0 ? magnitude * kExactPowers[d.exponent] : magnitude / kExactPowers[-d.exponent];
    value = negative ? -magnitude : magnitude;
    end = p;
    return true;
}

}  // namespace straddle
