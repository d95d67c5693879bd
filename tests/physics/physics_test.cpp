// Bodies, compound shapes, contacts, triggers and ray casts on the real simulation.
#include <gtest/gtest.h>

#include "platform/physics.h"
#include "platform/registry.h"
#include "support/runtime_fixture.h"

namespace straddle {

/// Writes every contact call-in it hears as "label:what:other".
class ContactProbe : public Component {
    // The journal is static, so every probe writes into one list, in the order the calls arrive.
    // It outlives a single test, which is why the fixture has to empty it.
    STRADDLE_COMPONENT(ContactProbe)
    static inline std::vector<std::string> journal;
    // Prefix that tells probes apart in the shared journal. A scene sets it through the field
    // registered below; a test that adds a probe by code assigns it directly.
    std::string label = "p";
    // Counts collision and trigger stays together, per probe. Stays are not journalled because
    // they repeat while a contact lasts, so tests only compare this number with a lower bound.
    int stays = 0;
    // A box landing on a pad gives "box:enter:Pad". Trigger entries start with "t" ("tenter",
    // "texit") and name the object holding the collider, so a part on a child appears under the
    // child's name and not the body's.
    void note(const char* what, const GameObject& other) { journal.push_back(label + ":" + what + ":" + other.name()); }
    void onCollisionEnter(const Collision& c) override { note("enter", *c.other); }
    void onCollisionStay(const Collision&) override { ++stays; }
    void onCollisionExit(const Collision& c) override { note("exit", *c.other); }
    void onTriggerEnter(Collider& c) override { note("tenter", c.gameObject()); }
    void onTriggerStay(Collider&) override { ++stays; }
    void onTriggerExit(Collider& c) override { note("texit", c.gameObject()); }
};

// Registration lets the JSON scenes below name "ContactProbe" as a component type and fill in its
// label.
STRADDLE_REGISTER(ContactProbe) { type.field("label", &ContactProbe::label); }

namespace {

using testing::RuntimeTest;

// Only one array element, without brackets: tests put "[" before it and append their own objects
// and the closing "]". The surface lies at y = 0, which the expected rest heights rely on.
const char* kGround =
    R"({"id": "ground", "name": "Ground", "components": [{"type": "MeshCollider", "mesh": "plane", "size": [200, 1, 200]}]})";

class PhysicsTest : public RuntimeTest {
protected:
    // Without this, entries left by an earlier test in the same process would be counted. No scene
    // is loaded here; each test or derived fixture brings its own.
    void SetUp() override { ContactProbe::journal.clear(); }
    // Compares whole entries, so asking for "box:enter:Pad" does not count a "box:tenter:Pad" as
    // well.
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(ContactProbe::journal.begin(), ContactProbe::journal.end(), entry));
    }
    // The ray runs from y = 10 down to y = -10, so objects under test must have their top between
    // those heights.
    bool rayDown(float x, float z, RaycastHit& hit) { return Physics::raycast({x, 10, z}, {0, -1, 0}, 20, hit); }
    // An empty string stands for a miss, which lets tests compare hit and miss with the same
    // expectation.
    std::string rayDownName(float x, float z) {
        RaycastHit hit;
        return rayDown(x, z, hit) ? hit.object->name() : "";
    }
};

TEST_F(PhysicsTest, ABoxFallsAndComesToRestOnTheGround) {
    loadObjects(std::string("[") + kGround + R"(,
      {"id": "box", "name": "Box", "position": [0, 3, 0],
       "components": [{"type": "RigidBody", "mass": 10}, {"type": "BoxCollider"}]}])");
    seconds(3);
    // The default box is 1 m high, so its centre rests at 0.5 on the ground. The low speed shows
    // that it has settled and is not merely passing that height.
    auto& box = object("Box");
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);
    EXPECT_LT(box.getComponent<RigidBody>()->velocity().length(), 0.05f);
}

class CompoundShape : public PhysicsTest {
protected:
    // The rig's box covers x from -0.5 to 0.5 and the arm's from 2.5 to 3.5. With a gap between
    // them, a downward ray at x = 0 or x = 3 can meet only one part. The body is kinematic, so it
    // stays put without any ground.
    void SetUp() override {
        PhysicsTest::SetUp();
        loadObjects(R"([
          {"id": "rig", "name": "Rig", "components": [{"type": "RigidBody", "isKinematic": true}, {"type": "BoxCollider"}],
           "children": [{"id": "arm", "name": "Arm", "position": [3, 0, 0], "components": [{"type": "BoxCollider"}]}]}])");
        frames(1);
    }
};

