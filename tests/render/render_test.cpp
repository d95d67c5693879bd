// Pixels of tiny scenes drawn by the real renderer: what the main camera sees, what is hidden,
// the UI above the scene, overlays above the UI, and the window's input paths.
#include <SDL.h>

#include <algorithm>
#include <gtest/gtest.h>

#include "engine/overlays.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "render/render_fixture.h"

namespace straddle {
namespace {

using testing::Picture;
using testing::reddish;
using testing::skyish;

// The scene pieces are bare JSON objects, which the tests join with commas inside one pair of
// square brackets. This camera stands at height 1 and looks along +z from z = -6, so a box() at x
// = 0, also at height 1, falls on the picture's centre.
const char* kCamera = R"({"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -6],
                          "components": [{"type": "Camera"}]})";
const char* kSun = R"({"id": "sun", "name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light"}]})";

// The id doubles as the name, which is what object() is given later. The colour is pasted in as
// ready JSON text, such as [1, 0, 0, 1], and nothing is escaped, so an id must hold no quotes or
// backslashes.
std::string box(const std::string& id, float x, const std::string& color, bool active = true) {
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "position": [)" + std::to_string(x) + R"(, 1, 0],
              "components": [{"type": "MeshRenderer", "mesh": "box", "color": )" + color + "}]}";
}

// The reference size equals the 320 by 240 window the fixture opens, so one UI unit is one pixel
// and the tests can work out sample points from the rects. Change one size without the other and
// those points move.
std::string canvas(const std::string& children) {
    return R"({"id": "ui", "name": "UI", "components": [{"type": "Canvas", "referenceWidth": 320, "referenceHeight": 240}],
               "children": [)" + children + "]}";
}

// Both anchors sit at the bottom left corner, so x and y place the button's centre in pixels from
// there, y upwards. Picture rows count from the top instead: y = 40 is row 240 - 40 = 200.
std::string button(const std::string& id, float x, float y, bool interactable = true) {
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "components": [
        {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(], "size": [80, 60]},
        {"type": "UIImage", "color": [1, 1, 0, 1]},
        {"type": "Button", "interactable": )" + (interactable ? "true" : "false") + "}]}";
}

class Render : public testing::RenderTest {
protected:
    // The overlay list outlives a test, and an onClose callback may hold references to that test's
    // locals, so the list is emptied before the next test draws or taps.
    void TearDown() override { overlays().clear(); }
};

TEST_F(Render, ARedBoxInFrontOfTheCameraIsRedInTheCentreAndTheSkyAround) {
    loadObjects("[" + std::string(kCamera) + "," + kSun + "," + box("box", 0, "[1, 0, 0, 1]") + "]");
    Picture p = shot();
    ASSERT_EQ(p.width, 320);
    EXPECT_TRUE(reddish(p.atFraction(0.5f, 0.5f)));
    EXPECT_TRUE(skyish(p.atFraction(0.05f, 0.05f)));
    EXPECT_TRUE(skyish(p.atFraction(0.95f, 0.5f)));
}

TEST_F(Render, TheViewIsNotMirroredPlusXIsOnTheRight) {
    loadObjects("[" + std::string(kCamera) + "," + kSun + "," + box("right", 1.6f, "[0, 1, 0, 1]") + "," +
                box("left", -1.6f, "[0, 0, 1, 1]") + "]");
    Picture p = shot();
    Picture::Pixel right = p.atFraction(0.66f, 0.5f), left = p.atFraction(0.34f, 0.5f);
    // Comparing two channels of one pixel keeps the check independent of how brightly the face is
    // lit. In a mirrored view the boxes would swap places and both checks would fail.
    EXPECT_GT(right.g, right.b + 60) << "the green box (+x) belongs on the right";
    EXPECT_GT(left.b, left.g + 60) << "the blue box (-x) belongs on the left";
}

