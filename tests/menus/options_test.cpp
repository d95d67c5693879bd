// The options dialog: what a fresh install shows, and how the button size and the steering side
// move the driving controls from the scene's own layout and back.
#include <gtest/gtest.h>

#include "menus/GameOptions.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "state/keys.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

// Drives a GameOptions dialog through its public methods and reads back the texts it writes and
// the rectangles it rearranges. The tests call the fixture's open() first, which loads one scene
// of labels, controls and dialog, and then look components up by name. Expected rectangles are
// worked out from the numbers in that scene, so the JSON and the expectations must change
// together. Settings are the state shared with the dialog: a test writes them before open() or
// reads them after a click.
class Options : public testing::RuntimeTest {
protected:
    // The steering pad is both sized and mirrored; the pedal only mirrored; the stand-up button
    // only sized. Their anchors span a box so that both corners show.
    void open() {
        // Steer's anchors and pivot lie off the centre line, so turning x into 1 - x gives a
        // different value for each; a pivot of 0.5 would hide a missing mirror.
        loadObjects(R"([
          {"id": "music", "name": "Music", "components": [{"type": "UIText"}]},
          {"id": "effects", "name": "Effects", "components": [{"type": "UIText"}]},
          {"id": "size", "name": "Size", "components": [{"type": "UIText"}]},
          {"id": "side", "name": "Side", "components": [{"type": "UIText"}]},
          {"id": "cam", "name": "CameraText", "components": [{"type": "UIText"}]},
          {"id": "steer", "name": "Steer", "components": [{"type": "UIRect", "anchorMin": [0.05, 0.1],
            "anchorMax": [0.3, 0.4], "pivot": [0.2, 0.5], "position": [50, 20], "size": [200, 100]}]},
          {"id": "pedal", "name": "Pedal", "components": [{"type": "UIRect", "anchorMin": [0.9, 0],
            "anchorMax": [1, 0.2], "pivot": [1, 0], "position": [-40, 10], "size": [120, 60]}]},
          {"id": "up", "name": "Up", "components": [{"type": "UIRect", "position": [10, -30], "size": [80, 80]}]},
          {"id": "options", "name": "Options", "components": [{"type": "GameOptions", "musicValue": "#music",
            "effectsValue": "#effects", "sizeValue": "#size", "sideValue": "#side", "cameraValue": "#cam",
            "sizedButtons": ["#steer", "#up"], "mirrored": ["#steer", "#pedal"]}]}])");
        // The saved-choices test reads labels and rectangles right after this frame, without
        // calling the dialog's own open(), so the layout must be applied by the end of it.
        frames(1);
    }
    GameOptions& options() { return component<GameOptions>("Options"); }
    std::string text(const char* name) { return component<UIText>(name).text; }
    UIRect& rect(const char* name) { return component<UIRect>(name); }
};

// The tolerance covers rounding such as 1 - 0.3f against 0.7f. From 128 up to 256, neighbouring
// floats lie more than 1e-5 apart, so sizes like 160 must match exactly.
void expectVec(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5) << what;
}

TEST_F(Options, AFreshInstallShowsEveryDefaultAndKeepsTheScenesLayout) {
    // Nothing is saved beforehand, so these are the dialog's fallback values; a setting left over
    // from another test would fail here.
    open();
    options().open();
    EXPECT_EQ(text("Music"), "100%");
    EXPECT_EQ(text("Effects"), "100%");
    EXPECT_EQ(text("Size"), "MEDIUM");
    EXPECT_EQ(text("Side"), "LEFT");
    EXPECT_EQ(text("CameraText"), "NEAR");
    expectVec(rect("Steer").size, {200, 100}, "steer size");
    expectVec(rect("Steer").anchorMax, {0.3f, 0.4f}, "steer far anchor");
}

