// The browser build reads numbers through here (the link wraps strtod: -Wl,--wrap=strtod), so
// the JSON parser's and the game's number reads take the short path where it is exact.
#include <cstdlib>

#include "engine/short_decimal.h"

extern "C" {
double __real_strtod(const char* text, char** end);

double __wrap_strtod(const char* text, char** end) {
    double value;
    const char* after;
    if (!straddle::readShortDecimal(text, value, after)) return __real_strtod(text, end);
    if (end) *end = const_cast<char*>(after);
    return value;
}
}