TEST_F(Render, HiddenObjectsAndDisabledRenderersAreNotDrawn) {
    loadObjects("[" + std::string(kCamera) + "," + box("hidden", 0, "[1, 0, 0, 1]", false) + "]");
    EXPECT_TRUE(skyish(shot().atFraction(0.5f, 0.5f)));
    object("hidden").show();
    EXPECT_TRUE(reddish(shot().atFraction(0.5f, 0.5f)));
    // This switches off the component while its object stays active; the first shot relied on the
    // object's own active flag.
    object("hidden").getComponent<MeshRenderer>()->disable();
    EXPECT_TRUE(skyish(shot().atFraction(0.5f, 0.5f)));
}

TEST_F(Render, TheEnabledMainCameraWithTheHighestDepthDraws) {
    // The second camera looks away from the box; it wins on depth until it is disabled.
    loadObjects("[" + std::string(kCamera) + "," + box("box", 0, "[1, 0, 0, 1]") + R"(,
      {"id": "back", "name": "Back Camera", "tag": "MainCamera", "position": [0, 1, -6], "rotation": [0, 180, 0],
       "components": [{"type": "Camera", "depth": 1}]},
      {"id": "other", "name": "Untagged Camera", "position": [0, 1, -6], "rotation": [0, 180, 0],
       "components": [{"type": "Camera", "depth": 5}]}])");
    // Sky here shows that depth 1 beat the first camera, which would have seen the box.
    EXPECT_TRUE(skyish(shot().atFraction(0.5f, 0.5f)));
    object("Back Camera").getComponent<Camera>()->disable();
    // The untagged camera still has the greatest depth, 5, and faces away from the box. Red at the
    // centre therefore also proves that a camera without the MainCamera tag is passed over.
    EXPECT_TRUE(reddish(shot().atFraction(0.5f, 0.5f)));
}

TEST_F(Render, TheUiDrawsAboveTheSceneAndTintsADisabledButton) {
    loadObjects("[" + std::string(kCamera) + "," + box("box", 0, "[1, 0, 0, 1]") + "," +
                canvas(button("centre", 160, 120) + "," + button("off", 60, 40, false)) + "]");
    Picture p = shot();
    Picture::Pixel centre = p.at(160, 120), off = p.at(60, 200);
    EXPECT_GT(centre.r, 230);
    // Green tells the yellow button from the red box behind it, and low blue tells it from the
    // sky.
    EXPECT_GT(centre.g, 230);
    EXPECT_LT(centre.b, 40);
    EXPECT_LT(off.g, centre.g - 40) << "a non-interactable button is drawn dimmer";
}

