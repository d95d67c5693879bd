// A viewer's clearance towards a point (Physics::clearDistance) and a car's wheel rays, asked
// again after the world changed: the static colliders near a ray are remembered between
// queries, so every change that could put something in the way (or take it away) must show in
// the next answer. And ray casts that hit several objects at the very same fraction, against
// Bullet's walk of its broadphase.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/physics_world.h"
#include "engine/physics/ray_query.h"
#include "engine/vehicle/vehicle_native.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

using testing::RuntimeTest;

// Asks a physics query, changes the scene, asks again, and holds the second answer to a number
// worked out by hand, to a fresh walk of Bullet's broadphase, or to both. The walks are callback
// structs handed to closestRayTest and carry nothing over from earlier queries. Clearance covers a
// viewer's rays, WheelRays builds on it for rays cast through WheelRaycaster, and RayTies covers
// boxes lying in the very same place. Transforms changed by code must be settled by a query or a
// step before a walk, or it would read old positions.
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
   "components": [{"type": "RigidBody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.5}]},
  {"id": "zone", "name": "Zone", "position": [-30, 5, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]}])";

/// The closest solid hit as a walk of the whole broadphase finds it, passing through whatever
/// lies within `lookThrough`.
struct WalkedHit : btCollisionWorld::ClosestRayResultCallback {
    WalkedHit(const btVector3& from, const btVector3& to, const GameObject* lookThrough = nullptr)
        : ClosestRayResultCallback(from, to), lookThrough(lookThrough) {
        // With all bits set in both, group and mask hold back no object that has bits of its own
        // set, and needsCollision makes the choice.
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Bullet's own filter comes first and the climb through the parents last, so the dearest
        // test runs just for what is left. Objects without contact response, such as triggers, do
        // not block the view.
        return ClosestRayResultCallback::needsCollision(proxy) && object->hasContactResponse() && !within(*object);
    }
    bool within(const btCollisionObject& object) const {
        // The user pointer leads to a PhysicsOwner, and its kind says which Native it is part of.
        // The cast below is valid for the matching kind alone, so a new kind needs its own branch
        // here.
        auto* owner = static_cast<const PhysicsOwner*>(object.getUserPointer());
        const GameObject* o = owner->kind == PhysicsOwner::Kind::Collider
                                  ? &static_cast<const Collider::Native*>(owner)->collider->gameObject()
                                  : &static_cast<const RigidBody::Native*>(owner)->component->gameObject();
        // Climbs from the owner to the root, so a collider on a descendant of lookThrough is
        // passed through as well. With a null lookThrough the loop ends at once and nothing is
        // skipped.
        for (; o && lookThrough; o = o->parent())
            if (o == lookThrough) return true;
        return false;
    }
    // Not owned, and null when the ray should stop at whatever it meets.
    const GameObject* lookThrough;
};

/// The answer as a walk of the whole world gives it, without the remembered near statics.
float walkedClearance(Vec3 from, Vec3 to, const GameObject* lookThrough, float gap) {
    // The result is thrown away. The ray starts far outside the scenes, and is cast for its side
    // effect on pending moves.
    RaycastHit ignored;
    Physics::raycast({500, 500, 500}, {0, 1, 0}, 1, ignored);  // settles what moved, as a query does
    Vec3 way = to - from;
    float reach = way.length();
    Vec3 dir = (way * (1.0f / reach)).normalized();  // as the query normalises what it is given
    // The end point is rebuilt from dir * reach instead of using `to`, which may differ in the
    // last bit. Callers compare the result with the query's for exact equality.
    WalkedHit walked(toBt(from), toBt(from + dir * reach), lookThrough);
    closestRayTest(PhysicsWorld::existing()->dynamics(), walked.m_rayFromWorld, walked.m_rayToWorld, walked);
    // The gap is taken off hits alone: a face at 11.5 gives 11.25, one nearer than the gap gives
    // 0, and a miss gives the whole reach, 20 for most rays here.
    return walked.hasHit() ? std::max(walked.m_closestHitFraction * reach - gap, 0.0f) : reach;
}

