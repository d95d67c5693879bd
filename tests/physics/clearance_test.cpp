// A viewer's clearance towards a point (Physics::clearDistance), asked again after the world
// changed: the static colliders near a ray are remembered between queries, so every change that
// could put something in the way (or take it away) must show in the next answer. And ray casts
// that hit several objects at the very same fraction, against Bullet's walk of its broadphase.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/physics_world.h"
#include "engine/physics/ray_query.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

using testing::RuntimeTest;

constexpr float kGap = 0.25f;

/// The viewer's ray along -z: it starts inside the car's body and passes its spoiler, then meets
/// the wall's near face at z = -11.5.
const char* kScene = R"([
  {"id": "car", "name": "Car", "components": [{"type": "RigidBody", "isKinematic": true}],
   "children": [
     {"id": "body", "name": "CarBody", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [2, 1, 4]}]},
     {"id": "spoiler", "name": "Spoiler", "position": [0, 1, -3], "components": [{"type": "BoxCollider", "size": [1, 1, 0.5]}]}]},
  {"id": "wall", "name": "Wall", "position": [0, 1, -12], "components": [{"type": "BoxCollider", "size": [10, 10, 1]}]},
  {"id": "side", "name": "Side", "position": [-30, 1, 0], "components": [{"type": "BoxCollider", "size": [1, 4, 4]}]},
  {"id": "far", "name": "FarWall", "position": [40, 1, -12], "components": [{"type": "BoxCollider", "size": [10, 10, 1]}]},
  {"id": "post", "name": "Post", "position": [0, 1, -5], "components": [{"type": "BoxCollider", "enabled": false}]},
  {"id": "gate", "name": "Gate", "position": [30, 0, 0],
   "children": [{"id": "bar", "name": "Bar", "position": [0, 1, -7], "components": [{"type": "BoxCollider", "size": [4, 1, 1]}]}]},
  {"id": "crate", "name": "Crate", "position": [6, 1, -6], "components": [{"type": "RigidBody", "isKinematic": true}, {"type": "BoxCollider"}]},
  {"id": "ball", "name": "Ball", "position": [-6, 1, -4],
   "components": [{"type": "RigidBody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.5}]}])";

/// The closest solid hit as a walk of the whole broadphase finds it, passing through whatever
/// lies within `lookThrough`.
struct WalkedHit : btCollisionWorld::ClosestRayResultCallback {
    WalkedHit(const btVector3& from, const btVector3& to, const GameObject* lookThrough = nullptr)
        : ClosestRayResultCallback(from, to), lookThrough(lookThrough) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return ClosestRayResultCallback::needsCollision(proxy) && object->hasContactResponse() && !within(*object);
    }
    bool within(const btCollisionObject& object) const {
        auto* owner = static_cast<const PhysicsOwner*>(object.getUserPointer());
        const GameObject* o = owner->kind == PhysicsOwner::Kind::Collider
                                  ? &static_cast<const Collider::Native*>(owner)->collider->gameObject()
                                  : &static_cast<const RigidBody::Native*>(owner)->component->gameObject();
        for (; o && lookThrough; o = o->parent())
            if (o == lookThrough) return true;
        return false;
    }
    const GameObject* lookThrough;
};

/// The answer as a walk of the whole world gives it, without the remembered near statics.
float walkedClearance(Vec3 from, Vec3 to, const GameObject* lookThrough, float gap) {
    RaycastHit ignored;
    Physics::raycast({500, 500, 500}, {0, 1, 0}, 1, ignored);  // settles what moved, as a query does
    Vec3 way = to - from;
    float reach = way.length();
    Vec3 dir = (way * (1.0f / reach)).normalized();  // as the query normalises what it is given
    WalkedHit walked(toBt(from), toBt(from + dir * reach), lookThrough);
    closestRayTest(PhysicsWorld::existing()->dynamics(), walked.m_rayFromWorld, walked.m_rayToWorld, walked);
    return walked.hasHit() ? std::max(walked.m_closestHitFraction * reach - gap, 0.0f) : reach;
}

bool inRestingSet(const btCollisionObject& object) {
    return static_cast<const btDbvtProxy*>(object.getBroadphaseHandle())->stage == btDbvtBroadphase::STAGECOUNT;
}

class Clearance : public RuntimeTest {
public:
    using RuntimeTest::component;
    using RuntimeTest::frames;
    using RuntimeTest::object;

protected:
    void SetUp() override { load(); }
    void load() {
        loadObjects(kScene);
        frames(1);
    }
    float clearance(Vec3 from, Vec3 to) { return Physics::clearDistance(from, to, &object("Car"), kGap); }
};

struct Change {
    const char* what;
    std::function<void(Clearance&)> make;
    float expected;              ///< the clearance along the second ray
    Vec3 from{0, 1, 0}, to{0, 1, -20};  ///< the second ray (the first is always the one above)
};

TEST_F(Clearance, EveryChangeAfterAQueryShowsInTheNext) {
    const Change changes[] = {
        {"nothing changed: the wall, seen past the car's own spoiler", [](Clearance&) {}, 11.5f - kGap},
        {"the wall moved nearer", [](Clearance& t) { t.object("Wall").transform().setPosition({0, 1, -8}); },
         7.5f - kGap},
        {"the wall moved out of the way", [](Clearance& t) { t.object("Wall").transform().setPosition({30, 1, -40}); },
         20},
        {"the wall's collider disabled", [](Clearance& t) { t.component<BoxCollider>("Wall").disable(); }, 20},
        {"the wall hidden", [](Clearance& t) { t.object("Wall").setActive(false); }, 20},
        {"the wall grown towards the car", [](Clearance& t) { t.object("Wall").transform().setLocalScale({1, 1, 8}); },
         8 - kGap},
        {"a post enabled in between", [](Clearance& t) { t.component<BoxCollider>("Post").enable(); }, 4.5f - kGap},
        {"a new static collider in between",
         [](Clearance&) {
             GameObject* pillar = Objects::create("Pillar");
             pillar->transform().setPosition({0, 1, -6});
             pillar->addComponent<BoxCollider>();
         },
         5.5f - kGap},
        {"a static collider's parent moved it into the way",
         [](Clearance& t) { t.object("Gate").transform().setPosition({0, 0, 0}); }, 6.5f - kGap},
        {"a kinematic body moved into the way (it goes there with the next step)",
         [](Clearance& t) {
             t.object("Crate").transform().setPosition({0, 1, -6});
             t.frames(1);
         },
         5.5f - kGap},
        {"a dynamic body moved into the way",
         [](Clearance& t) { t.object("Ball").transform().setPosition({0, 1, -4}); }, 3.5f - kGap},
        {"steps went by: the wall rests in the broadphase's resting set",
         [](Clearance& t) {
             t.frames(3);
             ASSERT_TRUE(inRestingSet(*t.component<BoxCollider>("Wall").native()->object));
         },
         11.5f - kGap},
        {"a dynamic body in the way gone to sleep (resting too)",
         [](Clearance& t) {
             t.object("Ball").transform().setPosition({0, 1, -4});
             t.frames(180);
             ASSERT_TRUE(inRestingSet(*t.component<RigidBody>("Ball").native()->rigid));
         },
         3.5f - kGap},
        {"the ray itself moved far, to the other wall", [](Clearance&) {}, 11.5f - kGap, {40, 1, 0}, {40, 1, -20}},
        {"the ray stretched out sideways, past the box it had", [](Clearance&) {}, 29.5f - kGap, {0, 1, 0},
         {-40, 1, 0}},
        {"the ray turned back through the car: nothing behind", [](Clearance&) {}, 20, {0, 1, -1}, {0, 1, 19}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        load();  // a fresh scene for each change
        ASSERT_NEAR(clearance({0, 1, 0}, {0, 1, -20}), 11.5f - kGap, 1e-4f);
        c.make(*this);
        float now = clearance(c.from, c.to);
        EXPECT_NEAR(now, c.expected, 1e-4f);
        EXPECT_EQ(now, walkedClearance(c.from, c.to, &object("Car"), kGap)) << "not the same as a walk of the whole world";
    }
}

TEST_F(Clearance, TwoViewersTakingTurnsBothSeeTheirOwnWalls) {
    for (int turn = 0; turn < 3; ++turn) {
        EXPECT_NEAR(clearance({0, 1, 0}, {0, 1, -20}), 11.5f - kGap, 1e-4f);
        EXPECT_NEAR(clearance({40, 1, 0}, {40, 1, -20}), 11.5f - kGap, 1e-4f);
    }
    object("FarWall").transform().setPosition({40, 1, -6});
    EXPECT_NEAR(clearance({0, 1, 0}, {0, 1, -20}), 11.5f - kGap, 1e-4f);
    EXPECT_NEAR(clearance({40, 1, 0}, {40, 1, -20}), 5.5f - kGap, 1e-4f);
}

TEST_F(Clearance, ARaySlidingAlongTheWorldMeetsWhatComesUpAlongTheWay) {
    // A viewer driving along +x past a row of walls, a little each query.
    for (int i = 0; i < 5; ++i) {
        GameObject* wall = Objects::create("Row" + std::to_string(i));
        wall->transform().setPosition({10.0f * i + 5, 1, -12.0f + i});
        wall->addComponent<BoxCollider>()->size = {4, 4, 1};
    }
    for (float x = -5; x < 50; x += 0.35f) {
        Vec3 from{x, 1, 0}, to{x, 1, -20};
        ASSERT_EQ(clearance(from, to), walkedClearance(from, to, &object("Car"), kGap)) << "at x = " << x;
    }
}

}  // namespace
}  // namespace straddle

namespace straddle {
namespace {

class RayTies : public RuntimeTest {};

TEST_F(RayTies, OfObjectsHitAtTheVerySameFractionTheOneTheBroadphaseWalkComesToFirstIsNamed) {
    // Twelve boxes one upon the other, in two piles; a body shares one of them.
    std::string objects = R"([{"id": "crate", "name": "Crate", "position": [0, 1, 0],
                               "components": [{"type": "RigidBody", "isKinematic": true}, {"type": "BoxCollider"}]})";
    for (int i = 0; i < 12; ++i)
        objects += R"(, {"id": "twin)" + std::to_string(i) + R"(", "name": "Twin)" + std::to_string(i) +
                   R"(", "position": [)" + (i % 2 ? "0" : "5") + R"(, 1, 0], "components": [{"type": "BoxCollider"}]})";
    loadObjects(objects + "]");
    struct Moment {
        const char* what;
        int frames;
        int moveTwin;  ///< moved by code and back, so that it leaves the broadphase's resting set
    };
    const Moment moments[] = {{"all new", 0, -1}, {"at rest", 3, -1}, {"one moved, back in the moving set", 0, 6},
                              {"another moved after a step", 1, 5}};
    const btVector3 rays[][2] = {{{0, 5, 0}, {0, -5, 0}}, {{5, 5, 0.2f}, {5, -5, 0.2f}}, {{-4, 1.2f, 0}, {9, 1.2f, 0}},
                                 {{0.1f, 1, 6}, {0.1f, 1, -6}}, {{5.3f, 4, 3}, {4.8f, 0, -2}}};
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        frames(m.frames);
        if (m.moveTwin >= 0) {
            Transform& t = object("Twin" + std::to_string(m.moveTwin)).transform();
            Vec3 at = t.position();
            t.setPosition(at + Vec3{0, 3, 0});
            RaycastHit ignored;
            Physics::raycast({50, 50, 50}, {0, 1, 0}, 1, ignored);  // settles the move
            t.setPosition(at);
        }
        for (const auto& ray : rays) {
            RaycastHit hit;
            btVector3 way = ray[1] - ray[0];
            ASSERT_TRUE(Physics::raycast(fromBt(ray[0]), fromBt(way), way.length(), hit));
            WalkedHit walked(ray[0], ray[0] + way.normalized() * way.length());
            closestRayTest(PhysicsWorld::existing()->dynamics(), walked.m_rayFromWorld, walked.m_rayToWorld, walked);
            ASSERT_TRUE(walked.hasHit());
            EXPECT_EQ(hit.collider, PhysicsWorld::existing()->colliderOf(walked.m_collisionObject, -1));
            EXPECT_EQ(hit.distance, walked.m_closestHitFraction * way.length());
        }
    }
}

}  // namespace
}  // namespace straddle
