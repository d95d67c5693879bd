#pragma once
// 4x4 matrices for the renderer, column-major as OpenGL reads them.

#include "platform/math.h"

namespace straddle::render {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
                r.at(row, c) = s;
            }
        return r;
    }
    Vec3 point(Vec3 p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }
    Vec3 column(int c) const { return {at(0, c), at(1, c), at(2, c)}; }

    /// Translation, then rotation, then scale (T * R * S).
    static Mat4 trs(Vec3 t, Quat q, Vec3 s) {
        Mat4 r;
        Vec3 cx = q * Vec3{1, 0, 0}, cy = q * Vec3{0, 1, 0}, cz = q * Vec3{0, 0, 1};
        r.at(0, 0) = cx.x * s.x; r.at(1, 0) = cx.y * s.x; r.at(2, 0) = cx.z * s.x;
        r.at(0, 1) = cy.x * s.y; r.at(1, 1) = cy.y * s.y; r.at(2, 1) = cy.z * s.y;
        r.at(0, 2) = cz.x * s.z; r.at(1, 2) = cz.y * s.z; r.at(2, 2) = cz.z * s.z;
        r.at(0, 3) = t.x; r.at(1, 3) = t.y; r.at(2, 3) = t.z;
        return r;
    }

    /// World-to-eye for an eye at `pos` turned by `rot` that looks along its own +Z with +X to
    /// the right. GL's eye space looks down -Z, so the forward axis is flipped; the flip mirrors
    /// triangle winding, which the renderer accounts for with glFrontFace.
    static Mat4 view(Vec3 pos, Quat rot) {
        Vec3 r = rot * Vec3{1, 0, 0}, u = rot * Vec3{0, 1, 0}, f = rot * Vec3{0, 0, 1};
        Mat4 v;
        v.at(0, 0) = r.x; v.at(0, 1) = r.y; v.at(0, 2) = r.z; v.at(0, 3) = -dot(r, pos);
        v.at(1, 0) = u.x; v.at(1, 1) = u.y; v.at(1, 2) = u.z; v.at(1, 3) = -dot(u, pos);
        v.at(2, 0) = -f.x; v.at(2, 1) = -f.y; v.at(2, 2) = -f.z; v.at(2, 3) = dot(f, pos);
        return v;
    }

    static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
        float t = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
        Mat4 p;
        p.at(0, 0) = t / aspect;
        p.at(1, 1) = t;
        p.at(2, 2) = (farZ + nearZ) / (nearZ - farZ);
        p.at(2, 3) = 2 * farZ * nearZ / (nearZ - farZ);
        p.at(3, 2) = -1;
        p.at(3, 3) = 0;
        return p;
    }

    static Mat4 ortho(float l, float r, float b, float t, float n, float f) {
        Mat4 o;
        o.at(0, 0) = 2 / (r - l);
        o.at(1, 1) = 2 / (t - b);
        o.at(2, 2) = -2 / (f - n);
        o.at(0, 3) = -(r + l) / (r - l);
        o.at(1, 3) = -(t + b) / (t - b);
        o.at(2, 3) = -(f + n) / (f - n);
        return o;
    }

    /// General inverse (cofactors); the identity for a singular matrix.
    Mat4 inverse() const;
};

/// The six planes of a view-projection's frustum, for sphere culling.
struct Frustum {
    float planes[6][4];
    explicit Frustum(const Mat4& viewProj);
    bool intersectsSphere(Vec3 centre, float radius) const;
};

}  // namespace straddle::render