bool inRestingSet(const btCollisionObject& object) {
    // The cast holds because the world's broadphase is a btDbvtBroadphase. It moves proxies left
    // unchanged for some steps into a second tree and marks them with the stage STAGECOUNT.
    return static_cast<const btDbvtProxy*>(object.getBroadphaseHandle())->stage == btDbvtBroadphase::STAGECOUNT;
}

// The using lines make the base's members public, because the lambdas in the change tables are not
// members and reach the scene through a Clearance reference.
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
    // Passing the car as the object to look through also covers its child colliders, so the
    // spoiler at z = -3 does not shorten the answer.
    float clearance(Vec3 from, Vec3 to) { return Physics::clearDistance(from, to, &object("Car"), kGap); }
};

// One row of the table: `make` runs between the two queries and gets the fixture, so it can run
// frames as well as move objects. `expected` has the gap already taken off, except where the ray
// is free and its full length is the answer.
struct Change {
    const char* what;
    std::function<void(Clearance&)> make;
    float expected;              ///< the clearance along the second ray
    Vec3 from{0, 1, 0}, to{0, 1, -20};  ///< the second ray (the first is always the one above)
};

TEST_F(Clearance, EveryChangeAfterAQueryShowsInTheNext) {
    // The numbers are near faces along the ray. The wall moved to z = -8 and 1 thick starts at
    // 7.5; scaled by 8 around z = -12 it reaches from -16 to -8 and starts at 8. With the wall
    // gone nothing else is on the line, which leaves 20.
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
             // Created after the first query, so it cannot be among the colliders remembered then.
             // A box collider is 1 wide by default, which puts the near face at z = -5.5.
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
             // Without this frame the crate's body would still be at its old place. The ball's row
             // needs none, since a dynamic body moved by code is seen by the next query.
             t.frames(1);
         },
         5.5f - kGap},
        {"a dynamic body moved into the way",
         [](Clearance& t) { t.object("Ball").transform().setPosition({0, 1, -4}); }, 3.5f - kGap},
        {"steps went by: the wall rests in the broadphase's resting set",
         [](Clearance& t) {
             t.frames(3);
             // Makes sure that the wall really has changed trees; otherwise this row would prove
             // no more than the first one.
             ASSERT_TRUE(inRestingSet(*t.component<BoxCollider>("Wall").native()->object));
         },
         11.5f - kGap},
        {"a dynamic body in the way gone to sleep (resting too)",
         [](Clearance& t) {
             t.object("Ball").transform().setPosition({0, 1, -4});
             // The ball has no gravity and nothing touches it, so it stays where it was put and
             // has time to fall asleep. Its radius of 0.5 puts the near side at z = -3.5.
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
        // The first query fills what is remembered, and it has to be right: if it failed, the
        // second could not show that a change was noticed. Hence an assertion that ends the test.
        ASSERT_NEAR(clearance({0, 1, 0}, {0, 1, -20}), 11.5f - kGap, 1e-4f);
        c.make(*this);
        float now = clearance(c.from, c.to);
        EXPECT_NEAR(now, c.expected, 1e-4f);
        // Exact equality, unlike the line above: the remembered colliders may save work but must
        // not change a single bit of the answer.
        EXPECT_EQ(now, walkedClearance(c.from, c.to, &object("Car"), kGap)) << "not the same as a walk of the whole world";
    }
}

/// What a wheel ray found: the body (null for nothing), the fraction, the point and the normal.
struct WheelHit {
    // A null body with fraction 1 and zero vectors stands for a miss. The cast and the walks both
    // return this default, so two misses compare as equal.
    const void* body = nullptr;
    btScalar fraction = 1;
    btVector3 point{0, 0, 0}, normal{0, 0, 0};
};