TEST_F(CompoundShape, ColliderOnAChildIsPartOfTheBodyAndFollowsItsMoves) {
    EXPECT_EQ(rayDownName(0, 0), "Rig");
    EXPECT_EQ(rayDownName(3, 0), "Arm");
    object("Arm").transform().setLocalPosition({-3, 0, 0});
    frames(1);
    EXPECT_EQ(rayDownName(3, 0), "");
    EXPECT_EQ(rayDownName(-3, 0), "Arm");
    object("Arm").transform().setLocalEulerAngles({0, 0, 90});
    object("Arm").transform().setLocalScale({1, 4, 1});  // turned on its side: 4 m along x
    frames(1);
    // The arm is centred at x = -3 and now reaches from -5 to -1. With either the turn or the
    // scale missing it would end at -3.5, so a hit at -4.8 needs both to have reached the shape.
    EXPECT_EQ(rayDownName(-4.8f, 0), "Arm");
}

TEST_F(CompoundShape, HiddenDisabledOrTriggerOnlyChildLeavesTheShape) {
    struct Case { const char* name; std::function<void(GameObject&)> off, on; };
    const Case cases[] = {
        {"hidden", [](GameObject& o) { o.hide(); }, [](GameObject& o) { o.show(); }},
        {"disabled", [](GameObject& o) { o.getComponent<BoxCollider>()->disable(); },
         [](GameObject& o) { o.getComponent<BoxCollider>()->enable(); }},
        {"trigger-only", [](GameObject& o) { o.getComponent<BoxCollider>()->setTrigger(true); },
         [](GameObject& o) { o.getComponent<BoxCollider>()->setTrigger(false); }},
    };
    // The cases share one scene, so each must put the arm back before the next begins; the last
    // check in the loop confirms it.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.off(object("Arm"));
        frames(1);
        EXPECT_EQ(rayDownName(3, 0), "");
        // The rig's own box must survive when the shape loses its child.
        EXPECT_EQ(rayDownName(0, 0), "Rig");
        c.on(object("Arm"));
        frames(1);
        EXPECT_EQ(rayDownName(3, 0), "Arm");
    }
}

TEST_F(CompoundShape, AMovedChildCarriesWhatRestsOnIt) {
    // A ball resting on the arm rises with it.
    auto* ball = Objects::create("Ball");
    // The arm's top is at y = 0.5 and the ball's radius is 0.5, so the ball starts at its resting
    // height and the first second only confirms that it stays there.
    ball->transform().setPosition({3, 1.0f, 0});
    ball->addComponent<RigidBody>();
    ball->addComponent<SphereCollider>();
    seconds(1);
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.05f);
    for (int i = 0; i < 60; ++i) {
        // The rise of 1 m is split into 60 small moves, each followed by a step, so that the arm
        // pushes the ball up. In a single jump it would land inside or beyond the ball.
        object("Arm").transform().translateLocal({0, 1.0f / 60, 0});
        frames(1);
    }
    EXPECT_NEAR(ball->transform().position().y, 2.0f, 0.1f);
}

TEST_F(PhysicsTest, CollisionEnterOncePerPairThenExitWhenTheOtherIsHidden) {
    loadObjects(std::string("[") + kGround + R"(,
      {"id": "box", "name": "Box", "position": [0, 2, 0],
       "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}, {"type": "ContactProbe", "label": "box"}]},
      {"id": "pad", "name": "Pad", "position": [0, 0.1, 0],
       "components": [{"type": "BoxCollider", "size": [1, 0.2, 1]}, {"type": "ContactProbe", "label": "pad"}]}])");
    // The pad's top is at y = 0.2, which keeps the box off the ground. That is why the ground's
    // enter can only come at the end, once the pad is gone and the box has dropped the remaining
    // 0.2 m.
    seconds(3);
    EXPECT_EQ(count("box:enter:Pad"), 1);
    EXPECT_EQ(count("pad:enter:Box"), 1);
    EXPECT_EQ(count("box:exit:Pad"), 0);
    EXPECT_GT(component<ContactProbe>("Box").stays, 100);
    object("Pad").hide();
    frames(2);
    EXPECT_EQ(count("box:exit:Pad"), 1);
    EXPECT_EQ(count("pad:exit:Box"), 0);  // a hidden object hears nothing
    seconds(1);
    EXPECT_EQ(count("box:enter:Ground"), 1);
}

