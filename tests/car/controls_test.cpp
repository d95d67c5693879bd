// The pedal and steering controls and the touch input adapter.
#include <gtest/gtest.h>

#include <string>

#include "car/Controlshorizontal.h"
#include "car/Controlsvertical.h"
#include "car/Vechiclemmobileinputs.h"
#include "car_fixture.h"
#include "platform/vehicle.h"

namespace straddle {
namespace {

using testing::CarTest;

/// Ten frames of +0.1 in single precision.
float tenSteps(float step) {
    // Adds step by step so that it rounds just as the control's ramp does. Ten additions of 0.1f
    // end at 1.0000001f, whereas 10 * 0.1f would give exactly 1.
    float v = 0;
    for (int i = 0; i < 10; ++i) v += step;
    return v;
}

// Runs every test below for both control classes, which share their behaviour but not their static
// value. Because the base depends on the template argument, the tests have to reach its members
// through this->.
template <class C> class Control : public CarTest {
protected:
    void SetUp() override {
        // The value is static and so survives from test to test; a new control must clear it
        // itself.
        C::SteeringEular = 0.7f;  // left over from an earlier scene
        rt_.input().setScreenSize(1280, 720);
        // Halves as on the screen, measured from the top left: negative at the left, positive at
        // the right, both in the lower half of the screen.
        loadObjects(std::string(R"([{"id": "c", "name": "Control", "components": [{"type": ")") + C::kTypeName +
                    R"(", "LeftRect": [0, 420, 400, 300], "RightRect": [880, 420, 400, 300]}]}])");
        // The control's start-up runs in this frame, so a test's own frames count from a value of
        // 0.
        frames(1);
    }
    C& control() { return part<C>("c"); }
    float value() { return C::SteeringEular; }
    // Takes screen points measured from the top left, the same way as LeftRect and RightRect.
    void touch(int id, Vec2 topLeft, bool down) { rt_.input().touchEvent(id, topLeft, down); }
};

using Both = ::testing::Types<Controlsvertical, Controlshorizontal>;
TYPED_TEST_SUITE(Control, Both);

TYPED_TEST(Control, StartsAtZeroWhateverTheClassValueWas) { EXPECT_EQ(this->value(), 0); }

TYPED_TEST(Control, TenFramesOfThePositiveHalfGiveJustAboveOneAndItStaysThere) {
    this->control().OnBtnRightPress();
    this->frames(9);
    EXPECT_LT(this->value(), 1);
    this->frames(1);
    // The limit is tested before a step is added. Nine steps are still below 1, so a tenth is
    // taken and lands at 1.0000001; after that no step follows. The value is not clamped to 1.
    EXPECT_EQ(this->value(), 1.0000001f);
    EXPECT_EQ(this->value(), tenSteps(0.1f));
    this->frames(30);
    EXPECT_EQ(this->value(), 1.0000001f);
    EXPECT_EQ(this->control().Steeringtemp, 1.0000001f);
}

TYPED_TEST(Control, TheNegativeHalfRampsDownBelowMinusOne) {
    this->control().OnBtnLeftPress();
    this->frames(40);
    // The ramp has the same overshoot downwards: it ends just below -1 and stays there for the
    // remaining 30 frames.
    EXPECT_EQ(this->value(), tenSteps(-0.1f));
    EXPECT_LT(this->value(), -1);
}

TYPED_TEST(Control, ReleasingEitherHalfZeroesTheValueAtOnce) {
    this->control().OnBtnRightPress();
    this->frames(5);
    this->control().OnBtnRightRelease();
    // No frame runs in between, so the release handler itself has to zero both the static value
    // and Steeringtemp.
    EXPECT_EQ(this->value(), 0);
    EXPECT_EQ(this->control().Steeringtemp, 0);
    this->frames(3);
    EXPECT_EQ(this->value(), 0);
    this->control().OnBtnLeftPress();
    this->frames(3);
    this->control().OnBtnLeftRelease();
    EXPECT_EQ(this->value(), 0);
}