/// The wheel's filter, as a walk of the whole broadphase (or Bullet's own ray test) applies it.
struct WalkedWheelHit : btCollisionWorld::ClosestRayResultCallback {
    WalkedWheelHit(const btVector3& from, const btVector3& to, const btCollisionObject* chassis)
        : ClosestRayResultCallback(from, to), chassis(chassis) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The chassis is left out by address, which covers the child boxes that make up the same
        // body. The upcast turns away whatever is not a btRigidBody; static colliders pass it, as
        // the tests stand wheels on walls.
        return ClosestRayResultCallback::needsCollision(proxy) && object != chassis && object->hasContactResponse() &&
               btRigidBody::upcast(object);
    }
    WheelHit hit() const {
        // Bullet writes the point and the normal on a hit, so after a miss there is nothing to
        // normalise.
        if (!hasHit()) return {};
        return {m_collisionObject, m_closestHitFraction, m_hitPointWorld, m_hitNormalWorld.normalized()};
    }
    const btCollisionObject* chassis;
};

/// A down ray under a wheel, 5 m long.
struct WheelRay {
    btVector3 from, to;
    // The start has to be above the object to be hit. With the default top of 3 the ray ends at y
    // = -2; the wall's top is at 6, so the rows that use it start at 8 or higher.
    static WheelRay under(float x, float z, float top = 3) { return {{x, top, z}, {x, top - 5, z}}; }
};

class WheelRays : public Clearance {
protected:
    // Looked up afresh for each ray, because load() replaces the car and with it the body behind
    // this pointer.
    const btCollisionObject* chassis() { return component<RigidBody>("Car").native()->rigid.get(); }
    WheelHit cast(const WheelRay& ray) {
        WheelRaycaster wheels(*PhysicsWorld::existing(), chassis());
        btVehicleRaycaster::btVehicleRaycasterResult result;
        void* body = wheels.castRay(ray.from, ray.to, result);
        // On a miss the cast reports null, and the result's fields must not be read as a hit.
        if (!body) return {};
        return {body, result.m_distFraction, result.m_hitPointInWorld, result.m_hitNormalInWorld};
    }
    /// The same ray as a walk of the whole broadphase finds it: bit for bit the same.
    void expectAsWalked(const WheelRay& ray, const WheelHit& ours) {
        WalkedWheelHit walked(ray.from, ray.to, chassis());
        // Uses the same per-shape ray test as the query, so the fraction, point and normal can be
        // held to exact equality. What may differ is which objects are offered to it.
        closestRayTest(PhysicsWorld::existing()->dynamics(), ray.from, ray.to, walked);
        WheelHit w = walked.hit();
        EXPECT_EQ(ours.body, w.body) << "not the body a walk of the whole world finds";
        EXPECT_EQ(ours.fraction, w.fraction);
        for (int i = 0; i < 3; ++i) {  // a hit point's fourth float is never set
            EXPECT_EQ(ours.point[i], w.point[i]);
            EXPECT_EQ(ours.normal[i], w.normal[i]);
        }
    }
    /// And as Bullet's own ray test finds it, on level faces within a tenth of a millimetre (on
    /// slanted faces and edges Bullet's convex cast stops short: ray_query_test.cpp holds the box
    /// test to the surface there).
    void expectAsBullet(const WheelRay& ray, const WheelHit& ours) {
        WalkedWheelHit bullet(ray.from, ray.to, chassis());
        // The world's own rayTest uses Bullet's narrow phase, which rounds differently, hence
        // tolerances where the walk above demands equality. The body must still be the same.
        PhysicsWorld::existing()->dynamics().rayTest(ray.from, ray.to, bullet);
        WheelHit b = bullet.hit();
        EXPECT_EQ(ours.body, b.body) << "not the body Bullet's own ray test finds";
        // After two misses both points are the zero default, so the distance is 0 and the check
        // passes.
        EXPECT_LT(ours.point.distance(b.point), 1e-4f);
        EXPECT_LT(ours.normal.distance(b.normal), 1e-4f);
    }
};

// One row of the wheel table. Unlike a clearance row it expects an object and a world height; the
// height is ignored when standsOn is null.
struct WheelChange {
    const char* what;
    std::function<void(Clearance&)> make;
    WheelRay ray;         ///< the second ray (the first is always under the car)
    const char* standsOn;  ///< the object hit, or null
    float height;          ///< where it is hit
};

