// What the player is told during a stage: the hand-over note when the next car is up (and only
// then), and a strike's knock of the camera and its "same car" note.
#include <gtest/gtest.h>

#include "gameplay/HandOverNote.h"
#include "gameplay/StrikeFeedback.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "state/keys.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

// Drives the note only through the stored selected car: a test changes the setting, runs a frame
// and looks at the note's own active state. The fixture does not mark the note inactive, so the
// component has to hide it.
class HandOver : public testing::RuntimeTest {
protected:
    void open() {
        loadObjects(R"([
          {"id": "note", "name": "Note", "components": [{"type": "UIText"}]},
          {"id": "holder", "name": "Holder", "components": [{"type": "HandOverNote", "note": "#note",
            "noteText": "#note", "seconds": 2}]}])");
        frames(1);
    }
    bool noteShown() { return object("Note").activeSelf(); }
};

TEST_F(HandOver, ANextCarShowsTheNoteForItsTimeAndARestartOrAJumpShowsNone) {
    // Stored before the scene opens, so the component starts from car 1 and must not take it for a
    // change.
    Settings::setInt(keys::kSelectedPlayer, 1);  // a restart after the first car had parked
    open();
    frames(2);
    EXPECT_FALSE(noteShown()) << "the car already selected when the scene opens is no hand-over";
    Settings::setInt(keys::kSelectedPlayer, 2);
    frames(1);
    EXPECT_TRUE(noteShown());
    // The stored index counts from zero while the text counts from one: going from 1 to 2 means
    // the second car parked and the third is up.
    EXPECT_EQ(component<UIText>("Note").text, "Car 2 parked \xE2\x80\x94 now car 3");
    // The note has already had one frame, so this ends at about 1.92 s of its 2 s, and the next
    // wait takes it to about 2.12 s.
    seconds(1.9);
    EXPECT_TRUE(noteShown());
    seconds(0.2);
    EXPECT_FALSE(noteShown());
    // The order matters: the setting stands at 2 here, so the steps are 2 to 0 and then 0 to 2,
    // neither of them one car forward.
    for (int selected : {0, 2}) {  // back to the first car, a jump of two: no hand-over
        Settings::setInt(keys::kSelectedPlayer, selected);
        frames(1);
        EXPECT_FALSE(noteShown()) << selected;
    }
}

class Strike : public testing::RuntimeTest {
protected:
    void open() {
        loadObjects(R"([
          {"id": "target", "name": "Target"}, {"id": "spot", "name": "Spot", "position": [0, 3, -8]},
          {"id": "cam", "name": "Cam", "components": [{"type": "CameraController", "mode": "FixedPosition",
            "target": "#target", "fixedPositionTarget": "#spot"}]},
          {"id": "same", "name": "SameCar"},
          {"id": "fb", "name": "Feedback", "components": [{"type": "StrikeFeedback", "camera": "#cam",
            "sameCarNote": "#same", "shakeSeconds": 0.5, "shakeMetres": 0.1, "noteSeconds": 1.5}]}])");
        frames(1);
    }
    StrikeFeedback& feedback() { return component<StrikeFeedback>("Feedback"); }
    // The fixed camera rests at the spot's position, so its distance from there is the knock's
    // offset.
    float offPlace() { return distance(object("Cam").transform().position(), Vec3{0, 3, -8}); }
};

TEST_F(Strike, TheKnockLastsItsSecondsAndStaysWithinItsMetres) {
    open();
    feedback().struck();
    float widest = 0;
    for (int f = 0; f < 24; ++f) {  // 0.4 s of the 0.5 s
        frames(1);
        // Keeps the largest offset, since a single frame may happen to fall near the resting
        // place.
        widest = std::max(widest, offPlace());
    }
    EXPECT_GT(widest, 0.02f);
    // The distance combines the axes, so it may exceed the 0.1 m set for one; the limit is 0.133
    // m.
    EXPECT_LE(widest, 0.1f * 1.33f) << "each axis within the metres (the sideways one fully)";
    EXPECT_GT(offPlace(), 0.0f) << "still knocking at 0.4 s";
    // Takes the total to 0.55 s, past the 0.5 s knock, when the camera must be back in place.
    seconds(0.15);
    EXPECT_LT(offPlace(), 1e-4f);
}

TEST_F(Strike, TouchingTheCarStruckAMomentAgoIsTheSameKnockNotASameCarNote) {
    open();
    feedback().struck();
    feedback().sameCar();
    frames(1);
    EXPECT_FALSE(object("SameCar").activeSelf());
    EXPECT_FALSE(logged("same car: not counted"));
    // About 0.32 s after the strike the 0.5 s knock is still running, yet a touch now counts as a
    // new one: the ignored spell is shorter than the knock.
    seconds(0.3);
    feedback().sameCar();
    EXPECT_TRUE(object("SameCar").activeSelf());
    EXPECT_TRUE(logged("same car: not counted"));
    // Just past the note's 1.5 s.
    seconds(1.6);
    EXPECT_FALSE(object("SameCar").activeSelf());
}

}  // namespace
}  // namespace straddle
