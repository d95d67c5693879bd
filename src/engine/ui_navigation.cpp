// Playing without a pointer: shortcuts that click the button on screen, and a focus that a
// controller's d-pad moves between buttons.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui_layout.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace straddle {

STRADDLE_REGISTER(ButtonShortcut) {
    type.field("keys", &ButtonShortcut::keys);
    type.field("padButtons", &ButtonShortcut::padButtons);
    type.field("buttons", &ButtonShortcut::buttons);
    type.field("onlyWhileShown", &ButtonShortcut::onlyWhileShown);
}

STRADDLE_REGISTER(MenuFocus) {
    type.field("ring", &MenuFocus::ring);
    type.field("offWhileShown", &MenuFocus::offWhileShown);
    type.field("activate", &MenuFocus::activate);
    type.field("arrowKeys", &MenuFocus::arrowKeys);
    type.field("activateKey", &MenuFocus::activateKey);
    type.field("preferred", &MenuFocus::preferred);
    type.field("ringMargin", &MenuFocus::ringMargin);
}

namespace {

Vec2 centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

/// On screen and not covered: a tap on its centre would reach it. `drawList` is uiDrawList().
bool reachable(const std::vector<GameObject*>& drawList, const Button& b) {
    Rect r = UI::screenRect(b.gameObject());
    if (r.width <= 0 || r.height <= 0) return false;
    Vec2 c = centre(r);
    if (c.x < 0 || c.y < 0 || c.x >= Input::screenWidth() || c.y >= Input::screenHeight()) return false;
    return buttonAt(drawList, c) == &b;
}

/// Presses, releases and clicks, as a tap on it would.
void tap(Button& b) {
    b.press();
    b.release();
    b.click();
}

enum class Direction { None, Up, Down, Left, Right };

/// The nearest button lying in that direction from the focused one: distance along the
/// direction counts once, distance across it twice, so a row is walked before a column.
Button* neighbour(const std::vector<Button*>& list, Button* from, Direction d) {
    Vec2 a = centre(UI::screenRect(from->gameObject()));
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : list) {
        if (b == from) continue;
        Vec2 c = centre(UI::screenRect(b->gameObject()));
        float dx = c.x - a.x, dy = c.y - a.y;  // screen pixels, y down
        float along = d == Direction::Right ? dx : d == Direction::Left ? -dx : d == Direction::Down ? dy : -dy;
        float across = (d == Direction::Left || d == Direction::Right) ? std::abs(dy) : std::abs(dx);
        if (along <= 1) continue;
        float score = along + 2 * across;
        if (score < bestScore) { bestScore = score; best = b; }
    }
    return best;
}

/// The first button of the topmost layer that has any: a dialog's main button comes first.
Button* firstOfTopLayer(const std::vector<Button*>& list) {
    if (list.empty()) return nullptr;
    auto layerOf = [](const Button* b) {
        const GameObject* o = &b->gameObject();
        while (o->parent()) o = o->parent();
        return o;
    };
    const GameObject* top = layerOf(list.back());
    for (Button* b : list)
        if (layerOf(b) == top) return b;
    return list.back();
}

}  // namespace

namespace UI {
std::vector<Button*> reachableButtons() {
    std::vector<Button*> out;
    std::vector<GameObject*> drawList = uiDrawList();  // once: every button's check walks it
    for (GameObject* o : drawList) {
        if (!o->activeInHierarchy()) continue;
        auto* b = o->getComponent<Button>();
        if (b && b->isActiveAndEnabled() && b->interactable && reachable(drawList, *b)) out.push_back(b);
    }
    return out;
}
}  // namespace UI

void ButtonShortcut::onUpdate() {
    bool shown = !onlyWhileShown || onlyWhileShown->activeInHierarchy();
    bool gateOpen = shown && (!onlyWhileShown || wasShown_);
    wasShown_ = shown;
    if (!gateOpen || !Input::anyDownOrUp()) return;
    bool pressed = false;
    for (Key k : keys) pressed = pressed || Input::keyDown(k);
    for (PadButton p : padButtons) pressed = pressed || Input::padDown(p);
    if (!pressed) return;
    std::vector<GameObject*> drawList = uiDrawList();
    for (Button* b : buttons)
        if (b && b->isActiveAndEnabled() && b->interactable && reachable(drawList, *b)) {
            tap(*b);
            return;
        }
}

