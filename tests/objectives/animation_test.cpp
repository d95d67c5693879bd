// The animator and the position tween: keyframe interpolation, once and loop, game time.
#include "platform/animation.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

using testing::RuntimeTest;

class Animation : public RuntimeTest {
protected:
    // The scene's position and turn differ from the first key of every clip used here, so a test
    // can tell whether the animator has written to the object. The fields are spliced in after
    // "enabled", so they must be empty or begin with a comma.
    Animator& animator(const std::string& fields) {
        loadObjects(R"([{"id": "o", "name": "Thing", "position": [7, 7, 7], "rotation": [0, 10, 0],
            "components": [{"type": "Animator", "enabled": false)" + fields + "}]}]");
        return component<Animator>("Thing");
    }
    PositionTween& tween(const std::string& fields) {
        loadObjects(R"([{"id": "o", "name": "Thing", "components": [{"type": "PositionTween", "enabled": false)" +
                    fields + "}]}]");
        return component<PositionTween>("Thing");
    }
    Vec3 position() { return object("Thing").transform().localPosition(); }
    Vec3 euler() { return object("Thing").transform().localEulerAngles(); }
};

// The segments differ in length and axis: y rises by 2 during the first second, then z rises by 10
// over the next two. Mixing up segments or using the wrong span therefore gives a visibly wrong
// position.
const char* kRamp = R"(, "keys": [
    {"time": 0, "position": [0, 0, 0], "rotation": [0, 0, 0]},
    {"time": 1, "position": [0, 2, 0], "rotation": [20, 0, 0]},
    {"time": 3, "position": [0, 2, 10], "rotation": [20, 0, 0]}])";

TEST_F(Animation, KeyframesInterpolateLinearlyAndHoldOutsideTheClip) {
    Animator& a = animator(kRamp);
    struct Case { float t; Vec3 position; float pitch; };
    // At 2 s the second segment is (2 - 1) / (3 - 1) = 0.5 done, so z is 5. Times -1 and 9 lie
    // outside the clip and hold the first and last key.
    for (const Case& c : {Case{-1, {0, 0, 0}, 0}, Case{0, {0, 0, 0}, 0}, Case{0.5f, {0, 1, 0}, 10},
                          Case{1, {0, 2, 0}, 20}, Case{2, {0, 2, 5}, 20}, Case{3, {0, 2, 10}, 20},
                          Case{9, {0, 2, 10}, 20}}) {
        Vec3 p = a.positionAt(c.t);
        EXPECT_NEAR(p.y, c.position.y, 1e-5) << c.t;
        EXPECT_NEAR(p.z, c.position.z, 1e-5) << c.t;
        EXPECT_NEAR(a.rotationAt(c.t).x, c.pitch, 1e-4) << c.t;
    }
    EXPECT_FLOAT_EQ(a.length(), 3);
}

TEST_F(Animation, PlaysOnGameTimeOnceEnabledAndStopsAtTheEnd) {
    Animator& a = animator(kRamp);
    frames(10);
    EXPECT_EQ(position(), (Vec3{7, 7, 7}));  // disabled: the scene's placement holds
    a.enable();
    EXPECT_EQ(position(), (Vec3{0, 0, 0}));  // enabling starts from the beginning
    frames(30);
    EXPECT_NEAR(position().y, 1, 1e-4);
    EXPECT_NEAR(euler().x, 10, 1e-3);
    // 30 + 150 frames make 3 s, exactly the clip's length.
    frames(150);
    EXPECT_TRUE(a.finished());
    EXPECT_NEAR(position().z, 10, 1e-4);
    frames(60);
    EXPECT_NEAR(position().z, 10, 1e-4);
    // Enabling again rewinds: it clears the finished state and writes the first key at once,
    // before another frame runs.
    a.disable();
    a.enable();
    EXPECT_FALSE(a.finished());
    EXPECT_EQ(position(), (Vec3{0, 0, 0}));
}

TEST_F(Animation, ALoopingClipStartsOver) {
    Animator& a = animator(std::string(kRamp) + R"(, "loop": true)");
    a.enable();
    frames(180 + 30);  // one full clip and half a second
    EXPECT_FALSE(a.finished());
    // The time is kept wrapped, not summed: 210 frames are 3.5 s, less the 3 s clip leaves 0.5.
    EXPECT_NEAR(a.time, 0.5f, 1e-3);
    EXPECT_NEAR(position().y, 1, 1e-3);
}