TEST_F(Render, TextsAndRadialFillsShow) {
    loadObjects("[" + std::string(kCamera) + "," + canvas(R"(
      {"id": "panel", "name": "Panel", "components": [
        {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        {"type": "UIImage", "color": [0, 0, 0, 1]}]},
      {"id": "label", "name": "Label", "components": [
        {"type": "UIRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 60]},
        {"type": "UIText", "text": "PARK HERE", "fontSize": 40, "color": [1, 1, 1, 1]}]},
      {"id": "ring", "name": "Ring", "components": [
        {"type": "UIRect", "position": [0, -40], "size": [100, 100]},
        {"type": "UIImage", "color": [0, 1, 0, 1], "fill": "Radial", "fillAmount": 0.25}]})") + "]");
    Picture p = shot();
    // The label fills the top 60 rows and the panel behind it is black, so a bright red channel
    // there can come only from the white glyphs. Each comparison adds 0 or 1 to the count.
    int bright = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 320; ++x) bright += p.at(x, y).r > 200;
    EXPECT_GT(bright, 150) << "the text's glyphs";
    // The ring's centre is at (160, 160): a quarter fill covers the top right only.
    EXPECT_GT(p.at(185, 135).g, 200);
    // The sample points lie 25 px from the centre on each axis, about 35 px away and so well
    // inside the 100 px ring. A fill running anticlockwise from the top would light the upper left
    // point instead.
    EXPECT_LT(p.at(135, 185).g, 40);
    EXPECT_LT(p.at(135, 135).g, 40);
}

TEST_F(Render, AWordTooWideForItsBoxShrinksInsteadOfBreaking) {
    // "LOWERING" at 40 px is about 230 px wide; in a 100 px box it once came out "LOWERIN" / "G".
    loadObjects("[" + std::string(kCamera) + "," + canvas(R"(
      {"id": "panel", "name": "Panel", "components": [
        {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        {"type": "UIImage", "color": [0, 0, 0, 1]}]},
      {"id": "label", "name": "Label", "components": [
        {"type": "UIRect", "size": [100, 200]},
        {"type": "UIText", "text": "LOWERING", "fontSize": 40, "bold": true, "color": [1, 1, 1, 1]}]})") + "]");
    Picture p = shot();
    // The bounds start inside out, so if no pixel is bright, bottom stays at -1, below top at 240,
    // and the assertion after the loop stops the test before the sizes are judged.
    int top = 240, bottom = -1, left = 320, right = -1;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            if (p.at(x, y).r > 128) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
    ASSERT_GE(bottom, top) << "the text shows";
    // Shrinking about 230 px to 100 px takes the 40 px font to roughly 17 px, so a single line
    // fits well under 30 rows.
    EXPECT_LT(bottom - top, 30) << "one line";
    EXPECT_LE(right - left, 100) << "inside its box";
    EXPECT_GT(right - left, 60) << "as wide as the box allows";
}

TEST_F(Render, CarsStandOnTheirShadows) {
    loadObjects(R"([
      {"id": "cam", "name": "Cam", "tag": "MainCamera", "position": [0, 6, -6], "rotation": [45, 0, 0],
       "components": [{"type": "Camera"}]},
      {"id": "sun", "name": "Sun", "rotation": [90, 0, 0], "components": [{"type": "Light"}]},
      {"id": "ground", "name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "plane", "size": [40, 1, 40],
       "color": [0.6, 0.6, 0.6, 1]}]},
      {"id": "box", "name": "Box", "position": [0, 2, 0], "components": [{"type": "MeshRenderer", "color": [1, 0, 0, 1]}]}])");
    Picture p = shot();
    // The camera is 6 up, 6 back and tilted 45 degrees, so its central ray meets the ground at the
    // origin, passing below the raised box. The sun points straight down, which puts the shadow at
    // that same spot.
    Picture::Pixel under = p.atFraction(0.5f, 0.5f), open = p.atFraction(0.9f, 0.5f);
    EXPECT_LT(under.r + 40, open.r) << "the ground under the box is in its shadow";
}

TEST_F(Render, AScreenshotIsAValidPngOfTheWindow) {
    loadObjects("[" + std::string(kCamera) + "]");
    window_->pumpEvents(rt_);
    rt_.frame(1.0 / 60.0);
    // Nothing in this test creates the "sub" folder, so screenshot() has to make it.
    std::string path = (temp_.path() / "sub" / "frame.png").string();
    ASSERT_TRUE(window_->screenshot(path));
    std::ifstream in(path, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    // The length is passed explicitly because sig has no terminating zero.
    EXPECT_EQ(std::string(sig, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    int w = 0, h = 0, n = 0;
    ASSERT_TRUE(stbi_info(path.c_str(), &w, &h, &n));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    // A plain file stands where a folder is needed, so the path cannot be created and screenshot()
    // must report that by returning false.
    std::string file = temp_.file("plain-file", "x");
    EXPECT_FALSE(window_->screenshot(file + "/under-a-file.png"));
    EXPECT_NE(window_->stats().find("p99"), std::string::npos);
}

// Only queues the event; it takes effect at the next pumpEvents(). Coordinates are window pixels
// from the top left, as SDL gives them, not the UI's bottom left.
void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = 0;
    SDL_PushEvent(&e);
}

TEST_F(Render, OverlaysCoverTheUiAndTheirCloseBoxTakesTheTap) {
    loadObjects("[" + std::string(kCamera) + "," + canvas(button("under", 300, 220)) + "]");
    int closed = 0;
    Overlay ad;
    ad.rect = {0, 0, 320, 240};
    ad.color = {0.1f, 0.2f, 0.6f, 1};
    ad.title = "Advert";
    ad.hasCloseBox = true;
    ad.onClose = [&] { ++closed; };
    overlays().push_back(ad);
    Picture p = shot();
    // The advert's colour scales to about 26 red and 153 blue out of 255, which the two limits
    // bracket.
    Picture::Pixel middle = p.at(40, 200);
    EXPECT_LT(middle.r, 60);
    EXPECT_GT(middle.b, 120) << "the advert covers the scene and the UI";
    Rect box = closeBoxOf(ad);
    pushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(box.x + box.width / 2), static_cast<int>(box.y + box.height / 2));
    // Press and release are queued together, so the whole tap has to be handled within one pump
    // and frame.
    pushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(box.x + box.width / 2), static_cast<int>(box.y + box.height / 2));
    window_->pumpEvents(rt_);
    rt_.frame(1.0 / 60.0);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(rt_.input().pointerEdges().empty()) << "the tap went to the overlay, not to the UI below";
}