TYPED_TEST(Control, TouchesAreMeasuredFromTheTopLeftAndLiftingInsideZeroes) {
    // RightRect spans x 880 to 1280 and y 420 to 720, so (1000, 600) lies inside it.
    this->touch(0, {1000, 600}, true);  // inside the positive half
    this->frames(10);
    EXPECT_EQ(this->value(), 1.0000001f);
    this->touch(0, {1000, 600}, false);
    this->frames(1);
    EXPECT_EQ(this->value(), 0);
    // The same point mirrored into the upper half is outside both halves.
    this->touch(1, {1000, 120}, true);
    this->frames(5);
    EXPECT_EQ(this->value(), 0);
}

TYPED_TEST(Control, ATouchThatEndsOutsideBothHalvesLeavesTheValueRampedUp) {
    this->touch(0, {1000, 600}, true);
    this->frames(10);
    // (640, 100) lies between the halves and above them, so the lift that follows belongs to
    // neither.
    this->rt_.input().touchMove(0, {640, 100});
    this->frames(1);
    this->touch(0, {640, 100}, false);
    this->frames(3);
    // Only a lift inside a half counts as a release; without one the ramp goes on and stops at its
    // usual limit.
    EXPECT_EQ(this->value(), 1.0000001f);
    // The flag names run against the screen sides: left is set while the positive half, on the
    // right, is held, and right while the negative one is.
    EXPECT_TRUE(this->control().left);
}

TYPED_TEST(Control, TouchingTheNegativeHalfWhileThePositiveIsHeldRampsDownFromTheCurrentValue) {
    this->touch(0, {1000, 600}, true);
    this->frames(5);
    float held = this->value();
    this->touch(1, {200, 600}, true);
    this->frames(3);
    // The later touch wins and the ramp does not restart at zero: five steps up give 0.5, three
    // steps down leave about 0.2.
    EXPECT_NEAR(this->value(), held - 0.3f, 1e-5f);
    EXPECT_FALSE(this->control().left);
    EXPECT_TRUE(this->control().right);
}

TYPED_TEST(Control, TheArrowKeysActLikeTheHalves) {
    this->rt_.input().keyEvent(Key::Right, true);
    this->frames(1);  // the keys are read after the frame's ramp
    EXPECT_EQ(this->value(), 0);
    this->frames(10);
    EXPECT_EQ(this->value(), 1.0000001f);
    this->rt_.input().keyEvent(Key::Right, false);
    this->frames(1);
    EXPECT_EQ(this->value(), 0);
    this->rt_.input().keyEvent(Key::Left, true);
    // The first frame only notes the key, so four frames make three steps of -0.1.
    this->frames(4);
    EXPECT_NEAR(this->value(), -0.3f, 1e-5f);
    this->rt_.input().keyEvent(Key::Left, false);
    this->frames(1);
    EXPECT_EQ(this->value(), 0);
}

TYPED_TEST(Control, EitherOfTwoKeysActsLikeAHalfAndTheOneStillHeldKeepsControl) {
    auto& c = this->control();
    c.alternatePositiveKey = Key::D;
    c.alternateNegativeKey = Key::A;
    this->rt_.input().keyEvent(Key::D, true);
    // Three steps again, as the key is first seen after the ramp of the first of these frames.
    this->frames(4);
    EXPECT_NEAR(this->value(), 0.3f, 1e-5f);
    // the arrow of the same half as well, then the letter lets go: still held
    this->rt_.input().keyEvent(Key::Right, true);
    this->frames(1);
    this->rt_.input().keyEvent(Key::D, false);
    this->frames(1);
    // The ramp went on through both frames. Had letting go of D released the half, the value would
    // be 0.
    EXPECT_GT(this->value(), 0.3f);
    EXPECT_TRUE(c.left);
    // the other half pressed over it, then let go: the half still held takes over again
    this->rt_.input().keyEvent(Key::A, true);
    this->frames(3);
    // The half pressed last takes control although the arrow of the other one is still down.
    EXPECT_TRUE(c.right);
    this->rt_.input().keyEvent(Key::A, false);
    this->frames(1);
    // Letting go of A hands control back to the half still held; the value is zeroed only when
    // neither has a key down.
    EXPECT_TRUE(c.left);
    EXPECT_FALSE(c.right);
    this->rt_.input().keyEvent(Key::Right, false);
    this->frames(1);
    EXPECT_EQ(this->value(), 0);
}

