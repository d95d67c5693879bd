#include "engine/render/meshes.h"

#include <algorithm>
#include <cmath>

namespace straddle::render {

namespace {

constexpr int kRound = 18;  // segments round a cylinder, cone or wheel: low-poly but round enough

struct Builder {
    MeshData mesh;

    /// Adds a triangle, turning it so that its face normal points away from `inside`.
    void tri(Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc, float accent = 0, Vec3 inside = {}) {
        Vec3 n = cross(b - a, c - a);
        if (n.length() < 1e-9f) return;
        n = n.normalized();
        Vec3 centre = (a + b + c) / 3.0f;
        if (dot(n, centre - inside) < 0) {
            std::swap(b, c);
            std::swap(ub, uc);
            n = -n;
        }
        for (auto [p, uv] : {std::pair{a, ua}, std::pair{b, ub}, std::pair{c, uc}})
            mesh.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, accent});
    }
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, float accent = 0, Vec3 inside = {}) {
        tri(a, b, c, {0, 0}, {1, 0}, {1, 1}, accent, inside);
        tri(a, c, d, {0, 0}, {1, 1}, {0, 1}, accent, inside);
    }
};

Vec3 ring(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }
float step(int i, int n) { return 2 * kPi * static_cast<float>(i) / static_cast<float>(n); }

MeshData box() {
    Builder b;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-h, h}) {
            auto corner = [&](float u, float v) {
                Vec3 p;
                float* c = &p.x;
                c[axis] = s;
                c[(axis + 1) % 3] = u;
                c[(axis + 2) % 3] = v;
                return p;
            };
            b.quad(corner(-h, -h), corner(h, -h), corner(h, h), corner(-h, h));
        }
    return b.mesh;
}

MeshData cylinder() {
    Builder b;
    for (int i = 0; i < kRound; ++i) {
        float a0 = step(i, kRound), a1 = step(i + 1, kRound);
        float u0 = static_cast<float>(i) / kRound, u1 = static_cast<float>(i + 1) / kRound;
        Vec3 p0 = ring(a0, 0.5f, -0.5f), p1 = ring(a1, 0.5f, -0.5f), p2 = ring(a1, 0.5f, 0.5f), p3 = ring(a0, 0.5f, 0.5f);
        b.tri(p0, p1, p2, {u0, 0}, {u1, 0}, {u1, 1});
        b.tri(p0, p2, p3, {u0, 0}, {u1, 1}, {u0, 1});
        for (float y : {-0.5f, 0.5f}) {
            Vec3 c{0, y, 0}, q0 = ring(a0, 0.5f, y), q1 = ring(a1, 0.5f, y);
            b.tri(c, q0, q1, {0.5f, 0.5f}, {0.5f + q0.x, 0.5f + q0.z}, {0.5f + q1.x, 0.5f + q1.z}, 0, {0, -y, 0});
        }
    }
    b.mesh.radius = 0.71f;
    return b.mesh;
}

MeshData cone() {
    Builder b;
    Vec3 apex{0, 0.5f, 0}, base{0, -0.5f, 0};
    for (int i = 0; i < kRound; ++i) {
        float a0 = step(i, kRound), a1 = step(i + 1, kRound);
        Vec3 q0 = ring(a0, 0.5f, -0.5f), q1 = ring(a1, 0.5f, -0.5f);
        b.tri(apex, q0, q1, {0.5f, 1}, {0, 0}, {1, 0}, 0, {0, -0.2f, 0});
        b.tri(base, q0, q1, {0.5f, 0.5f}, {0.5f + q0.x, 0.5f + q0.z}, {0.5f + q1.x, 0.5f + q1.z}, 0, {0, 0.5f, 0});
    }
    b.mesh.radius = 0.71f;
    return b.mesh;
}

/// A sphere whose caps are squeezed vertically by `capScale` and pulled apart by `stretch`
/// (a capsule in unit space); capScale 1 and stretch 0 make a plain sphere.
MeshData roundBody(float capScale, float stretch) {
    Builder b;
    const int lon = 16, lat = 10;
    // Bands below the equator belong to the lower cap, the rest to the upper one.
    auto point = [&](int i, int j, float shift) {
        float theta = kPi * static_cast<float>(j) / lat - kPi / 2;  // -90..90 degrees
        float phi = step(i, lon);
        float y = std::sin(theta) * 0.5f * capScale + shift;
        return Vec3{std::cos(phi) * std::cos(theta) * 0.5f, y, std::sin(phi) * std::cos(theta) * 0.5f};
    };
    for (int j = 0; j < lat; ++j) {
        float shift = j * 2 < lat ? -stretch : stretch;
        for (int i = 0; i < lon; ++i) {
            float u0 = static_cast<float>(i) / lon, u1 = static_cast<float>(i + 1) / lon;
            float v0 = static_cast<float>(j) / lat, v1 = static_cast<float>(j + 1) / lat;
            Vec3 a = point(i, j, shift), c = point(i + 1, j + 1, shift);
            b.tri(a, point(i + 1, j, shift), c, {u0, v0}, {u1, v0}, {u1, v1});
            b.tri(a, c, point(i, j + 1, shift), {u0, v0}, {u1, v1}, {u0, v1});
        }
    }
    if (stretch > 0) {
        // The straight part between the two caps.
        for (int i = 0; i < lon; ++i) {
            Vec3 p0 = ring(step(i, lon), 0.5f, -stretch), p1 = ring(step(i + 1, lon), 0.5f, -stretch);
            Vec3 p2 = ring(step(i + 1, lon), 0.5f, stretch), p3 = ring(step(i, lon), 0.5f, stretch);
            b.quad(p0, p1, p2, p3);
        }
    }
    b.mesh.radius = 0.71f;
    return b.mesh;
}