TEST_F(PhysicsTest, ContactWithADisabledColliderEnds) {
    loadObjects(std::string("[") + kGround + R"(,
      {"id": "box", "name": "Box", "position": [0, 0.6, 0],
       "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}, {"type": "ContactProbe", "label": "box"}]}])");
    seconds(1);
    ASSERT_EQ(count("box:enter:Ground"), 1);
    // The box has not moved away: the exit must come from the collider being switched off, and
    // within one step.
    object("Ground").getComponent<MeshCollider>()->disable();
    frames(1);
    EXPECT_EQ(count("box:exit:Ground"), 1);
}

class Triggers : public PhysicsTest {
protected:
    void SetUp() override {
        // The derived SetUp replaces the base one, so it has to call it, or the journal would keep
        // the entries of the previous test.
        PhysicsTest::SetUp();
        // A body without gravity glides through a gate; its collider sits on a child.
        loadObjects(R"([
          {"id": "gate", "name": "Gate", "position": [0, 0, 10],
           "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 2]}, {"type": "ContactProbe", "label": "gate"}]},
          {"id": "sled", "name": "Sled", "components": [{"type": "RigidBody", "useGravity": false, "angularDrag": 0},
                                                        {"type": "ContactProbe", "label": "sled"}],
           "children": [{"id": "hull", "name": "Hull", "components": [{"type": "BoxCollider"}, {"type": "ContactProbe", "label": "hull"}]}]}])");
        frames(1);
    }
    // Starts from the origin each time, so a second call is a new passage through the gate. At 8
    // m/s for 3 s the sled covers 24 m, well past the gate, which spans z = 9 to 11.
    void glide() {
        auto& body = component<RigidBody>("Sled");
        body.teleport({0, 0, 0}, {});
        body.setVelocity({0, 0, 8});
        seconds(3);
    }
};

TEST_F(Triggers, EnterIsReportedOnceToBothSidesAndAgainAfterComingBack) {
    glide();
    EXPECT_EQ(count("gate:tenter:Hull"), 1);
    EXPECT_EQ(count("hull:tenter:Gate"), 1);
    EXPECT_EQ(count("sled:tenter:Gate"), 1);  // the body's object hears it too
    EXPECT_EQ(count("gate:texit:Hull"), 1);
    EXPECT_EQ(count("sled:texit:Gate"), 1);
    // The hull overlaps the gate while its centre goes from z = 8.5 to 11.5. Those 3 m take about
    // 0.375 s at 8 m/s, enough for several stays.
    EXPECT_GT(component<ContactProbe>("Gate").stays, 3);
    glide();
    EXPECT_EQ(count("gate:tenter:Hull"), 2);
    EXPECT_EQ(count("gate:texit:Hull"), 2);
}

TEST_F(Triggers, ATriggerNeverPushes) {
    glide();
    // Contact with a solid gate would slow the sled or turn it aside, so both the speed along z
    // and the sideways position are checked.
    EXPECT_NEAR(component<RigidBody>("Sled").velocity().z, 8.0f, 1e-3f);
    EXPECT_NEAR(object("Sled").transform().position().x, 0.0f, 1e-4f);
}

TEST_F(Triggers, HidingTheBodyInsideEndsTheContactWithExit) {
    auto& body = component<RigidBody>("Sled");
    // Placed at the gate's centre with no velocity and no gravity, the sled stays inside, so the
    // exit below can only be caused by hiding it.
    body.teleport({0, 0, 10}, {});
    frames(2);
    ASSERT_EQ(count("gate:tenter:Hull"), 1);
    // Hiding the parent takes the hull on its child out of the simulation too. Showing it again in
    // the same place counts as a new entry.
    object("Sled").hide();
    frames(1);
    EXPECT_EQ(count("gate:texit:Hull"), 1);
    object("Sled").show();
    frames(2);
    EXPECT_EQ(count("gate:tenter:Hull"), 2);
}

TEST_F(Triggers, AColliderOfABodySwitchedToTriggerOnlyReportsOverlapsAndPassesThrough) {
    // The wall has no body and covers z = 4.5 to 5.5, in front of the gate, so one glide meets a
    // solid collider first and a trigger afterwards.
    auto* wall = Objects::create("Wall");
    wall->transform().setPosition({0, 0, 5});
    wall->addComponent<BoxCollider>()->size = {4, 4, 1};
    wall->addComponent<ContactProbe>()->label = "wall";
    component<BoxCollider>("Hull").setTrigger(true);
    glide();
    EXPECT_NEAR(component<RigidBody>("Sled").velocity().z, 8.0f, 1e-3f);
    EXPECT_EQ(count("hull:tenter:Wall"), 1);
    EXPECT_EQ(count("wall:tenter:Hull"), 1);
    EXPECT_EQ(count("sled:tenter:Wall"), 1);
    EXPECT_EQ(count("hull:texit:Wall"), 1);
    EXPECT_EQ(count("gate:tenter:Hull"), 1);  // trigger meets trigger when one rides on a body
    // By now the sled is far beyond the wall, so the hull turns solid without overlapping it. The
    // next glide starts again from the origin and is stopped on the near side.
    component<BoxCollider>("Hull").setTrigger(false);
    glide();
    EXPECT_EQ(count("sled:enter:Wall"), 1);
    EXPECT_LT(object("Sled").transform().position().z, 5);
}

TEST_F(PhysicsTest, AKinematicBodyHoldsStillWhileOthersBounceOffIt) {
    loadObjects(R"([
      {"id": "table", "name": "Table", "position": [0, 1, 0],
       "components": [{"type": "RigidBody", "isKinematic": true, "mass": 5}, {"type": "BoxCollider", "size": [4, 0.5, 4]}]},
      {"id": "ball", "name": "Ball", "position": [0, 4, 0],
       "components": [{"type": "RigidBody", "mass": 50}, {"type": "SphereCollider"}, {"type": "ContactProbe", "label": "ball"}]}])");
    seconds(2);
    EXPECT_EQ(count("ball:enter:Table"), 1);
    // The table's top is at 1 + 0.25 and the ball's radius is 0.5, giving 1.75. The ball has ten
    // times the table's mass, yet the table must keep its exact position.
    EXPECT_NEAR(object("Ball").transform().position().y, 1.75f, 0.05f);
    EXPECT_EQ(object("Table").transform().position(), (Vec3{0, 1, 0}));
    // Moved by code, it carries the ball along.
    for (int i = 0; i < 60; ++i) {
        object("Table").transform().translateWorld({0, 1.0f / 60, 0});
        frames(1);
    }
    EXPECT_NEAR(object("Ball").transform().position().y, 2.75f, 0.1f);
}

