#include "engine/input_state.h"

#include <algorithm>

#include "engine/runtime.h"

namespace straddle {

void InputState::keyEvent(Key key, bool down) { keyQueue_.push_back({key, down}); }

void InputState::touchEvent(int id, Vec2 p, bool down) { pointerQueue_.push_back({id, p, down}); }

void InputState::touchMove(int id, Vec2 p) {
    for (auto& h : pointers_)
        if (h.id == id) h.point = p;
}

void InputState::setAxis(const std::string& name, float value) {
    for (auto& [n, v] : axes_)
        if (n == name) { v = value; return; }
    axes_.emplace_back(name, value);
}

float InputState::axis(std::string_view name) const {
    auto keyAxis = [&](Key neg, Key pos) {
        return (keyHeld(pos) ? 1.0f : 0.0f) - (keyHeld(neg) ? 1.0f : 0.0f);
    };
    float fromKeys = 0;
    if (name == "Horizontal") fromKeys = keyAxis(Key::Left, Key::Right);
    else if (name == "Vertical") fromKeys = keyAxis(Key::Down, Key::Up);
    else if (name == "Jump") fromKeys = keyHeld(Key::Space) ? 1.0f : 0.0f;
    for (auto& [n, v] : axes_)
        if (n == name && v != 0) return std::clamp(v, -1.0f, 1.0f);
    return fromKeys;
}

void InputState::beginFrame() {
    downThisFrame_.fill(false);
    upThisFrame_.fill(false);
    for (auto& e : keyQueue_) {
        int i = index(e.key);
        if (e.down && !held_[i]) downThisFrame_[i] = true;
        if (!e.down && held_[i]) upThisFrame_[i] = true;
        held_[i] = e.down;
    }
    keyQueue_.clear();

    // Touches that ended last frame are gone; the rest become stationary.
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(), [](const Held& h) { return h.ended; }),
                    pointers_.end());
    for (auto& h : pointers_) h.fresh = false;
    edgesThisFrame_ = pointerQueue_;
    for (auto& e : pointerQueue_) {
        auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Held& h) { return h.id == e.id; });
        if (e.down) {
            if (it == pointers_.end()) pointers_.push_back({e.id, e.point, true, false});
        } else if (it != pointers_.end()) {
            it->point = e.point;
            it->ended = true;
        }
    }
    pointerQueue_.clear();

    touches_.clear();
    for (auto& h : pointers_) {
        Touch t;
        t.id = h.id;
        t.position = {h.point.x, static_cast<float>(height_) - h.point.y};
        t.phase = h.ended ? TouchPhase::Ended : h.fresh ? TouchPhase::Began : TouchPhase::Stationary;
        touches_.push_back(t);
    }
}

namespace {
constexpr std::pair<const char*, Key> kKeyNames[] = {
    {"None", Key::None},     {"Escape", Key::Escape}, {"Left", Key::Left},     {"Right", Key::Right},
    {"Up", Key::Up},         {"Down", Key::Down},     {"PageUp", Key::PageUp}, {"PageDown", Key::PageDown},
    {"Tab", Key::Tab},       {"Return", Key::Return}, {"Space", Key::Space},   {"R", Key::R},
    {"F11", Key::F11},
};
const InputState* state() {
    Runtime* rt = Runtime::current();
    return rt ? &rt->input() : nullptr;
}
}  // namespace

namespace Input {
bool keyDown(Key k) { auto* s = state(); return s && s->keyDown(k); }
bool keyUp(Key k) { auto* s = state(); return s && s->keyUp(k); }
bool keyHeld(Key k) { auto* s = state(); return s && s->keyHeld(k); }
std::span<const Touch> touches() {
    auto* s = state();
    if (!s) return {};
    return {s->touches().data(), s->touches().size()};
}
float axis(std::string_view name) { auto* s = state(); return s ? s->axis(name) : 0.0f; }
int screenWidth() { auto* s = state(); return s ? s->width() : 0; }
int screenHeight() { auto* s = state(); return s ? s->height() : 0; }
Key keyFromName(std::string_view name) {
    for (auto& [n, k] : kKeyNames)
        if (name == n) return k;
    return Key::None;
}
std::string_view keyName(Key key) {
    for (auto& [n, k] : kKeyNames)
        if (k == key) return n;
    return "None";
}
}  // namespace Input

}  // namespace straddle