TYPED_TEST(Control, ControllerButtonsActLikeTheHalves) {
    this->control().negativePadButton = PadButton::DpadLeft;
    this->rt_.input().padButtonEvent(PadButton::DpadLeft, true);
    // Buttons are read after the ramp as well, so this is three steps.
    this->frames(4);
    EXPECT_NEAR(this->value(), -0.3f, 1e-5f);
    this->rt_.input().padButtonEvent(PadButton::DpadLeft, false);
    this->frames(1);
    EXPECT_EQ(this->value(), 0);
}

TYPED_TEST(Control, AStickOrTriggersSetTheValueAtOnceAndRestingDropsItToZero) {
    auto& c = this->control();
    c.positiveAxis = PadAxis::TriggerRight;
    c.negativeAxis = PadAxis::TriggerLeft;
    this->rt_.input().padAxisEvent(PadAxis::TriggerRight, 0.6f);
    this->frames(1);
    // An axis skips the ramp: its deflection becomes the value within one frame.
    EXPECT_NEAR(this->value(), 0.6f, 1e-6f);
    this->rt_.input().padAxisEvent(PadAxis::TriggerLeft, 1.0f);
    this->frames(1);
    // The negative axis is subtracted from the positive one: 0.6 - 1.0 = -0.4.
    EXPECT_NEAR(this->value(), -0.4f, 1e-6f);
    this->rt_.input().padAxisEvent(PadAxis::TriggerRight, 0);
    this->rt_.input().padAxisEvent(PadAxis::TriggerLeft, 0);
    this->frames(1);
    // An axis coming back to rest acts as a release and clears the value, so the last deflection
    // does not linger.
    EXPECT_EQ(this->value(), 0);
    EXPECT_EQ(c.Steeringtemp, 0);
    // a stick alone gives both directions
    c.positiveAxis = PadAxis::LeftX;
    // With no negative axis nothing is subtracted, and the stick's own sign gives the direction.
    c.negativeAxis = PadAxis::None;
    this->rt_.input().padAxisEvent(PadAxis::LeftX, -0.8f);
    this->frames(1);
    EXPECT_NEAR(this->value(), -0.8f, 1e-6f);
}

TEST(Controls, EachControlHasItsOwnClassValue) {
    Controlsvertical::SteeringEular = 0.5f;
    Controlshorizontal::SteeringEular = -0.25f;
    EXPECT_EQ(Controlsvertical::SteeringEular, 0.5f);
    EXPECT_EQ(Controlshorizontal::SteeringEular, -0.25f);
}

// ---- the touch input adapter ----

struct PedalCase {
    // One row: the pedal from -1 to 1 and the car's speed, positive when rolling forward, then the
    // throttle and brake expected from them.
    float pedal, speed, throttle, brake;
};

TEST(TouchAdapter, ThrottleAndBrakeFromThePedalAndTheCarsSpeed) {
    // The rows sit on and around the limits. A pedal below -0.1 always goes to the throttle. When
    // rolling forward, a pedal of 0.05 still drives, but at standstill it counts as rest. A pedal
    // above 0.1 pulls away down to a speed of -0.1; at -0.2 the same pedal brakes instead, so 0.3
    // gives throttle 0 and brake 0.3.
    const PedalCase cases[] = {
        {-0.5f, 0, -0.5f, 0},    // reverse from standing
        {-0.5f, 5, -0.5f, 0},    // reverse pedal wins even when rolling forward
        {0.5f, 5, 0.5f, 0},      // rolling forward
        {0.05f, 3, 0.05f, 0},    // rolling forward: a light pedal still counts
        {0.05f, 0, 0, 0},        // pedal at rest, car still
        {-0.1f, 0, 0, 0},        // -0.1 is not reverse yet
        {0.1f, -2, 0, 0},        // 0.1 is still "at rest" while rolling back
        {0.5f, 0, 0.5f, 0},      // pulling away
        {0.5f, -0.1f, 0.5f, 0},  // rolling back at 0.1 m/s counts as still
        {1, -2, 0, 1},           // forward pedal while rolling back faster: brake
        {0.3f, -0.2f, 0, 0.3f},
    };
    for (const PedalCase& c : cases) {
        auto out = Vechiclemmobileinputs::forwardAndReverse(c.pedal, c.speed);
        // Exact comparison is right here: the pedal value is passed on unchanged to one output,
        // and the other is 0.
        EXPECT_EQ(out.throttle, c.throttle) << "pedal " << c.pedal << " speed " << c.speed;
        EXPECT_EQ(out.brake, c.brake) << "pedal " << c.pedal << " speed " << c.speed;
    }
}