TEST_F(PhysicsTest, FreezeAllConstraintsHoldAgainstAPushAndZeroReleases) {
    loadObjects(std::string("[") + kGround + R"(,
      {"id": "crate", "name": "Crate", "position": [0, 0.5, 0],
       "components": [{"type": "RigidBody", "mass": 10, "constraints": 126}, {"type": "BoxCollider"}]}])");
    auto& body = component<RigidBody>("Crate");
    auto push = [&] {
        for (int i = 0; i < 60; ++i) {
            // The force has an upward part as well, so the frozen crate must hold vertically and
            // not only along z.
            body.addForce({0, 200, 400});
            frames(1);
        }
    };
    push();
    EXPECT_NEAR(object("Crate").transform().position().z, 0.0f, 1e-4f);
    EXPECT_NEAR(object("Crate").transform().position().y, 0.5f, 1e-4f);
    body.setConstraints(kFreezeNone);
    push();
    // 400 N on 10 kg gives 40 m/s², roughly 20 m in one second, so 1 m is a generous lower bound.
    EXPECT_GT(object("Crate").transform().position().z, 1.0f);
    // Freezing a moving body stops it at once.
    body.setConstraints(kFreezeAll);
    // Read before any further step. At the speed gained from the push, ten more frames of motion
    // would carry the crate metres away, far beyond the tolerance.
    Vec3 at = object("Crate").transform().position();
    frames(10);
    EXPECT_LT(distance(object("Crate").transform().position(), at), 1e-4f);
}

