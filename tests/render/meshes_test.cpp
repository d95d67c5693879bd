// The primitive meshes: inside their unit box, closed towards the outside (the renderer culls
// back faces, so an inward face would vanish), and a capsule whose caps stay round.
#include <gtest/gtest.h>

#include "engine/render/gl_math.h"
#include "engine/render/meshes.h"

namespace straddle::render {
namespace {

// Builds each primitive with buildPrimitive and reads the raw vertex list back, three vertices to
// a triangle, to check bounds, facing and cap shape. The last test leaves the meshes and checks
// the view matrix, the projection and the frustum made from them. No window is opened, so failures
// here point at the geometry or the matrices and not at drawing.
TEST(Meshes, EveryPrimitiveFitsItsUnitBoxAndFacesOutwards) {
    for (const char* name : {"box", "cylinder", "capsule", "sphere", "plane", "wheel", "ramp", "cone"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(isPrimitive(name));
        MeshData m = buildPrimitive(name, 2.0f);
        ASSERT_FALSE(m.vertices.empty());
        ASSERT_EQ(m.vertices.size() % 3, 0u);
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (size_t i = 0; i < m.vertices.size(); i += 3) {
            Vec3 c{};
            for (size_t k = 0; k < 3; ++k) {
                const float* p = m.vertices[i + k].position;
                c += Vec3{p[0], p[1], p[2]} / 3.0f;
                lo = {std::min(lo.x, p[0]), std::min(lo.y, p[1]), std::min(lo.z, p[2])};
                hi = {std::max(hi.x, p[0]), std::max(hi.y, p[1]), std::max(hi.z, p[2])};
            }
            const float* n = m.vertices[i].normal;
            // A face looks outwards when its normal points away from a point inside the solid. The
            // origin serves for most shapes, but it lies on the ramp's slope, where the dot
            // product would be 0, so the ramp takes a point below the slope. The flat plane takes
            // one beneath it, which makes its normal point up.
            Vec3 inside = std::string(name) == "plane" ? Vec3{0, -1, 0} : std::string(name) == "ramp" ? Vec3{0, -0.2f, 0.2f} : Vec3{};
            EXPECT_GT(dot(Vec3{n[0], n[1], n[2]}, c - inside), 0) << "triangle " << i / 3;
        }
        for (float v : {lo.x, lo.y, lo.z}) EXPECT_GE(v, -0.52f);
        for (float v : {hi.x, hi.y, hi.z}) EXPECT_LE(v, 0.52f);
        EXPECT_GT(hi.x - lo.x, 0.97f);
        EXPECT_GT(hi.z - lo.z, 0.97f);
    }
    EXPECT_FALSE(isPrimitive("teapot"));
}

TEST(Meshes, ARampRisesTowardsItsFront) {
    MeshData m = buildPrimitive("ramp");
    float backTop = -1, frontTop = -1;
    for (auto& v : m.vertices) {
        if (v.position[2] < 0) backTop = std::max(backTop, v.position[1]);
        else frontTop = std::max(frontTop, v.position[1]);
    }
    EXPECT_NEAR(backTop, -0.5f, 1e-5f);
    EXPECT_NEAR(frontTop, 0.5f, 1e-5f);
}

TEST(Meshes, ACapsuleKeepsRoundCapsWhenStretched) {
    // Scaled to 1 x 3 x 1 the caps must be half a metre high, not stretched with the body.
    MeshData m = buildPrimitive("capsule", 3.0f);
    // Vertices are in the unit box, so y is multiplied by 3 to get metres: the cap starts at 1.5 -
    // 0.5 = 1.0. The extra 1e-3 leaves out the seam ring, which still has the full radius of 0.5.
    float widestBelowTop = 0;
    for (auto& v : m.vertices)
        if (v.position[1] * 3.0f > 1.5f - 0.5f + 1e-3f)
            widestBelowTop = std::max(widestBelowTop, std::hypot(v.position[0], v.position[2]));
    EXPECT_LT(widestBelowTop, 0.5f) << "above the straight part only the cap narrows";
    float top = 0;
    for (auto& v : m.vertices) top = std::max(top, v.position[1]);
    EXPECT_NEAR(top, 0.5f, 1e-5f);
}

TEST(ViewMatrix, TheCameraLooksAlongItsPlusZWithPlusXToTheRight) {
    Mat4 v = Mat4::view({0, 0, 0}, Quat{});
    Vec3 ahead = v.point({0, 0, 5}), right = v.point({1, 0, 5});
    EXPECT_LT(ahead.z, 0) << "GL's eye looks down -z";
    EXPECT_GT(right.x, 0);
    Mat4 turned = Mat4::view({0, 0, 0}, Quat::euler(0, 90, 0));  // now looking along +x
    EXPECT_LT(turned.point({5, 0, 0}).z, 0);
    Mat4 vp = Mat4::perspective(60, 1, 0.1f, 100) * v;
    Frustum f(vp);
    EXPECT_TRUE(f.intersectsSphere({0, 0, 10}, 1));
    EXPECT_FALSE(f.intersectsSphere({0, 0, -10}, 1));
    // The far plane is at 100, and the sphere's nearest point is at 199.
    EXPECT_FALSE(f.intersectsSphere({0, 0, 200}, 1));
    Mat4 inv = vp.inverse() * vp;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(inv.at(i, i), 1, 1e-4f);
}

}  // namespace
}  // namespace straddle
