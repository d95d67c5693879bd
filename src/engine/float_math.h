#pragma once
// The float trigonometry of the desktop's C library (glibc 2.36 on x86-64), written out so that the
// browser build computes the same bits. Bullet and the game call sinf, cosf, sincosf, atanf,
// atan2f, asinf and acosf every physics step; emscripten's C library rounds the last bit
// differently (sinf for one argument in 70, asinf for one in 11), and a level drive planned
// against the desktop's physics then misses its bay. The browser build links these in place of its own
// (float_math_web.cpp); the desktop keeps its C library, and a test checks that the two agree.
// Every operation keeps the order of the library's own, in double where it works in double.
// The algorithms are the published ones that library uses: sine and cosine after Arm's
// optimized routines (MIT or Apache-2.0), the arctangents and the arc cosine after fdlibm (Sun's
// free-use notice), the arc sine's polynomial after Cephes; their notices are in docs/third-party.md.

namespace straddle::float_math {

float sin(float x);
float cos(float x);
void sincos(float x, float* sinOut, float* cosOut);
float atan(float x);
float atan2(float y, float x);
float asin(float x);
float acos(float x);

}  // namespace straddle::float_math
