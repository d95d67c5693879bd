// Every button of the game's screens is at least a fingertip (9 mm) a side on the display it is
// shown on, from a desktop window to phones in landscape and portrait.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

// Measures buttons as laid out: each test sets the screen size and dpi on the input, then asks
// UI::screenRect for the rectangle in pixels.
class TouchTargets : public testing::RuntimeTest {
protected:
    // Starts only from objects without a parent and descends through children(), so a nested
    // button is handed to `f` once, not once more for each ancestor.
    void forEachButton(const std::function<void(GameObject&)>& f) {
        // A named std::function, because the lambda has to call itself by reference.
        std::function<void(GameObject&)> walk = [&](GameObject& o) {
            if (o.getComponent<Button>()) f(o);
            for (GameObject* c : o.children()) walk(*c);
        };
        for (auto& o : rt_.scene()->objects())
            if (!o->parent()) walk(*o);
    }
};

TEST_F(TouchTargets, EveryButtonOfEveryScreenIsAFingertipWide) {
    ASSERT_TRUE(rt_.scanBuild().empty());
    struct Display { int w, h; float dpi; };
    const Display displays[] = {{1280, 720, 96}, {2340, 1080, 420}, {1080, 2340, 420}, {800, 480, 160},
                                {1024, 768, 132}};
    for (int scene = 1; scene <= 4; ++scene) {
        ASSERT_TRUE(rt_.loadSceneNow(scene));
        for (Display d : displays) {
            rt_.input().setScreenSize(d.w, d.h);
            rt_.input().setDpi(d.dpi);
            // At 420 dpi this is 9 / 25.4 * 420, about 148.8 px, and at 96 dpi about 34 px. The
            // 0.01 allows for float rounding.
            float least = UI::kFingerMillimetres / 25.4f * d.dpi - 0.01f;
            // Counted so that a scene in which the walk finds no button fails below instead of
            // passing unmeasured.
            int checked = 0;
            forEachButton([&](GameObject& o) {
                Rect r = UI::screenRect(o);
                ++checked;
                EXPECT_GE(r.width, least) << rt_.scene()->name() << " " << o.name() << " at " << d.w << "x" << d.h;
                EXPECT_GE(r.height, least) << rt_.scene()->name() << " " << o.name() << " at " << d.w << "x" << d.h;
            });
            EXPECT_GT(checked, 0) << rt_.scene()->name();
        }
    }
}

TEST_F(TouchTargets, ASmallButtonGrowsAboutItsCentreOnlyWhenTheDisplayIsKnown) {
    // Both rectangles have the same size and differ only in the Button component, so a difference
    // in their results comes from that component.
    loadObjects(R"([{"id": "ui", "name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"id": "b", "name": "Small", "components": [{"type": "UIRect", "size": [40, 200]}, {"type": "Button"}]},
      {"id": "p", "name": "Plain", "components": [{"type": "UIRect", "size": [40, 200]}]}]}])");
    rt_.input().setScreenSize(1920, 1080);
    rt_.input().setDpi(0);
    EXPECT_NEAR(UI::screenRect(object("Small")).width, 40, 0.01f);
    rt_.input().setDpi(254);  // 9 mm = 90 px
    Rect r = UI::screenRect(object("Small"));
    EXPECT_NEAR(r.width, 90, 0.01f);
    // Growing from 40 to 90 px adds 25 px on each side, so the middle stays at 1920 / 2 = 960.
    EXPECT_NEAR(r.x + r.width / 2, 960, 0.01f);
    // Each side is judged by itself: 200 px is already more than 90, so the height stays.
    EXPECT_NEAR(r.height, 200, 0.01f);
    EXPECT_NEAR(UI::screenRect(object("Plain")).width, 40, 0.01f);  // not a touch target
}

}  // namespace
}  // namespace straddle
