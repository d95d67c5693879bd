// The controls card shows the page of the device in use and opens by itself over the first
// mission's dialog only; the desktop key legend fades out after its time and never shows on a
// touch screen.
#include <gtest/gtest.h>

#include "gameplay/ControlsCard.h"
#include "gameplay/KeyLegend.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "state/keys.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

// Checks the controls card and the key legend by what is visible after a number of frames. For the
// card, load stores the level number, builds the scene and runs one frame; the tests then show or
// hide the mission dialog and step again, since the card follows the dialog from frame to frame.
// The legend runs on a hold time and then a fade time. Both depend on the input's touch screen
// flag, which is set before the frame that should react to it.
class Card : public testing::RuntimeTest {
protected:
    void load(int level) {
        // Stored before the scene is built, so the card finds the level however early it looks; it
        // is compared with firstLevel, 0 here.
        Settings::setInt(keys::kLevelNumber, level);
        loadObjects(R"([
          {"id": "card", "name": "Card", "active": false, "children": [
            {"id": "desk", "name": "Desktop", "active": false}, {"id": "touch", "name": "Touch", "active": false}]},
          {"id": "mission", "name": "Mission", "active": false},
          {"id": "holder", "name": "Holder", "components": [{"type": "ControlsCard", "card": "#card",
            "desktopPage": "#desk", "touchPage": "#touch", "missionDialog": "#mission", "firstLevel": 0}]}])");
        frames(1);
    }
    // Asks for visibility through the parents, so a page that is active inside a hidden card does
    // not count as shown.
    bool shown(const char* name) { return object(name).activeInHierarchy(); }
};

TEST_F(Card, OpensOverTheFirstMissionsDialogAndGoesWhenTheMissionStarts) {
    load(0);
    EXPECT_FALSE(shown("Card"));
    object("Mission").show();
    frames(1);
    EXPECT_TRUE(shown("Card"));
    EXPECT_TRUE(shown("Desktop"));
    EXPECT_FALSE(shown("Touch"));
    // A card that opened by itself closes together with the dialog.
    object("Mission").hide();  // START
    frames(1);
    EXPECT_FALSE(shown("Card"));
}

TEST_F(Card, StaysClosedOnOtherLevelsAndShowsTheThumbsOnATouchScreen) {
    load(3);
    object("Mission").show();
    // A second frame gives a late opening the chance to show up.
    frames(2);
    EXPECT_FALSE(shown("Card"));
    rt_.input().setTouchScreen(true);
    // On level 3 nothing opens the card by itself, so Open is the only cause of what follows.
    component<ControlsCard>("Holder").Open();
    frames(1);
    EXPECT_TRUE(shown("Touch"));
    EXPECT_FALSE(shown("Desktop"));
    // opened from the pause dialog it stays while the mission dialog is away
    object("Mission").hide();
    frames(2);
    EXPECT_TRUE(shown("Card"));
    component<ControlsCard>("Holder").Close();
    // No frame runs in between: Close takes effect at once.
    EXPECT_FALSE(shown("Card"));
}

// The legend has a half-transparent background image and a child text, so the tests can see that
// the fade reaches both.
class Legend : public testing::RuntimeTest {
protected:
    void SetUp() override {
        loadObjects(R"([{"id": "ui", "name": "UI", "components": [{"type": "Canvas"}], "children": [
          {"id": "legend", "name": "Legend", "components": [{"type": "UIRect"},
            {"type": "UIImage", "color": [0, 0, 0, 0.6]}, {"type": "KeyLegend", "holdSeconds": 10, "fadeSeconds": 1}],
           "children": [{"id": "line", "name": "Line", "components": [{"type": "UIRect"},
             {"type": "UIText", "text": "Up/W gas", "color": [1, 1, 1, 1]}]}]}]}])");
    }
};

TEST_F(Legend, StaysTenSecondsFadesOverOneAndIsGone) {
    frames(9 * 60);
    EXPECT_TRUE(object("Legend").activeSelf());
    EXPECT_FLOAT_EQ(component<UIText>("Line").color.a, 1.0f);
    // 540 + 91 = 631 frames are about 10.52 s, half a second into the one-second fade.
    frames(90 + 1);  // 10.5 s
    EXPECT_NEAR(component<UIText>("Line").color.a, 0.5f, 0.03f);
    // The fade scales the image's own alpha of 0.6, so half-way it is 0.3 and not 0.5.
    EXPECT_NEAR(component<UIImage>("Legend").color.a, 0.3f, 0.02f);
    // 671 frames are about 11.2 s, past the 10 + 1 seconds of hold and fade.
    frames(40);
    EXPECT_FALSE(object("Legend").activeSelf());
}

TEST_F(Legend, FadesOnceThePlayerHasDrivenThreeSeconds) {
    frames(60);  // a second standing still counts for nothing
    rt_.input().keyEvent(Key::Up, true);
    frames(2 * 60);
    rt_.input().keyEvent(Key::Up, false);
    frames(60);  // standing still again keeps the two seconds driven...
    EXPECT_TRUE(object("Legend").activeSelf());
    rt_.input().keyEvent(Key::Left, true);
    frames(60 + 30);  // ...and steering counts too: 3 s driven at 5 s, half faded at 5.5 s
    EXPECT_NEAR(component<UIText>("Line").color.a, 0.5f, 0.03f);
    rt_.input().keyEvent(Key::Left, false);
    frames(40);
    EXPECT_FALSE(object("Legend").activeSelf());
}

TEST_F(Legend, NeverShowsOnATouchScreen) {
    rt_.input().setTouchScreen(true);
    // One frame is enough: the legend goes at once, without waiting for its hold time.
    frames(1);
    EXPECT_FALSE(object("Legend").activeSelf());
}

TEST_F(Card, ACardThePlayerOpensHimselfOverTheMissionDialogStaysWhenTheMissionStarts) {
    for (bool closedFirst : {false, true}) {
        SCOPED_TRACE(closedFirst ? "closed, then opened again" : "opened again over the automatic one");
        load(0);
        object("Mission").show();
        frames(1);
        ASSERT_TRUE(shown("Card"));
        if (closedFirst) component<ControlsCard>("Holder").Close();
        component<ControlsCard>("Holder").Open();
        object("Mission").hide();  // START
        frames(2);
        EXPECT_TRUE(shown("Card"));
    }
}

}  // namespace
}  // namespace straddle
