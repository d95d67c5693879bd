// The box ray query against Bullet's own ray test on one small world: same body, hit point,
// normal and compound child, for faces, edges, corners, rotated boxes, compounds and triggers;
// and the test of one object's leaf against the broadphase's walk of its whole tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/ray_query.h"

namespace straddle {
namespace {

/// Closest hit that skips trigger-only objects, noting the compound child as the engine does.
struct SolidRay : btCollisionWorld::ClosestRayResultCallback {
    SolidRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ClosestRayResultCallback::needsCollision(proxy) &&
               static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse();
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction < m_closestHitFraction) child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int child = -1;
};

btTransform pose(btVector3 at, btVector3 axis = {0, 1, 0}, float degrees = 0) {
    return btTransform(btQuaternion(axis, degrees * SIMD_PI / 180), at);
}

class RayQuery : public testing::Test {
public:
    RayQuery() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &config_) {
        ground_ = add(box({50, 0.5f, 50}), pose({0, -0.5f, 0}));
        crate_ = add(box({1, 1, 1}), pose({0, 1, 0}));
        turned_ = add(box({1, 0.5f, 2}), pose({6, 0.5f, 0}, btVector3(1, 1, 0).normalized(), 30));
        thin_ = add(box({1, 0.02f, 1}), pose({-6, 0.5f, 0}));  // margin inside a thin box
        auto compound = std::make_unique<btCompoundShape>();
        compound->addChildShape(pose({0, 0.5f, 0}), box({1, 0.5f, 2}));
        compound->addChildShape(pose({0, 1.5f, -0.5f}, {0, 1, 0}, 20), box({0.6f, 0.5f, 0.8f}));
        car_ = add(std::move(compound), pose({0, 0, 8}, {0, 1, 0}, 15));
        trigger_ = add(box({2, 2, 2}), pose({0, 2, -8}));
        trigger_->setCollisionFlags(trigger_->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        ball_ = add(std::make_unique<btSphereShape>(1.0f), pose({0, 1, -16}));
        world_.updateAabbs();
    }

    btCollisionShape* box(btVector3 half) {
        shapes_.push_back(std::make_unique<btBoxShape>(half));
        if (half.y() < 0.08f) shapes_.back()->setMargin(half.y() * 0.5f);
        return shapes_.back().get();
    }
    btCollisionObject* add(btCollisionShape* shape, const btTransform& at) {
        objects_.push_back(std::make_unique<btCollisionObject>());
        objects_.back()->setCollisionShape(shape);
        objects_.back()->setWorldTransform(at);
        world_.addCollisionObject(objects_.back().get());
        return objects_.back().get();
    }
    template <class Shape> btCollisionObject* add(std::unique_ptr<Shape> shape, const btTransform& at) {
        btCollisionShape* raw = shape.get();
        shapes_.push_back(std::move(shape));
        return add(raw, at);
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    btCollisionObject *ground_, *crate_, *turned_, *thin_, *car_, *trigger_, *ball_;
};

/// How far `point` lies off the surface of the box it hit (child `child` of a compound).
float offSurface(const btCollisionObject& object, int child, const btVector3& point) {
    btTransform at = object.getWorldTransform();
    const btCollisionShape* shape = object.getCollisionShape();
    if (child >= 0) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        at = at * compound->getChildTransform(child);
        shape = compound->getChildShape(child);
    }
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return 0;
    btVector3 local = at.invXform(point), half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    float out = -1e9f;
    for (int i = 0; i < 3; ++i) out = std::max(out, std::abs(local[i]) - half[i]);
    return std::abs(out);
}

TEST_F(RayQuery, AgreesWithBulletOnBodyPointNormalAndChild) {
    // Bullet's convex cast stops once the ray is within a centimetre of a slanted face (two near a
    // corner); there the box test is held to the surface itself and to Bullet within that.
    constexpr float kExact = 1e-4f, kCastTolerance = 1e-2f;
    struct Case {
        const char* what;
        btVector3 from, to;
        btCollisionObject* RayQuery::*expect;  ///< null: nothing hit
        float tolerance = kExact;
        btVector3 face{0, 0, 0};  ///< where Bullet's normal leans towards a corner: the face entered
    };
    const Case cases[] = {
        {"crate top, centre", {0, 5, 0}, {0, -5, 0}, &RayQuery::crate_},
        {"crate top, a millimetre inside an edge", {0.999f, 5, 0.3f}, {0.999f, -5, 0.3f}, &RayQuery::crate_},
        {"two centimetres past the crate's edge: the ground", {1.02f, 5, 0.3f}, {1.02f, -5, 0.3f}, &RayQuery::ground_},
        {"crate top, near a corner, slanting", {3, 4.5f, 3}, {-1.02f, -0.5f, -1.02f}, &RayQuery::crate_, 2 * kCastTolerance, {0, 1, 0}},
        {"crate side, slanting", {4, 1.2f, 0.5f}, {-4, 0.4f, 0.1f}, &RayQuery::crate_},
        {"crate from below", {0.2f, -0.5f, 0.1f}, {0.2f, 5, 0.1f}, &RayQuery::crate_},
        {"rotated box, top", {6.2f, 5, 0.4f}, {6.2f, -5, 0.4f}, &RayQuery::turned_, kCastTolerance},
        {"rotated box, side", {12, 0.6f, 0.2f}, {0, 0.6f, 0.2f}, &RayQuery::turned_},
        {"thin box keeps its outer size", {-6.3f, 5, 0.2f}, {-6.3f, -5, 0.2f}, &RayQuery::thin_},
        {"compound body", {0.3f, 5, 8.6f}, {0.3f, -5, 8.6f}, &RayQuery::car_},
        {"compound, second child on top", {0.1f, 5, 7.6f}, {0.1f, -5, 7.6f}, &RayQuery::car_},
        {"compound from the side", {-6, 0.4f, 8.2f}, {6, 0.4f, 8.2f}, &RayQuery::car_, kCastTolerance},
        {"trigger skipped: the ground below", {0.5f, 6, -8}, {0.5f, -6, -8}, &RayQuery::ground_},
        {"other shapes go to Bullet: a sphere", {0.1f, 5, -16}, {0.1f, -5, -16}, &RayQuery::ball_},
        {"starting inside the crate: the ground", {0.5f, 1, 0.5f}, {0.5f, -5, 0.5f}, &RayQuery::ground_},
        {"too short to reach", {0, 5, 0}, {0, 2.5f, 0}, nullptr},
        {"parallel to the crate's faces, beside it", {1.5f, 1, -5}, {1.5f, 1, 5}, nullptr},
        {"pointing up into the sky", {20, 1, 20}, {20, 30, 21}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SolidRay bullet(c.from, c.to), ours(c.from, c.to);
        world_.rayTest(c.from, c.to, bullet);
        closestRayTest(world_, c.from, c.to, ours);
        ASSERT_EQ(bullet.hasHit(), c.expect != nullptr) << "the case itself is wrong";
        ASSERT_EQ(ours.hasHit(), bullet.hasHit());
        if (!ours.hasHit()) continue;
        EXPECT_EQ(bullet.m_collisionObject, this->*c.expect) << "the case itself is wrong";
        EXPECT_EQ(ours.m_collisionObject, bullet.m_collisionObject);
        EXPECT_EQ(ours.child, bullet.child);
        EXPECT_LT(offSurface(*ours.m_collisionObject, ours.child, ours.m_hitPointWorld), 1e-5f);
        EXPECT_LT(ours.m_hitPointWorld.distance(bullet.m_hitPointWorld), c.tolerance);
        btVector3 normal = c.face.isZero() ? bullet.m_hitNormalWorld.normalized() : c.face;
        EXPECT_LT(ours.m_hitNormalWorld.normalized().distance(normal), c.tolerance * 10);
    }
}

/// Notes every object the broadphase's walk comes to, testing none.
struct Walked : RayCandidates {
    using RayCandidates::RayCandidates;
    bool process(const btBroadphaseProxy* proxy) override {
        seen.push_back(proxy);
        return true;
    }
    std::vector<const btBroadphaseProxy*> seen;
};

TEST_F(RayQuery, TheLeafTestComesToTheObjectsTheBroadphaseWalkComesTo) {
    // Objects left alone go to the broadphase's resting set (their leaves hold their own boxes);
    // moved ones come back to the moving set with padded leaves.
    for (int i = 0; i < 3; ++i) broadphase_.calculateOverlappingPairs(&dispatcher_);
    crate_->getWorldTransform().setOrigin({0.4f, 1.1f, -0.2f});
    world_.updateSingleAabb(crate_);
    car_->getWorldTransform().setOrigin({0.5f, 0, 8.5f});
    world_.updateSingleAabb(car_);
    int resting = 0;
    for (auto& o : objects_)
        resting += static_cast<btDbvtProxy*>(o->getBroadphaseHandle())->stage == btDbvtBroadphase::STAGECOUNT;
    ASSERT_GT(resting, 0);
    ASSERT_LT(resting, static_cast<int>(objects_.size()));

    // Rays from all round the world towards points in and around it, long and short, some along
    // an axis (an infinite inverse), some grazing the boxes' faces.
    unsigned seed = 12345;
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) / 4294967296.0f; };
    int reachedSome = 0;
    for (int i = 0; i < 4000; ++i) {
        btVector3 to(next() * 24 - 12, next() * 6 - 1, next() * 40 - 20);
        btVector3 from = i % 4 == 0 ? btVector3(to.x(), 10, to.z())
                                    : to + btVector3(next() - 0.5f, next() - 0.2f, next() - 0.5f) * 60 * next();
        if (i % 7 == 0) to.setY(1.0f);  // level with the crate's top and the turned box's middle
        if (from.distance2(to) < 1e-6f) continue;
        SolidRay hits(from, to);
        Walked walk(from, to, hits);
        broadphase_.rayTest(from, to, walk);
        for (auto& o : objects_) {
            const btBroadphaseProxy& proxy = *o->getBroadphaseHandle();
            bool walked = std::find(walk.seen.begin(), walk.seen.end(), &proxy) != walk.seen.end();
            ASSERT_EQ(walk.reaches(proxy), walked) << "ray " << i;
            reachedSome += walked;
        }
    }
    EXPECT_GT(reachedSome, 1000);
}