TEST_F(PhysicsTest, SettingTheTransformOfADynamicBodyMovesTheBody) {
    loadObjects(std::string("[") + kGround + R"(,
      {"id": "box", "name": "Box", "position": [0, 0.5, 0], "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}]}])");
    frames(10);
    // A simulated body's pose shows up in its transform, so a body that missed this move would
    // pull the box back during the next frames. The rays below check that the collision shape
    // moved as well.
    object("Box").transform().setPosition({5, 0.5f, 5});
    frames(10);
    EXPECT_NEAR(object("Box").transform().position().x, 5.0f, 0.01f);
    EXPECT_EQ(rayDownName(5, 5), "Box");
    EXPECT_EQ(rayDownName(0, 0), "Ground");
}

struct RayCase {
    // Metres from the ray's start to the wall's near face, and the length of the ray.
    float ahead, reach;
    bool hits;
};

class RayCasts : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayCasts, FirstHitWithinReachSkippingTriggers) {
    // The wall's box is 1 m deep, so its centre goes half a metre beyond `ahead`. The fog covers z
    // = 1.5 to 2.5, nearer than every wall used, and would be the first hit if triggers counted.
    const RayCase& c = GetParam();
    // Its near face lies `ahead` metres in front of the ray; a trigger volume lies in between.
    loadObjects(R"([
      {"id": "fog", "name": "Fog", "position": [0, 0, 2], "components": [{"type": "BoxCollider", "isTrigger": true}]},
      {"id": "wall", "name": "pasted__polySurface1", "position": [0, 0, )" + std::to_string(c.ahead + 0.5f) +
                R"(], "components": [{"type": "BoxCollider"}]}])");
    RaycastHit hit;
    ASSERT_EQ(Physics::raycast({0, 0, 0}, {0, 0, 1}, c.reach, hit), c.hits);
    // After a miss there is no hit object to look at.
    if (!c.hits) return;
    EXPECT_EQ(hit.object->name(), "pasted__polySurface1");
    EXPECT_NEAR(hit.distance, c.ahead, 0.01f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

// A wall within reach, one well beyond it, and one that the ray misses by just 10 cm.
INSTANTIATE_TEST_SUITE_P(Reach, RayCasts,
                         ::testing::Values(RayCase{5, 6, true}, RayCase{7, 6, false}, RayCase{5, 4.9f, false}));

TEST_F(PhysicsTest, ARayHitsAPartOfACompoundAndNamesItsObject) {
    loadObjects(R"([
      {"id": "car", "name": "Car", "components": [{"type": "RigidBody", "isKinematic": true}],
       "children": [{"id": "roof", "name": "Roof", "position": [0, 2, 0], "components": [{"type": "BoxCollider"}]},
                    {"id": "nose", "name": "Nose", "position": [0, 0, 3], "components": [{"type": "BoxCollider"}]}]}])");
    // The car's object has no collider of its own, so the body's shape consists of its children's
    // boxes alone. A hit names the child, and the body is found through the collider.
    EXPECT_EQ(rayDownName(0, 0), "Roof");
    EXPECT_EQ(rayDownName(0, 3), "Nose");
    RaycastHit hit;
    ASSERT_TRUE(rayDown(0, 3, hit));
    EXPECT_EQ(hit.collider->attachedBody(), object("Car").getComponent<RigidBody>());
}

TEST_F(PhysicsTest, ABodyWithoutCollidersStillFallsButTouchesNothing) {
    loadObjects(std::string("[") + kGround + R"(,
      {"id": "ghost", "name": "Ghost", "position": [0, 2, 0], "components": [{"type": "RigidBody"}]}])");
    seconds(1);
    // Starting at y = 2, it has to pass the ground at y = 0 to get below -1.
    EXPECT_LT(object("Ghost").transform().position().y, -1.0f);
}

TEST_F(PhysicsTest, AnUnknownMeshIsReportedAndStandsInAsABox) {
    loadObjects(R"([{"id": "rock", "name": "Rock", "components": [{"type": "MeshCollider", "mesh": "boulder"}]}])");
    frames(1);
    EXPECT_TRUE(logged("MeshCollider on \"Rock\": unknown mesh \"boulder\"; a box of its size stands in"));
    EXPECT_EQ(rayDownName(0, 0), "Rock");
}

TEST_F(PhysicsTest, ARampLiftsWhatRollsUpIt) {
    loadObjects(std::string("[") + kGround + R"(,
      {"id": "ramp", "name": "Ramp", "position": [0, 1, 0], "components": [{"type": "MeshCollider", "mesh": "ramp", "size": [4, 2, 8]}]}])");
    RaycastHit hit;
    ASSERT_TRUE(rayDown(0, 3.9f, hit));
    EXPECT_EQ(hit.object->name(), "Ramp");
    EXPECT_NEAR(hit.point.y, 2.0f, 0.05f);
    ASSERT_TRUE(rayDown(0, 0, hit));
    // The ramp spans y = 0 to 2 and z = -4 to 4, so its height is 1 + z / 4: about 1.98 at z = 3.9
    // and 1 in the middle. A plain box of the same size would give 2 at both places, so this
    // second ray proves the slope.
    EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);
}

}  // namespace
}  // namespace straddle
