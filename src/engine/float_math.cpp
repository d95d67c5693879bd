#include "engine/float_math.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace straddle::float_math {
namespace {

// The desktop library picks its fused-multiply-add build on any processor that has one (every
// x86-64 of the last ten years), so sine and cosine fuse where that build's compiler fused:
// each product that feeds a sum straight away.
double fused(double a, double b, double c) { return std::fma(a, b, c); }

// Sine and cosine: reduced to [-pi/4, pi/4] in double, then a short polynomial.
struct SinCosTable {
    double sign[4];   // the sine's sign in quadrants 0..3
    double hpiInv;    // 2/pi, times 2^24 so that the quadrant lands in bits 24..31
    double hpi;       // pi/2
    double c0, c1, c2, c3, c4;  // cosine polynomial (negated in the second table)
    double s1, s2, s3;          // sine polynomial
};

constexpr SinCosTable kSinCos[2] = {
    {{1.0, -1.0, -1.0, 1.0}, 0x1.45F306DC9C883p+23, 0x1.921FB54442D18p0, 0x1p0, -0x1.ffffffd0c621cp-2,
     0x1.55553e1068f19p-5, -0x1.6c087e89a359dp-10, 0x1.99343027bf8c3p-16, -0x1.555545995a603p-3,
     0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13},
    {{1.0, -1.0, -1.0, 1.0}, 0x1.45F306DC9C883p+23, 0x1.921FB54442D18p0, -0x1p0, 0x1.ffffffd0c621cp-2,
     -0x1.55553e1068f19p-5, 0x1.6c087e89a359dp-10, -0x1.99343027bf8c3p-16, -0x1.555545995a603p-3,
     0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13},
};

// 4/pi to 192 bits, 8 new bits an entry, for arguments of 120 and more.
constexpr std::uint32_t kInvPio4[24] = {
    0xa2,       0xa2f9,     0xa2f983,   0xa2f9836e, 0xf9836e4e, 0x836e4e44, 0x6e4e4415, 0x4e441529,
    0x441529fc, 0x1529fc27, 0x29fc2757, 0xfc2757d1, 0x2757d1f5, 0x57d1f534, 0xd1f534dd, 0xf534ddc0,
    0x34ddc0db, 0xddc0db62, 0xc0db6295, 0xdb629599, 0x6295993c, 0x95993c43, 0x993c4390, 0x3c439041,
};

constexpr double kPi63 = 0x1.921FB54442D18p-62;  // 2 pi / 2^64
constexpr float kPio4 = 0x1.921FB6p-1f;

// memcpy, not std::bit_cast: the browser's C++ library is older and lacks it.
std::uint32_t bits(float x) {
    std::uint32_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}
float fromBits(std::uint32_t u) {
    float x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

// The exponent and top of the mantissa, sign cleared: how the ranges are told apart.
std::uint32_t abstop12(float x) { return (bits(x) >> 20) & 0x7ff; }

// |x| < 120: one multiply-subtract against pi/2 in double.
double reduceSmall(double x, const SinCosTable& t, int* quadrant) {
    double r = x * t.hpiInv;
    int n = (static_cast<std::int32_t>(r) + 0x800000) >> 24;
    *quadrant = n;
    return fused(-n, t.hpi, x);
}

// |x| >= 120: a 32x96-bit product with the 4/pi table gives the exact fixed-point remainder.
double reduceLarge(std::uint32_t xi, int* quadrant) {
    const std::uint32_t* arr = &kInvPio4[(xi >> 26) & 15];
    int shift = (xi >> 23) & 7;
    xi = (xi & 0xffffff) | 0x800000;
    xi <<= shift;
    std::uint64_t res0 = xi * arr[0];
    std::uint64_t res1 = static_cast<std::uint64_t>(xi) * arr[4];
    std::uint64_t res2 = static_cast<std::uint64_t>(xi) * arr[8];
    res0 = (res2 >> 32) | (res0 << 32);
    res0 += res1;
    std::uint64_t n = (res0 + (1ULL << 61)) >> 62;
    res0 -= n << 62;
    *quadrant = static_cast<int>(n);
    return static_cast<double>(static_cast<std::int64_t>(res0)) * kPi63;
}

// The sine polynomial for an even quadrant, the cosine's for an odd one.
float sinPoly(double x, double x2, const SinCosTable& t, int n) {
    if ((n & 1) == 0) {
        double x3 = x * x2;
        double s1 = fused(x2, t.s3, t.s2);
        double x7 = x3 * x2;
        double s = fused(x3, t.s1, x);
        return static_cast<float>(fused(x7, s1, s));
    }
    double x4 = x2 * x2;
    double c2 = fused(x2, t.c4, t.c3);
    double c1 = fused(x2, t.c1, t.c0);
    double x6 = x4 * x2;
    double c = fused(x4, t.c2, c1);
    return static_cast<float>(fused(x6, c2, c));
}

void sinCosPoly(double x, double x2, const SinCosTable& t, int n, float* sinOut, float* cosOut) {
    double x4 = x2 * x2;
    double x3 = x2 * x;
    double c2 = fused(x2, t.c4, t.c3);
    double s1 = fused(x2, t.s3, t.s2);
    if (n & 1) std::swap(sinOut, cosOut);
    double c1 = fused(x2, t.c1, t.c0);
    double x5 = x3 * x2;
    double x6 = x4 * x2;
    double s = fused(x3, t.s1, x);
    double c = fused(x4, t.c2, c1);
    *sinOut = static_cast<float>(fused(x5, s1, s));
    *cosOut = static_cast<float>(fused(x6, c2, c));
}

float invalid(float x) { return (x - x) / (x - x); }

// |y| >= pi/4, reduced to [-pi/4, pi/4]: the argument signed for its quadrant, its square, the
// table for its quadrant and the quadrant (which picks the sine or the cosine polynomial).
struct Reduced {
    double x, x2;
    const SinCosTable* table;
    int quadrant;
};

Reduced reduce(float y) {
    int n;
    double x;
    int sign = 0;  // a large argument is reduced without its sign, which joins the quadrant's
    if (abstop12(y) < abstop12(120.0f)) {
        x = reduceSmall(y, kSinCos[0], &n);
    } else {
        sign = static_cast<int>(bits(y) >> 31);
        x = reduceLarge(bits(y), &n);
    }
    int q = n + sign;
    return {x * kSinCos[0].sign[q & 3], x * x, &kSinCos[(q & 2) ? 1 : 0], n};
}

// The arctangent's parts: atan(0.5), atan(1), atan(1.5) and atan(inf), each as high and low float.
constexpr float kAtanHi[] = {4.6364760399e-01f, 7.8539812565e-01f, 9.8279368877e-01f, 1.5707962513e+00f};
constexpr float kAtanLo[] = {5.0121582440e-09f, 3.7748947079e-08f, 3.4473217170e-08f, 7.5497894159e-08f};
constexpr float kAtanPoly[] = {3.3333334327e-01f,  -2.0000000298e-01f, 1.4285714924e-01f, -1.1111110449e-01f,
                               9.0908870101e-02f,  -7.6918758452e-02f, 6.6610731184e-02f, -5.8335702866e-02f,
                               4.9768779427e-02f,  -3.6531571299e-02f, 1.6285819933e-02f};

// asin(x) = x + x^3 p(x^2) for |x| <= 0.5.
constexpr float kAsinP[] = {1.666675248e-1f, 7.495297643e-2f, 4.547037598e-2f, 2.417951451e-2f, 4.216630880e-2f};

float asinPoly(float t) {
    const float* p = kAsinP;
    return t * (p[0] + t * (p[1] + t * (p[2] + t * (p[3] + t * p[4]))));
}

// acos's rational approximation, p(z)/q(z).
constexpr float kAcosP[] = {1.6666667163e-01f, -3.2556581497e-01f, 2.0121252537e-01f,
                            -4.0055535734e-02f, 7.9153501429e-04f, 3.4793309169e-05f};
constexpr float kAcosQ[] = {-2.4033949375e+00f, 2.0209457874e+00f, -6.8828397989e-01f, 7.7038154006e-02f};

float acosRatio(float z) {
    const float* p = kAcosP;
    const float* q = kAcosQ;
    float num = z * (p[0] + z * (p[1] + z * (p[2] + z * (p[3] + z * (p[4] + z * p[5])))));
    float den = 1.0f + z * (q[0] + z * (q[1] + z * (q[2] + z * q[3])));
    return num / den;
}

}  // namespace

float sin(float y) {
    if (abstop12(y) < abstop12(kPio4)) {
        double x = y;
        if (abstop12(y) < abstop12(0x1p-12f)) return y;
        return sinPoly(x, x * x, kSinCos[0], 0);
    }
    if (abstop12(y) >= abstop12(INFINITY)) return invalid(y);
    Reduced r = reduce(y);
    return sinPoly(r.x, r.x2, *r.table, r.quadrant);
}

float cos(float y) {
    if (abstop12(y) < abstop12(kPio4)) {
        double x = y;
        if (abstop12(y) < abstop12(0x1p-12f)) return 1.0f;
        return sinPoly(x, x * x, kSinCos[0], 1);
    }
    if (abstop12(y) >= abstop12(INFINITY)) return invalid(y);
    Reduced r = reduce(y);
    return sinPoly(r.x, r.x2, *r.table, r.quadrant ^ 1);
}

void sincos(float y, float* sinOut, float* cosOut) {
    if (abstop12(y) < abstop12(kPio4)) {
        double x = y;
        if (abstop12(y) < abstop12(0x1p-12f)) {
            *sinOut = y;
            *cosOut = 1.0f;
            return;
        }
        sinCosPoly(x, x * x, kSinCos[0], 0, sinOut, cosOut);
        return;
    }
    if (abstop12(y) >= abstop12(INFINITY)) {
        *sinOut = *cosOut = y - y;
        return;
    }
    Reduced r = reduce(y);
    sinCosPoly(r.x, r.x2, *r.table, r.quadrant, sinOut, cosOut);
}

float atan(float x) {
    std::int32_t hx = static_cast<std::int32_t>(bits(x));
    std::int32_t ix = hx & 0x7fffffff;
    int id;
    if (ix >= 0x4c000000) {  // |x| >= 2^25
        if (ix > 0x7f800000) return x + x;
        return hx > 0 ? kAtanHi[3] + kAtanLo[3] : -kAtanHi[3] - kAtanLo[3];
    }
    if (ix < 0x3ee00000) {  // |x| < 0.4375
        if (ix < 0x31000000) return x;  // |x| < 2^-29
        id = -1;
    } else {
        x = std::fabs(x);
        if (ix < 0x3f980000) {  // |x| < 1.1875
            if (ix < 0x3f300000) {
                id = 0;
                x = (2.0f * x - 1.0f) / (2.0f + x);
            } else {
                id = 1;
                x = (x - 1.0f) / (x + 1.0f);
            }
        } else if (ix < 0x401c0000) {  // |x| < 2.4375
            id = 2;
            x = (x - 1.5f) / (1.0f + 1.5f * x);
        } else {
            id = 3;
            x = -1.0f / x;
        }
    }
    const float* a = kAtanPoly;
    float z = x * x;
    float w = z * z;
    float s1 = z * (a[0] + w * (a[2] + w * (a[4] + w * (a[6] + w * (a[8] + w * a[10])))));
    float s2 = w * (a[1] + w * (a[3] + w * (a[5] + w * (a[7] + w * a[9]))));
    if (id < 0) return x - x * (s1 + s2);
    z = kAtanHi[id] - ((x * (s1 + s2) - kAtanLo[id]) - x);
    return hx < 0 ? -z : z;
}

float atan2(float y, float x) {
    constexpr float tiny = 1.0e-30f, pio4 = 7.8539818525e-01f, pio2 = 1.5707963705e+00f;
    constexpr float pi = 3.1415927410e+00f, piLo = -8.7422776573e-08f;
    std::int32_t hx = static_cast<std::int32_t>(bits(x)), ix = hx & 0x7fffffff;
    std::int32_t hy = static_cast<std::int32_t>(bits(y)), iy = hy & 0x7fffffff;
    if (ix > 0x7f800000 || iy > 0x7f800000) return x + y;
    if (hx == 0x3f800000) return atan(y);
    int m = ((hy >> 31) & 1) | ((hx >> 30) & 2);  // 2*sign(x) + sign(y)
    if (iy == 0) {
        if (m < 2) return y;
        return m == 2 ? pi + tiny : -pi - tiny;
    }
    if (ix == 0) return hy < 0 ? -pio2 - tiny : pio2 + tiny;
    if (ix == 0x7f800000) {
        if (iy == 0x7f800000) {
            constexpr float corner[4] = {pio4 + tiny, -pio4 - tiny, 3.0f * pio4 + tiny, -3.0f * pio4 - tiny};
            return corner[m];
        }
        constexpr float edge[4] = {0.0f, -0.0f, pi + tiny, -pi - tiny};
        return edge[m];
    }
    if (iy == 0x7f800000) return hy < 0 ? -pio2 - tiny : pio2 + tiny;
    std::int32_t k = (iy - ix) >> 23;
    float z;
    if (k > 60) z = pio2 + 0.5f * piLo;
    else if (hx < 0 && k < -60) z = 0.0f;
    else z = atan(std::fabs(y / x));
    switch (m) {
        case 0: return z;
        case 1: return fromBits(bits(z) ^ 0x80000000u);
        case 2: return pi - (z - piLo);
        default: return (z - piLo) - pi;
    }
}

float asin(float x) {
    constexpr float pio2Hi = 1.57079637050628662109375f, pio2Lo = -4.37113900018624283e-8f;
    constexpr float pio4Hi = 0.785398185253143310546875f;
    std::int32_t hx = static_cast<std::int32_t>(bits(x)), ix = hx & 0x7fffffff;
    if (ix == 0x3f800000) return x * pio2Hi + x * pio2Lo;
    if (ix > 0x3f800000) return (x - x) / (x - x);
    if (ix < 0x3f000000) {  // |x| < 0.5
        if (ix < 0x32000000) return x;  // |x| < 2^-27
        float w = asinPoly(x * x);
        return x + x * w;
    }
    float w = 1.0f - std::fabs(x);
    float t = w * 0.5f;
    float p = asinPoly(t);
    float s = std::sqrt(t);
    if (ix >= 0x3F79999A) {  // |x| > 0.975
        t = pio2Hi - (2.0f * (s + s * p) - pio2Lo);
    } else {
        w = fromBits(bits(s) & 0xfffff000);
        float c = (t - w * w) / (s + w);
        float r = p;
        p = 2.0f * s * r - (pio2Lo - 2.0f * c);
        float q = pio4Hi - 2.0f * w;
        t = pio4Hi - (p - q);
    }
    return hx > 0 ? t : -t;
}

float acos(float x) {
    constexpr float pi = 3.1415925026e+00f, pio2Hi = 1.5707962513e+00f, pio2Lo = 7.5497894159e-08f;
    std::int32_t hx = static_cast<std::int32_t>(bits(x)), ix = hx & 0x7fffffff;
    if (ix == 0x3f800000) return hx > 0 ? 0.0f : pi + 2.0f * pio2Lo;
    if (ix > 0x3f800000) return (x - x) / (x - x);
    if (ix < 0x3f000000) {  // |x| < 0.5
        if (ix <= 0x32800000) return pio2Hi + pio2Lo;
        float r = acosRatio(x * x);
        return pio2Hi - (x - (pio2Lo - x * r));
    }
    if (hx < 0) {  // x < -0.5
        float z = (1.0f + x) * 0.5f;
        float s = std::sqrt(z);
        float r = acosRatio(z);
        float w = r * s - pio2Lo;
        return pi - 2.0f * (s + w);
    }
    float z = (1.0f - x) * 0.5f;
    float s = std::sqrt(z);
    float df = fromBits(bits(s) & 0xfffff000);
    float c = (z - df * df) / (s + df);
    float r = acosRatio(z);
    float w = r * s + c;
    return 2.0f * (df + w);
}

}  // namespace straddle::float_math
