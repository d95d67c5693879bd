// The browser build's float trigonometry: the desktop library's results (engine/float_math.h) in
// place of emscripten's own. The linker takes these before its C library's, so Bullet's calls
// come here too.
#include "engine/float_math.h"

namespace fm = straddle::float_math;

extern "C" {
float sinf(float x) { return fm::sin(x); }
float cosf(float x) { return fm::cos(x); }
void sincosf(float x, float* s, float* c) { fm::sincos(x, s, c); }
float atanf(float x) { return fm::atan(x); }
float atan2f(float y, float x) { return fm::atan2(y, x); }
float asinf(float x) { return fm::asin(x); }
float acosf(float x) { return fm::acos(x); }
}