TEST_F(WheelRays, EveryChangeAfterARayShowsInTheNextAndHitsAsTheWalk) {
    // Heights are tops of boxes: the wall is 10 high around y = 1, so its top is at 6, and scaled
    // by 1.5 it is at 1 + 7.5 = 8.5. The trigger zone spans y 4 to 6 right above Side, and the ray
    // from 7 must pass through it to Side's top at 3.
    const WheelChange changes[] = {
        {"nothing changed: the car's own body is not stood on", [](Clearance&) {}, WheelRay::under(0, 0), nullptr, 0},
        {"a kinematic body", [](Clearance&) {}, WheelRay::under(6, -6), "Crate", 1.5f},
        {"a dynamic sphere (Bullet's own test)", [](Clearance&) {}, WheelRay::under(-6, -4), "Ball", 1.5f},
        {"a trigger is not stood on: what lies below it", [](Clearance&) {}, WheelRay::under(-30, 0, 7), "Side", 3},
        {"a static collider's top", [](Clearance&) {}, WheelRay::under(0, -12, 8), "Wall", 6},
        {"the wall moved under the wheel", [](Clearance& t) { t.object("Wall").transform().setPosition({0, 1, -2}); },
         WheelRay::under(0, -2, 8), "Wall", 6},
        {"the wall moved from under the wheel",
         [](Clearance& t) { t.object("Wall").transform().setPosition({30, 1, -40}); }, WheelRay::under(0, -12, 8),
         nullptr, 0},
        {"the wall hidden", [](Clearance& t) { t.object("Wall").setActive(false); }, WheelRay::under(0, -12, 8), nullptr,
         0},
        {"the wall grown up to the wheel", [](Clearance& t) { t.object("Wall").transform().setLocalScale({1, 1.5f, 1}); },
         WheelRay::under(0, -12, 10), "Wall", 8.5f},
        {"a post enabled under the wheel", [](Clearance& t) { t.component<BoxCollider>("Post").enable(); },
         WheelRay::under(0, -5), "Post", 1.5f},
        {"a new static collider under the wheel",
         [](Clearance&) {
             GameObject* pillar = Objects::create("Pillar");
             pillar->transform().setPosition({0, 1, -6});
             pillar->addComponent<BoxCollider>();
         },
         WheelRay::under(0, -6), "Pillar", 1.5f},
        {"a static collider's parent moved it under the wheel",
         [](Clearance& t) { t.object("Gate").transform().setPosition({0, 0, 0}); }, WheelRay::under(0, -7), "Bar", 1.5f},
        {"a kinematic body moved under the wheel (it goes there with the next step)",
         [](Clearance& t) {
             t.object("Crate").transform().setPosition({0, 1, -6});
             // The settling query further down does not replace this frame: a kinematic body takes
             // its new place with a step.
             t.frames(1);
         },
         WheelRay::under(0, -6), "Crate", 1.5f},
        {"steps went by: the wall rests in the broadphase's resting set", [](Clearance& t) { t.frames(3); },
         WheelRay::under(0, -12, 8), "Wall", 6},
        {"the car far away, over the other wall", [](Clearance&) {}, WheelRay::under(40, -12, 8), "FarWall", 6},
    };
    for (const WheelChange& c : changes) {
        SCOPED_TRACE(c.what);
        load();
        // Passes down through the car's own body and nothing else, so it is a miss, but it leaves
        // the colliders near the car remembered before the change.
        WheelRay first = WheelRay::under(0.8f, 1.5f);
        expectAsWalked(first, cast(first));
        c.make(*this);
        // A wheel cast is given a settled world here, whereas the clearance tests call their query
        // straight after the change.
        RaycastHit ignored;
        Physics::raycast({500, 500, 500}, {0, 1, 0}, 1, ignored);  // settles what moved, as the step does first
        WheelHit hit = cast(c.ray);
        expectAsWalked(c.ray, hit);
        expectAsBullet(c.ray, hit);
        // Misses are finished here, since the lookup below would read through a null body.
        if (!c.standsOn) {
            EXPECT_EQ(hit.body, nullptr);
            continue;
        }
        ASSERT_NE(hit.body, nullptr);
        // As in WalkedHit::within, the owner's kind decides the cast. A static box is named by its
        // collider's object, while the crate and the ball are named by the object that holds the
        // rigid body.
        auto* owner = static_cast<const PhysicsOwner*>(static_cast<const btCollisionObject*>(hit.body)->getUserPointer());
        const GameObject& stoodOn = owner->kind == PhysicsOwner::Kind::Collider
                                        ? static_cast<const Collider::Native*>(owner)->collider->gameObject()
                                        : static_cast<const RigidBody::Native*>(owner)->component->gameObject();
        EXPECT_EQ(stoodOn.name(), c.standsOn);
        EXPECT_NEAR(hit.point.y(), c.height, 1e-4f);
    }
}

