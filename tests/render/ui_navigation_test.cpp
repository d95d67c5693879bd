// Playing the screens without a pointer: shortcuts click the button a player can see, and the
// controller's focus walks between buttons with its frame laid over the focused one.
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

class Navigation : public testing::RuntimeTest {
protected:
    void SetUp() override {
        rt_.input().setScreenSize(1920, 1080);
        auto button = [](const char* id, int x) {
            return std::string(R"({"id": ")") + id + R"(", "name": ")" + id + R"(", "components": [
              {"type": "UIRect", "position": [)" + std::to_string(x) + R"(, 0], "size": [300, 120]},
              {"type": "UIImage"}, {"type": "AudioSource"},
              {"type": "Button", "onClick": [{"target": "#)" + id + R"(", "component": "AudioSource", "operation": "play"}]}]})";
        };
        loadObjects(R"([{"id": "ui", "name": "UI", "components": [{"type": "Canvas"}], "children": [)" +
                    button("left", -400) + "," + button("right", 400) + R"(,
          {"id": "cover", "name": "Cover", "active": false, "components": [
            {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, {"type": "UIImage"}]}]},
          {"id": "top", "name": "Top", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
            {"id": "ring", "name": "Ring", "active": false, "components": [{"type": "UIRect"}]}]},
          {"id": "gate", "name": "Gate", "active": false},
          {"id": "keys", "name": "Keys", "components": [{"type": "ButtonShortcut", "keys": ["Space"],
            "padButtons": ["x"], "buttons": ["#left"], "onlyWhileShown": "#gate"}]},
          {"id": "focus", "name": "Focus", "components": [{"type": "MenuFocus", "ring": "#ring",
            "preferred": ["#left"], "ringMargin": 10}]}])");
        frames(1);
    }
    int plays(const char* id) { return component<AudioSource>(id).playCount(); }
    void key(Key k) {
        rt_.input().keyEvent(k, true);
        frames(1);
        rt_.input().keyEvent(k, false);
        frames(1);
    }
    void pad(PadButton b) {
        rt_.input().padButtonEvent(b, true);
        frames(1);
        rt_.input().padButtonEvent(b, false);
        frames(1);
    }
};

TEST_F(Navigation, AShortcutWorksOnlyOnceItsGateWasShownAFrameAndNotOnACoveredButton) {
    key(Key::Space);
    EXPECT_EQ(plays("left"), 0);  // gate hidden
    // the press that shows the gate does not count, whatever runs first in that frame
    object("Gate").show();
    key(Key::Space);
    EXPECT_EQ(plays("left"), 0);
    key(Key::Space);
    EXPECT_EQ(plays("left"), 1);
    pad(PadButton::X);
    EXPECT_EQ(plays("left"), 2);
    object("Cover").show();
    key(Key::Space);
    EXPECT_EQ(plays("left"), 2);  // a dialog's backdrop lies over it
}

TEST_F(Navigation, TheControllerMovesTheFocusAndItsFrameAndATouchHidesTheFrame) {
    EXPECT_FALSE(object("Ring").activeSelf());
    pad(PadButton::DpadRight);  // the first press only lands the focus, on the preferred button
    EXPECT_EQ(component<MenuFocus>("Focus").focused(), &component<Button>("left"));
    ASSERT_TRUE(object("Ring").activeSelf());
    Rect ring = UI::screenRect(object("Ring"));
    Rect left = UI::screenRect(object("left"));
    EXPECT_NEAR(ring.x + ring.width / 2, left.x + left.width / 2, 0.5f);
    EXPECT_NEAR(ring.width, left.width + 20, 0.5f);
    pad(PadButton::DpadRight);
    EXPECT_EQ(component<MenuFocus>("Focus").focused(), &component<Button>("right"));
    pad(PadButton::DpadRight);  // nothing further right
    EXPECT_EQ(component<MenuFocus>("Focus").focused(), &component<Button>("right"));
    pad(PadButton::A);
    EXPECT_EQ(plays("right"), 1);
    EXPECT_EQ(plays("left"), 0);
    rt_.input().touchEvent(0, {5, 5}, true);
    frames(1);
    rt_.input().touchEvent(0, {5, 5}, false);
    frames(1);
    EXPECT_FALSE(object("Ring").activeSelf());
    // a covered button loses the focus
    pad(PadButton::DpadLeft);
    object("Cover").show();
    frames(1);
    EXPECT_EQ(component<MenuFocus>("Focus").focused(), nullptr);
    EXPECT_FALSE(object("Ring").activeSelf());
}

class Grid : public testing::RuntimeTest {
protected:
    // Two buttons in a row and a third below, between them and nearer to the first: along the
    // row is the way, though the one below is nearer as the crow flies.
    void SetUp() override {
        rt_.input().setScreenSize(1920, 1080);
        auto button = [](const char* id, int x, int y) {
            return std::string(R"({"id": ")") + id + R"(", "name": ")" + id + R"(", "components": [
              {"type": "UIRect", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
                   R"(], "size": [200, 80]}, {"type": "UIImage"}, {"type": "Button"}]})";
        };
        loadObjects(R"([{"id": "ui", "name": "UI", "components": [{"type": "Canvas"}], "children": [)" +
                    button("rowStart", -400, 100) + "," + button("rowEnd", 200, 100) + "," +
                    button("below", -200, -150) + R"(]},
          {"id": "focus", "name": "Focus", "components": [{"type": "MenuFocus", "preferred": ["#rowStart"]}]}])");
        frames(1);
    }
    void pad(PadButton b) {
        rt_.input().padButtonEvent(b, true);
        frames(1);
        rt_.input().padButtonEvent(b, false);
        frames(1);
    }
    Button* focused() { return component<MenuFocus>("Focus").focused(); }
    Button* button(const char* name) { return &component<Button>(name); }
};

TEST_F(Grid, TheFocusWalksARowBeforeAColumn) {
    pad(PadButton::DpadRight);  // lands on the preferred button
    ASSERT_EQ(focused(), button("rowStart"));
    struct Step { PadButton press; const char* lands; };
    for (Step s : {Step{PadButton::DpadRight, "rowEnd"}, Step{PadButton::DpadLeft, "rowStart"},
                   Step{PadButton::DpadDown, "below"}, Step{PadButton::DpadUp, "rowStart"}}) {
        pad(s.press);
        EXPECT_EQ(focused(), button(s.lands)) << s.lands;
    }
}

}  // namespace
}  // namespace straddle
