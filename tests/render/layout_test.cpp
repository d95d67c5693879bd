// Where UI rectangles land on screens of different sizes and shapes.
#include <gtest/gtest.h>

#include "platform/ui.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

// Anchors and pivots are fractions with y pointing up, while the resulting rectangles are pixels
// with y running down from the top left. Corner shows it: anchored at [0, 1] with offset [10,
// -10], it lands 10 pixels right of and below the top left corner at scale 1.
class Layout : public testing::RuntimeTest {
protected:
    void SetUp() override {
        loadObjects(R"([{"id": "ui", "name": "UI", "components": [{"type": "Canvas"}], "children": [
          {"id": "centre", "name": "Centre", "components": [{"type": "UIRect", "size": [200, 100]}]},
          {"id": "bar", "name": "Bar", "components": [
            {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [0, 120]}],
           "children": [{"id": "pedal", "name": "Pedal", "components": [
             {"type": "UIRect", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [1, 0.5], "position": [-20, 0],
              "size": [100, 100]}]}]},
          {"id": "corner", "name": "Corner", "components": [
            {"type": "UIRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "position": [10, -10],
             "size": [50, 50]}]}]},
          {"id": "loose", "name": "Loose", "components": [{"type": "UIRect"}]}])");
    }
    // The rectangle follows the screen size set just before, with no frame run between the two
    // calls.
    Rect at(int w, int h, const std::string& name) {
        rt_.input().setScreenSize(w, h);
        return UI::screenRect(object(name));
    }
};

void expectRect(Rect r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

TEST_F(Layout, ScalesWithTheScreenFromTheReferenceResolution) {
    // The reference rectangle always fits: the smaller ratio wins, so a 4:3 tablet and a phone
    // held upright scale by their width, a 21:9 phone by its height.
    struct Case { int w, h; float scale; };
    // The scale is min(w / 1920, h / 1080). For 1024x768 that is min(0.533, 0.711), so the width
    // decides; for 2340x1080 it is min(1.219, 1), so the height does.
    for (Case c : {Case{1920, 1080, 1.0f}, Case{960, 540, 0.5f}, Case{3840, 2160, 2.0f},
                   Case{1024, 768, 1024 / 1920.0f}, Case{2340, 1080, 1.0f}, Case{1080, 2340, 0.5625f},
                   Case{1080, 1920, 0.5625f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        float s = c.scale;
        expectRect(at(c.w, c.h, "Centre"), c.w / 2.0f - 100 * s, c.h / 2.0f - 50 * s, 200 * s, 100 * s);
        // Bar's anchors span the full width and its own width of 0 adds nothing, so it is as wide
        // as the screen at any scale; only its height scales.
        expectRect(at(c.w, c.h, "Bar"), 0, c.h - 120 * s, static_cast<float>(c.w), 120 * s);
        // Pedal is placed within Bar, not the screen. At 960x540 the scale is 0.5, so x = 960 - 60
        // = 900 and y = 540 - 55 = 485.
        expectRect(at(c.w, c.h, "Pedal"), c.w - 120 * s, c.h - 110 * s, 100 * s, 100 * s);
        expectRect(at(c.w, c.h, "Corner"), 10 * s, 10 * s, 50 * s, 50 * s);
    }
}

TEST_F(Layout, AReferenceWideRectangleStaysOnEveryScreenShape) {
    loadObjects(R"([{"id": "ui", "name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"id": "row", "name": "Row", "components": [{"type": "UIRect", "size": [1900, 1000]}]}]}])");
    for (auto [w, h] : {std::pair{1280, 720}, {1024, 768}, {2340, 1080}, {1080, 2340}, {800, 600}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Rect r = at(w, h, "Row");
        // At 800x600 the scale is 0.417, so the row is 791.7 pixels wide and starts at x = 4.2.
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, w + 0.01f);
        EXPECT_LE(r.y + r.height, h + 0.01f);
    }
}

TEST_F(Layout, APortraitScaleGrowsALayerOnlyOnAnUprightScreen) {
    loadObjects(R"([{"id": "ui", "name": "UI", "components": [{"type": "Canvas", "portraitScale": 1.6}], "children": [
      {"id": "b", "name": "Thumb", "components": [{"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0],
        "pivot": [0, 0], "size": [200, 200]}]}]}])");
    // On an upright screen the two scales multiply: 0.5625 * 1.6 = 0.9, giving 180 pixels. The
    // wide screens below ignore portraitScale.
    EXPECT_NEAR(at(1080, 2340, "Thumb").width, 200 * 0.5625f * 1.6f, 0.01f);
    EXPECT_NEAR(at(2340, 1080, "Thumb").width, 200.0f, 0.01f);
    EXPECT_NEAR(at(1280, 720, "Thumb").width, 200 * 720 / 1080.0f, 0.01f);
}

TEST_F(Layout, AnObjectOutsideACanvasHasNoRectangle) {
    expectRect(at(1280, 720, "Loose"), 0, 0, 0, 0);
}

}  // namespace
}  // namespace straddle
