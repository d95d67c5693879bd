// The layout checker finds each kind of fault on a small screen made to have it, names the
// objects, and finds nothing on one that fits; the layout rules it relies on: buttons grow away
// from their pivot, the safe area, backdrops under a notch, and the phone arrangements.
#include <gtest/gtest.h>

#include "engine/layout_check.h"
#include "platform/ui.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

class LayoutCheck : public testing::RuntimeTest {
protected:
    /// A canvas holding the given children (JSON objects), on a 1920x1080 screen at 254 dpi
    /// (one reference pixel is a tenth of a millimetre).
    void screen(const std::string& children, InputState::Insets insets = {}) {
        // At 254 dpi one millimetre is 10 pixels, so the 9 mm used by the tests is 90 px. The
        // canvas fits the screen one to one while there are no insets.
        loadObjects(R"([{"id": "ui", "name": "UI", "components": [{"type": "Canvas"}], "children": [)" + children + "]}]");
        rt_.input().setScreenSize(1920, 1080);
        rt_.input().fixDisplay(254, true, insets);
    }
    // The position is the offset of the button's centre from the screen's centre: at 0, 0 with
    // size 200 its rectangle starts at 960 - 100 = 860 and 540 - 100 = 440. The extra text goes
    // inside the UIRect object and must begin with a comma.
    static std::string button(const std::string& name, int x, int y, int w, int h, const std::string& extra = "") {
        return R"({"id": ")" + name + R"(", "name": ")" + name + R"(", "components": [{"type": "UIRect", "position": [)" +
               std::to_string(x) + ", " + std::to_string(y) + R"(], "size": [)" + std::to_string(w) + ", " +
               std::to_string(h) + "]" + extra + R"(}, {"type": "UIImage"}, {"type": "Button"}]})";
    }
    static std::string text(const std::string& name, const std::string& words, int x, int y, int w, int h, int font) {
        return R"({"id": ")" + name + R"(", "name": ")" + name + R"(", "components": [{"type": "UIRect", "position": [)" +
               std::to_string(x) + ", " + std::to_string(y) + R"(], "size": [)" + std::to_string(w) + ", " +
               std::to_string(h) + R"(]}, {"type": "UIText", "text": ")" + words + R"(", "fontSize": )" +
               std::to_string(font) + "}]}";
    }
};

TEST_F(LayoutCheck, FindsEachKindOfFaultAndNamesTheObjects) {
    // The expected text is searched for within the first fault, so it may be just the start of the
    // message. An empty one means that no fault may be found.
    struct Case { const char* what; std::string children; InputState::Insets insets; std::string expected; };
    // The fault rectangles can be worked out by hand. B starts at 960 + 150 - 100 = 1010, inside
    // A, which ends at 1060. In the notch case the safe width of 1820 scales the canvas by 1820 /
    // 1920, about 0.948, so 100 px become 95; with bleed the button is placed from the centre of
    // the whole screen, 960 - 853 - 47 is about 59, and so lands left of the safe edge at 100.
    const Case cases[] = {
        {"two targets overlap", button("A", 0, 0, 200, 200) + "," + button("B", 150, 0, 200, 200), {},
         "target \"A\" [860,440 200x200] overlaps target \"B\" [1010,440 200x200]"},
        {"a target covers a text", button("A", 0, 0, 200, 200) + "," + text("Words", "HELLO", 0, 0, 400, 100, 40), {},
         "target \"A\" [860,440 200x200] covers the text of \"Words\""},
        {"a target off the screen", button("A", 900, 0, 200, 200), {},
         "target \"A\" [1760,440 200x200] is outside the safe area [0,0 1920x1080]"},
        {"a target under a notch", button("A", -900, 0, 100, 100, R"(, "bleed": true)"), {100, 0, 0, 0},
         "target \"A\" [59,493 95x95] is outside the safe area [100,0 1820x1080]"},
        {"a small target grows to a fingertip", button("A", 0, 0, 80, 300, R"(, "pivot": [0.5, 0.5])"), {},
         ""},  // grows to 9 mm: no fault at 9 mm, see below for 12
        {"a text too long for its box", text("Words", "A LONG LINE OF WORDS", 0, 0, 200, 50, 40), {},
         "the text of \"Words\" [860,515 200x50] does not fit its box"},
        {"a text off the screen", text("Words", "EDGE", 950, 0, 200, 100, 40), {},
         "the text of \"Words\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen(c.children, c.insets);
        std::vector<std::string> faults = layoutFaults(9);
        // Handled before the assertion below, which needs at least one fault to look at.
        if (c.expected.empty()) { EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults.front()); continue; }
        ASSERT_FALSE(faults.empty());
        EXPECT_NE(faults.front().find(c.expected), std::string::npos) << faults.front();
    }
}

TEST_F(LayoutCheck, ATargetUnderTheAskedSizeIsNamedWithTheSize) {
    screen(button("A", 0, 0, 100, 100));
    // The button is 10 mm wide. That passes at 9 mm, where buttons are large enough or are grown
    // to it, but falls short of the 120 px that 12 mm asks for.
    auto faults = layoutFaults(12);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "target \"A\" [910,490 100x100] is smaller than 12 mm (120 px)") << faults[0];
    EXPECT_TRUE(layoutFaults(9).empty());
}