TEST_F(RayQuery, ABoxHitGivesTheEntryFaceAndFraction) {
    struct Case {
        btVector3 from, to, normal;
        float fraction;
    };
    const btTransform at = pose({0, 0, 0}, {0, 1, 0}, 90);  // local x is world -z
    const Case cases[] = {
        {{0, 4, 0}, {0, 0, 0}, {0, 1, 0}, 0.75f},
        {{0, 0, -5}, {0, 0, 5}, {0, 0, -1}, 0.4f},
        {{5, 0, 0}, {-5, 0, 0}, {1, 0, 0}, 0.3f},
    };
    for (const Case& c : cases) {
        btScalar fraction = -1;
        btVector3 normal;
        ASSERT_TRUE(rayHitsBox(c.from, c.to, at, {1, 1, 2}, fraction, normal));
        EXPECT_NEAR(fraction, c.fraction, 1e-5f);
        EXPECT_LT(normal.distance(c.normal), 1e-5f);
    }
    btScalar fraction;
    btVector3 normal;
    EXPECT_FALSE(rayHitsBox({0, 0, 0}, {0, 5, 0}, at, {1, 1, 2}, fraction, normal)) << "starts inside";
    EXPECT_FALSE(rayHitsBox({0, 5, 0}, {0, 10, 0}, at, {1, 1, 2}, fraction, normal)) << "points away";
    EXPECT_FALSE(rayHitsBox({0, 1, 0}, {0, -5, 0}, at, {1, 1, 2}, fraction, normal)) << "starts on a face, inwards";
    EXPECT_FALSE(rayHitsBox({0, 1, 0}, {0, 5, 0}, at, {1, 1, 2}, fraction, normal)) << "starts on a face, outwards";
}

}  // namespace
}  // namespace straddle