TEST_F(Options, EachButtonSizeScalesTheSizedControlsFromTheScenesLayout) {
    struct Case { int clicks; const char* name; float factor; };
    open();
    // medium -> large -> small -> medium: each step starts from the scene's layout, not the last step
    for (Case c : {Case{1, "LARGE", 1.25f}, Case{1, "SMALL", 0.8f}, Case{1, "MEDIUM", 1.0f}}) {
        SCOPED_TRACE(c.name);
        // The clicks carry on from the case before, so the table's order matters. Up's width goes
        // 80, 100, 64, 80; scaling the last result instead would give 100 * 0.8 = 80 for small.
        for (int i = 0; i < c.clicks; ++i) options().cycleButtonSize();
        EXPECT_EQ(text("Size"), c.name);
        expectVec(rect("Up").size, {80 * c.factor, 80 * c.factor}, "up size");
        expectVec(rect("Up").position, {10 * c.factor, -30 * c.factor}, "up position");
        expectVec(rect("Steer").size, {200 * c.factor, 100 * c.factor}, "steer size");
        expectVec(rect("Pedal").size, {120, 60}, "the pedal is not sized");
    }
}

TEST_F(Options, SteeringOnTheRightMirrorsBothAnchorsThePivotAndThePositionAndBackAgain) {
    open();
    options().toggleSteeringSide();
    EXPECT_EQ(text("Side"), "RIGHT");
    EXPECT_EQ(Settings::getInt(keys::kSteeringSide, 0), 1);
    // Each corner is mirrored in place and the two are not swapped: 0.05 becomes 0.95 and 0.3
    // becomes 0.7, so the near anchor ends up with the larger x. The y values stay.
    expectVec(rect("Steer").anchorMin, {0.95f, 0.1f}, "steer near anchor");
    expectVec(rect("Steer").anchorMax, {0.7f, 0.4f}, "steer far anchor");
    expectVec(rect("Steer").pivot, {0.8f, 0.5f}, "steer pivot");
    expectVec(rect("Steer").position, {-50, 20}, "steer position");
    expectVec(rect("Pedal").anchorMin, {0.1f, 0}, "pedal near anchor");
    expectVec(rect("Pedal").anchorMax, {0, 0.2f}, "pedal far anchor");
    expectVec(rect("Pedal").position, {40, 10}, "pedal position");

    options().cycleButtonSize();  // large, on the right: scaled, then mirrored
    // Position is in units of length, so it takes both steps: 50 * 1.25 = 62.5, then -62.5.
    // Anchors are fractions of the parent and take the mirror alone.
    expectVec(rect("Steer").position, {-50 * 1.25f, 20 * 1.25f}, "large steer position");
    expectVec(rect("Steer").anchorMax, {0.7f, 0.4f}, "large steer far anchor");

    options().toggleSteeringSide();
    EXPECT_EQ(text("Side"), "LEFT");
    expectVec(rect("Steer").anchorMin, {0.05f, 0.1f}, "steer near anchor back");
    expectVec(rect("Steer").anchorMax, {0.3f, 0.4f}, "steer far anchor back");
    expectVec(rect("Steer").pivot, {0.2f, 0.5f}, "steer pivot back");
    // Going back to the left undoes the mirror but not the size: the position is 62.5, not the
    // scene's 50.
    expectVec(rect("Steer").position, {50 * 1.25f, 20 * 1.25f}, "steer position back");
    expectVec(rect("Pedal").position, {-40, 10}, "pedal position back");
}

TEST_F(Options, TheSavedChoicesApplyWhenAScreenOpens) {
    // Both keys must be written before open(), since the dialog takes them up as the scene starts.
    // Here 1 means right and 0 means small, so Steer's size is 200 * 0.8 by 100 * 0.8.
    Settings::setInt(keys::kSteeringSide, 1);
    Settings::setInt(keys::kButtonSize, 0);
    open();
    EXPECT_EQ(text("Size"), "SMALL");
    expectVec(rect("Steer").size, {160, 80}, "small steer size");
    expectVec(rect("Steer").anchorMax, {0.7f, 0.4f}, "steer far anchor");
}

}  // namespace
}  // namespace straddle