TEST_F(LayoutCheck, WhatAScreenCoveringLayerHidesIsNotChecked) {
    // A and B overlap by 100 px and would be reported on their own. Dim comes after them and
    // stretches over the whole screen, so they're out of play, while Top comes after Dim and is
    // still checked.
    screen(button("A", 0, 0, 200, 200) + "," + button("B", 100, 0, 200, 200) + "," +
           R"({"id": "dim", "name": "Dim", "components": [{"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
               "size": [0, 0]}, {"type": "UIImage", "color": [0, 0, 0, 0.5]}]},)" +
           button("Top", 0, 300, 300, 150));
    EXPECT_TRUE(layoutFaults(9).empty());
}

TEST_F(LayoutCheck, AnEmptyScreenIsAFault) {
    // The object has a rectangle but nothing that draws, so the checker must report that in place
    // of an empty list, which would read as a pass.
    screen(R"({"id": "p", "name": "Plain", "components": [{"type": "UIRect"}]})");
    EXPECT_EQ(layoutFaults(9), std::vector<std::string>{"nothing is shown"});
}

TEST_F(LayoutCheck, AButtonGrowsAwayFromItsPivotSoACornerOneStaysOnScreen) {
    // 9 mm is 90 px here; a 50 px button in the top right corner grows left and down.
    screen(R"({"id": "c", "name": "Corner", "components": [{"type": "UIRect", "anchorMin": [1, 1], "anchorMax": [1, 1],
               "pivot": [1, 1], "position": [-10, -10], "size": [50, 50]}, {"type": "Button"}]})");
    // The right edge stays at 1920 - 10 = 1910 and the top at 10. The 40 px gained go to the left,
    // so x becomes 1820. Growth around the centre would have pushed the button 20 px towards the
    // corner.
    Rect r = UI::screenRect(object("Corner"));
    EXPECT_NEAR(r.x, 1920 - 10 - 90, 0.01f);
    EXPECT_NEAR(r.y, 10, 0.01f);
    EXPECT_NEAR(r.width, 90, 0.01f);
}

TEST_F(LayoutCheck, TheSafeAreaHoldsTheLayoutAndABleedingBackdropReachesTheWholeScreen) {
    screen(R"({"id": "c", "name": "Corner", "components": [{"type": "UIRect", "anchorMin": [0, 1], "anchorMax": [0, 1],
               "pivot": [0, 1], "size": [100, 100]}]},
              {"id": "d", "name": "Dim", "components": [{"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
               "size": [0, 0], "bleed": true}]})",
           {120, 40, 0, 0});
    // Insets of 120 on the left and 40 at the top move the safe area's corner, and the object
    // anchored there moves with it. The backdrop has zero size on stretched anchors, so it takes
    // its parent area, and bleed makes that the full screen.
    Rect corner = UI::screenRect(object("Corner"));
    EXPECT_NEAR(corner.x, 120, 0.01f);
    EXPECT_NEAR(corner.y, 40, 0.01f);
    Rect dim = UI::screenRect(object("Dim"));
    EXPECT_NEAR(dim.x, 0, 0.01f);
    EXPECT_NEAR(dim.width, 1920, 0.01f);
    EXPECT_NEAR(dim.height, 1080, 0.01f);
}

TEST_F(LayoutCheck, APhoneArrangementHoldsOnlyWhereAFingertipTakesMoreThanTheCanvasAllows) {
    screen(button("A", 0, 0, 200, 200,
                  R"(, "phoneLandscape": true, "phoneLandscapePosition": [300, 0], "phoneLandscapeSize": [250, 250],
                     "phonePortrait": true, "phonePortraitPosition": [0, 500], "phonePortraitSize": [600, 400])"));
    // Expected values: landscape phone, 960 + 300 - 250 / 2 = 1135; portrait phone, the canvas
    // scales by 1080 / 1920 = 0.5625, so 600 becomes 337.5 and x is 540 - 168.75 = 371.25. A dpi
    // of 0 keeps the ordinary arrangement.
    struct Case { int w, h; float dpi; float x, width; };
    // 1920x1080 at 254 dpi: a fingertip is 90 reference px, roomy. At 480 dpi 170: a phone.
    for (Case c : {Case{1920, 1080, 254, 860, 200}, Case{1920, 1080, 480, 1135, 250}, Case{1080, 1920, 480, 371.25f, 337.5f},
                   Case{1920, 1080, 0, 860, 200}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.dpi));
        // The objects are loaded once and no frame is run between cases, so the rectangle must
        // follow the current display each time it's asked for.
        rt_.input().setScreenSize(c.w, c.h);
        rt_.input().fixDisplay(c.dpi, true, {});
        Rect r = UI::screenRect(object("A"));
        EXPECT_NEAR(r.x, c.x, 0.01f);
        EXPECT_NEAR(r.width, c.width, 0.01f);
    }
}

}  // namespace
}  // namespace straddle