TEST_F(WheelRays, FourWheelsDrivingPastARowOfWallsHitAsTheWalk) {
    for (int i = 0; i < 5; ++i) {
        GameObject* wall = Objects::create("Row" + std::to_string(i));
        // The walls stand 10 apart and shift by 0.3 in z. The first ends at z = 0.5, out of reach
        // of the wheels at 0.8, while the third reaches 1.1 and is met on both sides.
        wall->transform().setPosition({10.0f * i + 5, -1, -1.0f + 0.3f * i});
        wall->transform().setRotation(Quat::euler(0, 0, 4.0f * i));  // ramps leaning a little more each
        wall->addComponent<BoxCollider>()->size = {4, 4, 3};
    }
    RaycastHit ignored;
    // The walls were created and turned by code just now, so they have to be settled before the
    // first wheel ray is cast.
    Physics::raycast({500, 500, 500}, {0, 1, 0}, 1, ignored);
    int hits = 0;
    // About 630 rays in small steps, so that the wheels cross edges, slopes and gaps, and leave
    // the neighbourhood of earlier rays again and again.
    for (float x = -5; x < 50; x += 0.35f)
        for (float dx : {-1.3f, 1.3f})
            for (float dz : {-0.8f, 0.8f}) {
                SCOPED_TRACE("at x = " + std::to_string(x + dx));
                WheelRay ray = WheelRay::under(x + dx, dz, 2);
                WheelHit hit = cast(ray);
                expectAsWalked(ray, hit);
                hits += hit.body != nullptr;
            }
    // Two misses also agree with each other, so the count makes sure that plenty of the
    // comparisons were about real hits.
    EXPECT_GT(hits, 200);
}