Button* MenuFocus::focused() const { return focused_; }

void MenuFocus::onDisable() {
    focused_ = nullptr;
    if (ring) ring->hide();
}

namespace {
Direction padDirection(Vec2& lastStick) {
    if (Input::anyDownOrUp()) {
        if (Input::padDown(PadButton::DpadUp)) return Direction::Up;
        if (Input::padDown(PadButton::DpadDown)) return Direction::Down;
        if (Input::padDown(PadButton::DpadLeft)) return Direction::Left;
        if (Input::padDown(PadButton::DpadRight)) return Direction::Right;
    }
    // The stick moves one step each time it is pushed past half way.
    Vec2 s{Input::padAxis(PadAxis::LeftX), Input::padAxis(PadAxis::LeftY)};
    Direction d = Direction::None;
    if (s.x > 0.5f && lastStick.x <= 0.5f) d = Direction::Right;
    else if (s.x < -0.5f && lastStick.x >= -0.5f) d = Direction::Left;
    else if (s.y > 0.5f && lastStick.y <= 0.5f) d = Direction::Down;
    else if (s.y < -0.5f && lastStick.y >= -0.5f) d = Direction::Up;
    lastStick = s;
    return d;
}
}  // namespace

namespace {
Direction keyDirection(bool arrowKeys) {
    if (!arrowKeys || !Input::anyDownOrUp()) return Direction::None;
    if (Input::keyDown(Key::Up)) return Direction::Up;
    if (Input::keyDown(Key::Down)) return Direction::Down;
    if (Input::keyDown(Key::Left)) return Direction::Left;
    if (Input::keyDown(Key::Right)) return Direction::Right;
    return Direction::None;
}
}  // namespace

bool MenuFocus::navigating() const { return Input::padInUse() || byKeys_; }

void MenuFocus::onUpdate() {
    Direction d = padDirection(lastStick_);
    Direction k = keyDirection(arrowKeys);
    bool keyActivate = activateKey != Key::None && Input::keyDown(activateKey);
    if (k != Direction::None || keyActivate) byKeys_ = true;
    if (!Input::touches().empty() || Input::padInUse()) byKeys_ = false;
    if (d == Direction::None) d = k;
    if (!navigating()) {
        // A player on touch or mouse sees no focus: the buttons on screen are not even looked
        // for (that walks the whole UI), and the focus is checked again when navigation resumes.
        placeRing();
        return;
    }
    bool off = offWhileShown && offWhileShown->activeInHierarchy();
    std::vector<Button*> list = off ? std::vector<Button*>{} : UI::reachableButtons();
    // The pointer stays valid only while it is one of the buttons on screen now.
    if (std::find(list.begin(), list.end(), focused_) == list.end()) focused_ = nullptr;
    if (!list.empty()) {
        if (!focused_) focused_ = startingPoint(list);
        else if (d != Direction::None)
            if (Button* next = neighbour(list, focused_, d)) focused_ = next;
        if (Input::padDown(activate) || keyActivate) tap(*focused_);
    }
    placeRing();
}

Button* MenuFocus::startingPoint(const std::vector<Button*>& list) const {
    for (Button* p : preferred)
        if (std::find(list.begin(), list.end(), p) != list.end()) return p;
    return firstOfTopLayer(list);
}

void MenuFocus::placeRing() {
    if (!ring) return;
    bool visible = focused_ && navigating() && focused_->isActiveAndEnabled();
    if (!visible) {
        if (ring->activeSelf()) ring->hide();
        return;
    }
    auto* r = ring->getComponent<UIRect>();
    Rect box = UI::screenRect(focused_->gameObject());
    float scale = uiScaleOf(*ring);
    if (!r || scale <= 0) return;
    // Laid out from the canvas's bottom left corner in reference pixels.
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0.5f, 0.5f};
    float h = static_cast<float>(Input::screenHeight());
    r->position = {(box.x + box.width / 2) / scale, (h - box.y - box.height / 2) / scale};
    r->size = {box.width / scale + 2 * ringMargin, box.height / scale + 2 * ringMargin};
    if (!ring->activeSelf()) ring->show();
}

}  // namespace straddle
