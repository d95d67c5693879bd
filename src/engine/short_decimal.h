#pragma once
// Short decimals read to the nearest double without the C library's general algorithm. The
// browser's C library reads every number with long-double arithmetic done in software, and the
// scene files hold tens of thousands of numbers such as "0.55" or "-35.0": their loads spent a
// tenth of their time there. A decimal of at most 19 significant digits whose value is at most
// 2^53 times a power of ten between 10^-22 and 10^22 is one exact integer times or over one exact
// power of ten, so a single rounded operation gives the correctly rounded double, the same one
// any correct reader gives (the desktop's included). Everything else goes to the C library.

namespace straddle {

/// Reads `[-]digits[.digits][(e|E)[+-]digits]` at the start of `text` when the result can be
/// had exactly as above and nothing after it could continue a number (another digit, a point,
/// an exponent mark, a hexadecimal or special form). Then sets `value` and `end` (just past the
/// number) and returns true; otherwise returns false and leaves both alone.
bool readShortDecimal(const char* text, double& value, const char*& end);

}  // namespace straddle