TEST_F(Clearance, ARayNamesThePartOfABodyItHit) {
    struct Case {
        const char* what;
        Vec3 from, to;
        const char* part;
    };
    // The first ray starts at z = -10, in front of the wall's face at -11.5, and meets the spoiler
    // at -3.25. The last one comes from the other end and reaches the body at z = 2 before the
    // spoiler.
    const Case cases[] = {
        {"the spoiler, from behind", {0, 1, -10}, {0, 1, 10}, "Spoiler"},
        {"the body, from the side", {5, 1, 1}, {-5, 1, 1}, "CarBody"},
        {"the body, from in front", {0, 1, 10}, {0, 1, -10}, "CarBody"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        Vec3 way = c.to - c.from;
        // The direction is passed with its full length and the maximum distance separately, so the
        // reach does not depend on a unit vector.
        ASSERT_TRUE(Physics::raycast(c.from, way, way.length(), hit));
        // Both parts belong to one rigid body, so the body alone could not tell them apart; the
        // collider's address does.
        EXPECT_EQ(hit.collider, &component<BoxCollider>(c.part));
    }
}

TEST_F(Clearance, TwoViewersTakingTurnsBothSeeTheirOwnWalls) {
    // The viewers are 40 apart, so each query comes after one whose surroundings are of no use to
    // it. Repeating the pair shows that coming back to a place also works.
    for (int turn = 0; turn < 3; ++turn) {
        EXPECT_NEAR(clearance({0, 1, 0}, {0, 1, -20}), 11.5f - kGap, 1e-4f);
        EXPECT_NEAR(clearance({40, 1, 0}, {40, 1, -20}), 11.5f - kGap, 1e-4f);
    }
    object("FarWall").transform().setPosition({40, 1, -6});
    // The viewer whose wall did not move is asked first after the change: his answer must stay,
    // and asking him must not hide the other wall's move from the second viewer.
    EXPECT_NEAR(clearance({0, 1, 0}, {0, 1, -20}), 11.5f - kGap, 1e-4f);
    EXPECT_NEAR(clearance({40, 1, 0}, {40, 1, -20}), 5.5f - kGap, 1e-4f);
}

TEST_F(Clearance, ARaySlidingAlongTheWorldMeetsWhatComesUpAlongTheWay) {
    // A viewer driving along +x past a row of walls, a little each query.
    for (int i = 0; i < 5; ++i) {
        GameObject* wall = Objects::create("Row" + std::to_string(i));
        // The near faces come one unit closer from wall to wall, from 11.5 down to 7.5, so an
        // answer held over from an earlier wall would show as a wrong distance.
        wall->transform().setPosition({10.0f * i + 5, 1, -12.0f + i});
        wall->addComponent<BoxCollider>()->size = {4, 4, 1};
    }
    for (float x = -5; x < 50; x += 0.35f) {
        Vec3 from{x, 1, 0}, to{x, 1, -20};
        // There is no number worked out by hand here; the walk is the sole reference. The
        // assertion stops at the first x that differs, as later ones would likely repeat it.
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
    // Odd twins share x = 0 with the crate, seven boxes in one place, and even twins share x = 5,
    // six boxes. All have the same size, so a ray meets a whole pile at one fraction.
    for (int i = 0; i < 12; ++i)
        objects += R"(, {"id": "twin)" + std::to_string(i) + R"(", "name": "Twin)" + std::to_string(i) +
                   R"(", "position": [)" + (i % 2 ? "0" : "5") + R"(, 1, 0], "components": [{"type": "BoxCollider"}]})";
    loadObjects(objects + "]");
    struct Moment {
        const char* what;
        int frames;
        int moveTwin;  ///< moved by code and back, so that it leaves the broadphase's resting set
    };
    // The scene is not loaded again between moments, so they build on each other: the boxes come
    // to rest in the second, and the later two disturb one pile each, twin 6 at x = 5 and twin 5
    // at x = 0.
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
            // Without a query between the two moves, the box would be back in its place before
            // physics looked, and its proxy could stay where it was in the broadphase.
            Physics::raycast({50, 50, 50}, {0, 1, 0}, 1, ignored);  // settles the move
            t.setPosition(at);
        }
        for (const auto& ray : rays) {
            RaycastHit hit;
            btVector3 way = ray[1] - ray[0];
            // Has to run before the walk below: this query also settles the move back, which the
            // walk on its own would not do.
            ASSERT_TRUE(Physics::raycast(fromBt(ray[0]), fromBt(way), way.length(), hit));
            // The end point is rebuilt from the normalised direction, as the query does it,
            // because the distances are compared for exact equality.
            WalkedHit walked(ray[0], ray[0] + way.normalized() * way.length());
            closestRayTest(PhysicsWorld::existing()->dynamics(), walked.m_rayFromWorld, walked.m_rayToWorld, walked);
            ASSERT_TRUE(walked.hasHit());
            // The walk yields a collision object and the query a collider, so the first is
            // translated. This is the check that tells tied boxes apart; the distance is the same
            // for the whole pile.
            EXPECT_EQ(hit.collider, PhysicsWorld::existing()->colliderOf(walked.m_collisionObject, -1));
            EXPECT_EQ(hit.distance, walked.m_closestHitFraction * way.length());
        }
    }
}

}  // namespace
}  // namespace straddle