TEST_F(Animation, TimeScaleZeroHoldsTheClipWhereItIs) {
    Animator& a = animator(kRamp);
    a.enable();
    frames(30);
    rt_.setTimeScale(0);
    frames(100);
    EXPECT_NEAR(a.time, 0.5f, 1e-4);
    EXPECT_NEAR(position().y, 1, 1e-4);
    // The clip resumes from 0.5 s, so 30 more frames bring it to the key at 1 s, where y is 2.
    rt_.setTimeScale(1);
    frames(30);
    EXPECT_NEAR(position().y, 2, 1e-4);
}

TEST_F(Animation, APartNoKeyCarriesIsLeftAlone) {
    Animator& a = animator(R"(, "keys": [{"time": 0, "position": [0, 0, 0]}, {"time": 1, "position": [0, 0, 4]}])");
    a.enable();
    frames(30);
    EXPECT_NEAR(position().z, 2, 1e-4);
    EXPECT_NEAR(euler().y, 10, 1e-3);  // the scene's turn stays
}

TEST_F(Animation, WithoutKeysNothingMoves) {
    // With no keys there is no first pose to write on enabling and no end to reach, so the clip
    // does not count as finished.
    Animator& a = animator("");
    a.enable();
    frames(10);
    EXPECT_EQ(position(), (Vec3{7, 7, 7}));
    EXPECT_FALSE(a.finished());
}

// ---- position tween ----

TEST_F(Animation, ATweenWaitsItsDelayThenMovesFromTo) {
    PositionTween& t = tween(R"(, "from": [0, 0, 0], "to": [0, 0, 10], "duration": 2, "delay": 1)");
    // Enabling places the object at "from" immediately, even though the delay has yet to pass.
    // Movement covers seconds 1 to 3, so 120 frames give z 5 and 180 frames give 10.
    t.enable();
    EXPECT_EQ(position(), (Vec3{0, 0, 0}));
    frames(60);
    EXPECT_NEAR(position().z, 0, 1e-4);
    frames(60);
    EXPECT_NEAR(position().z, 5, 1e-3);
    frames(60);
    EXPECT_NEAR(position().z, 10, 1e-4);
    EXPECT_TRUE(t.finished());
    frames(60);
    EXPECT_NEAR(position().z, 10, 1e-4);
}

TEST_F(Animation, TweenModesSampled) {
    struct Case { const char* fields; float at; float z; };
    // A plain loop wraps at 1 s, so 3.0 is back at the start rather than at the end. Ping-pong
    // takes 2 s there and back: without a loop it rests at the start after that, and with one 3.5
    // becomes 1.5, halfway back. A zero duration goes straight to "to".
    for (const Case& c : {
             Case{R"(, "loop": true)", 2.5f, 5}, Case{R"(, "loop": true)", 3.0f, 0},
             Case{R"(, "pingPong": true)", 1.5f, 5}, Case{R"(, "pingPong": true)", 5.0f, 0},
             Case{R"(, "pingPong": true, "loop": true)", 3.5f, 5},
             Case{R"(, "pingPong": true, "loop": true)", 2.2f, 2},
             Case{R"(, "duration": 0)", 0.1f, 10}}) {
        // The case's fields follow the defaults, so "duration": 0 repeats a key. The expected 10
        // needs the later value to win; a duration of 1 would give 1.
        PositionTween& t = tween(std::string(R"(, "from": [0, 0, 0], "to": [0, 0, 10], "duration": 1)") + c.fields);
        EXPECT_NEAR(t.positionAt(c.at).z, c.z, 1e-4) << c.fields << " at " << c.at;
    }
}

TEST_F(Animation, ALoopingTweenNeverFinishesAndTimeScaleZeroHoldsIt) {
    PositionTween& t = tween(R"(, "from": [0, 0, 0], "to": [0, 0, 10], "duration": 1, "loop": true, "pingPong": true)");
    t.enable();
    frames(90);
    EXPECT_NEAR(position().z, 5, 1e-3);  // on the way back
    // Had the tween kept running, 90 more frames would bring it to 3 s, the far end at z 10, so
    // staying at 5 shows the hold.
    rt_.setTimeScale(0);
    frames(90);
    EXPECT_NEAR(position().z, 5, 1e-3);
    EXPECT_FALSE(t.finished());
}

}  // namespace
}  // namespace straddle