TEST_F(Render, MouseClicksReachTheUiAsTouchZero) {
    loadObjects("[" + std::string(kCamera) + "," + canvas(button("b", 160, 120)) + "]");
    pushMouse(SDL_MOUSEBUTTONDOWN, 160, 120);
    window_->pumpEvents(rt_);
    rt_.frame(1.0 / 60.0);
    ASSERT_EQ(Input::touches().size(), 1u);
    EXPECT_EQ(Input::touches()[0].id, 0);
    // The window's y is flipped: 120 from the top is 120 from the bottom, and the tolerance of 1
    // allows for counting from 239 or 240.
    EXPECT_NEAR(Input::touches()[0].position.y, 120, 1);  // origin bottom left
    EXPECT_TRUE(object("b").getComponent<Button>()->pressed());
    pushMouse(SDL_MOUSEBUTTONUP, 160, 120);
    window_->pumpEvents(rt_);
    rt_.frame(1.0 / 60.0);
    EXPECT_FALSE(object("b").getComponent<Button>()->pressed());
}

void pushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

TEST_F(Render, LosingFocusRunsTheScenesBackgroundHandlerOnceAndReleasesHeldKeys) {
    loadObjects("[" + std::string(kCamera) + "]");
    int handled = 0;
    App::onBackground([&] { ++handled; });
    // No key-up is ever sent for this key, so its release further down can come only from the loss
    // of focus.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_UP;
    SDL_PushEvent(&key);
    window_->pumpEvents(rt_);
    rt_.frame(1.0 / 60.0);
    EXPECT_TRUE(Input::keyHeld(Key::Up));

    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // Both events wait in the queue for the same pump, and together they must count as one
    // departure.
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    window_->pumpEvents(rt_);
    rt_.frame(1.0 / 60.0);
    EXPECT_EQ(handled, 1) << "one loss of focus, however many events tell of it";
    EXPECT_FALSE(Input::keyDown(Key::Escape)) << "going away is not the back key";
    EXPECT_FALSE(Input::keyHeld(Key::Up)) << "nothing stays pressed while away";

    // Regaining focus arms the handler again; without it the next loss would be part of the same
    // absence.
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window_->pumpEvents(rt_);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // No frame follows this pump, so the count of 2 shows that the handler runs inside
    // pumpEvents() itself.
    window_->pumpEvents(rt_);
    EXPECT_EQ(handled, 2);

    // A new scene starts with no handler: going away then changes nothing.
    loadObjects("[" + std::string(kCamera) + "]");
    // The window is still away from the previous step, so it has to gain focus first for the next
    // loss to be a new one. The count staying at 2 then shows that loading the scene dropped the
    // handler.
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window_->pumpEvents(rt_);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    window_->pumpEvents(rt_);
    EXPECT_EQ(handled, 2);
}

}  // namespace
}  // namespace straddle