MeshData capsule(float aspect) {
    // Caps of the world radius (half the width) whatever the height: in unit space their height
    // is 0.5 / aspect, and the straight middle takes up the rest.
    float k = std::max(aspect, 1.0f);
    float capScale = 1.0f / k;
    float stretch = 0.5f - 0.5f * capScale;
    return roundBody(capScale, stretch);
}

MeshData wheel() {
    Builder b;
    // Tyre: a cylinder along x.
    auto onRim = [](float a, float r, float x) { return Vec3{x, std::cos(a) * r, std::sin(a) * r}; };
    const int n = kRound + 2;
    for (int i = 0; i < n; ++i) {
        float a0 = step(i, n), a1 = step(i + 1, n);
        float u0 = static_cast<float>(i) / n, u1 = static_cast<float>(i + 1) / n;
        b.tri(onRim(a0, 0.5f, -0.5f), onRim(a1, 0.5f, -0.5f), onRim(a1, 0.5f, 0.5f), {u0, 0}, {u1, 0}, {u1, 1});
        b.tri(onRim(a0, 0.5f, -0.5f), onRim(a1, 0.5f, 0.5f), onRim(a0, 0.5f, 0.5f), {u0, 0}, {u1, 1}, {u0, 1});
        for (float x : {-0.5f, 0.5f}) {
            // Sidewall ring, then the hub in alternating sectors so that a turning wheel shows it.
            Vec3 inside{-x, 0, 0};
            b.tri(onRim(a0, 0.5f, x), onRim(a1, 0.5f, x), onRim(a1, 0.32f, x), {0, 0}, {1, 0}, {1, 1}, 0, inside);
            b.tri(onRim(a0, 0.5f, x), onRim(a1, 0.32f, x), onRim(a0, 0.32f, x), {0, 0}, {1, 1}, {0, 1}, 0, inside);
            float hub = (i % 4 < 2) ? 1.0f : 0.75f;
            float xh = x * 1.02f;
            b.tri(Vec3{xh, 0, 0}, onRim(a0, 0.32f, xh), onRim(a1, 0.32f, xh), {0.5f, 0.5f}, {0, 0}, {1, 0}, hub, inside);
        }
    }
    b.mesh.radius = 0.72f;
    return b.mesh;
}

MeshData ramp() {
    // Rises along +z: flush with the ground at the back (z = -0.5), full height at the front.
    Builder b;
    Vec3 inside{0, -0.2f, 0.2f};
    Vec3 bl{-0.5f, -0.5f, -0.5f}, br{0.5f, -0.5f, -0.5f}, fl{-0.5f, -0.5f, 0.5f}, fr{0.5f, -0.5f, 0.5f};
    Vec3 tl{-0.5f, 0.5f, 0.5f}, tr{0.5f, 0.5f, 0.5f};
    b.quad(bl, br, fr, fl, 0, inside);  // bottom
    b.quad(fl, fr, tr, tl, 0, inside);  // front wall
    b.quad(bl, br, tr, tl, 0, inside);  // slope
    b.tri(bl, fl, tl, {0, 0}, {1, 0}, {1, 1}, 0, inside);
    b.tri(br, fr, tr, {0, 0}, {1, 0}, {1, 1}, 0, inside);
    return b.mesh;
}

MeshData plane() {
    Builder b;
    b.quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, 0, {0, -1, 0});
    b.mesh.radius = 0.71f;
    return b.mesh;
}

/// A plane of many small squares: what moves its vertices (water's swell) needs them.
MeshData grid() {
    constexpr int kCells = 48;
    Builder b;
    auto at = [](int i, int j) {
        return Vec3{static_cast<float>(i) / kCells - 0.5f, 0, static_cast<float>(j) / kCells - 0.5f};
    };
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) b.quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), 0, {0, -1, 0});
    b.mesh.radius = 0.71f;
    return b.mesh;
}

}  // namespace

bool isPrimitive(const std::string& n) {
    return n == "box" || n == "cylinder" || n == "capsule" || n == "sphere" || n == "plane" || n == "wheel" ||
           n == "ramp" || n == "cone" || n == "grid";
}

MeshData buildPrimitive(const std::string& name, float aspect) {
    if (name == "cylinder") return cylinder();
    if (name == "capsule") return capsule(aspect);
    if (name == "sphere") return roundBody(1, 0);
    if (name == "plane") return plane();
    if (name == "grid") return grid();
    if (name == "wheel") return wheel();
    if (name == "ramp") return ramp();
    if (name == "cone") return cone();
    return box();
}

MeshData buildQuad() {
    Builder b;
    // u runs towards -x so that the picture reads the right way round from in front (+z).
    b.tri({0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 1}, {1, 1}, {1, 0}, 0, {0, 0, -1});
    b.tri({0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 1}, {1, 0}, {0, 0}, 0, {0, 0, -1});
    b.mesh.radius = 0.71f;
    return b.mesh;
}

}  // namespace straddle::render