class Adapter : public CarTest {
protected:
    // The extra fields follow the component's type in the JSON, so they must start with a comma.
    // The body is kinematic so that the car stays put without any ground.
    void load(const std::string& fields = "") {
        loadObjects(R"([{"id": "car", "name": "Car", "components": [
            {"type": "RigidBody", "isKinematic": true}, {"type": "VehicleController"},
            {"type": "Vechiclemmobileinputs")" + fields + "}]}]");
        frames(1);
    }
    VehicleController& car() { return part<VehicleController>("car"); }
    Vechiclemmobileinputs& adapter() { return part<Vechiclemmobileinputs>("car"); }
};

TEST_F(Adapter, TakesItsOwnCarAndPassesSteeringUnclampedAndHandbrakeClamped) {
    load();
    // The scene names no target, so the adapter takes the VehicleController on its own object.
    EXPECT_EQ(adapter().target, &car());
    // Just over 1, as a full ramp leaves it. The scene has no control that would overwrite these
    // static values, so they last through the frame.
    Controlshorizontal::SteeringEular = 1.0000001f;
    Controlsvertical::SteeringEular = 0.6f;
    rt_.input().setAxis("Jump", 1.5f);
    frames(1);
    EXPECT_EQ(car().steerInput, 1.0000001f);
    EXPECT_EQ(car().throttleInput, 0.6f);
    EXPECT_EQ(car().brakeInput, 0);
    // Unlike the steering, the axis value of 1.5 is cut to 1.
    EXPECT_EQ(car().handbrakeInput, 1);
}

TEST_F(Adapter, WithoutContinuousForwardAndReverseThePedalIsTheThrottle) {
    load(R"(, "continuousForwardAndReverse": false)");
    // With the forward-and-reverse rule on, 0.05 at standstill would count as rest and give no
    // throttle, so the outcome tells the two modes apart.
    Controlsvertical::SteeringEular = 0.05f;
    // Clears what an earlier test may have left in the static value.
    Controlshorizontal::SteeringEular = 0;
    frames(1);
    EXPECT_EQ(car().throttleInput, 0.05f);
    EXPECT_EQ(car().brakeInput, 0);
}

TEST_F(Adapter, TheResetKeyResetsAtTheNextPhysicsStep) {
    load();
    rt_.input().keyEvent(Key::Return, true);
    frames(1);  // physics steps come before the frame's update, where the key is read
    EXPECT_TRUE(adapter().m_doReset);
    // The reset is carried out in this frame's physics step, which also clears the request.
    frames(1);
    EXPECT_FALSE(adapter().m_doReset);
}

TEST_F(Adapter, WithTheResetKeyOffReturnDoesNothingUnlessTheDebugKeysAreOn) {
    load(R"(, "resetVehicleKey": "None")");
    rt_.input().keyEvent(Key::Return, true);
    frames(1);
    EXPECT_FALSE(adapter().m_doReset);
    // The key has to go up first so that the next event is a new press, this time with the debug
    // keys on.
    rt_.input().keyEvent(Key::Return, false);
    frames(1);
    rt_.setDebugKeys(true);
    rt_.input().keyEvent(Key::Return, true);
    frames(1);
    EXPECT_TRUE(adapter().m_doReset);
}

TEST_F(Adapter, WithoutATargetItDoesNothing) {
    loadObjects(R"([{"id": "m", "name": "Manager", "components": [{"type": "Vechiclemmobileinputs"}]}])");
    rt_.input().keyEvent(Key::Return, true);
    frames(2);
    // The object has no VehicleController to fall back on, so the target stays null, and the
    // Return key, on by default, must be ignored too.
    EXPECT_EQ(part<Vechiclemmobileinputs>("m").target, nullptr);
    EXPECT_FALSE(part<Vechiclemmobileinputs>("m").m_doReset);
}

}  // namespace
}  // namespace straddle
