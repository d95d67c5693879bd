/*
 * Collects key, button and touch presses in queues between frames, and beginFrame() drains them
 * into held state, one-frame edges and the touch list. Pad axes, named axes, pointer moves and
 * screen settings skip the queues and are stored as they arrive. Most feeding calls also pass a
 * script line to the recorders, spelled with the name tables below. The functions in namespace
 * Input read the current Runtime's InputState and give false, zero or an empty list when there is
 * no Runtime.
 */
#include "engine/input_state.h"

#include <algorithm>
#include <cmath>

#include "engine/input_recorder.h"
#include "engine/runtime.h"

namespace straddle {

void InputState::record(const std::string& line) {
    for (InputRecorder* r : recorders_) r->note(line);
}

void InputState::keyEvent(Key key, bool down) {
    // Recorded on arrival and not when the queue is drained, so the line lands between the same
    // two frames on replay.
    record(std::string("key ") + (down ? "down " : "up ") + std::string(Input::keyName(key)));
    keyQueue_.push_back({key, down});
}

namespace {
std::string touchWords(int id, Vec2 p) {
    return InputRecorder::number(p.x) + " " + InputRecorder::number(p.y) + " " + std::to_string(id);
}
}  // namespace

void InputState::touchEvent(int id, Vec2 p, bool down) {
    record((down ? "touch-down " : "touch-up ") + touchWords(id, p));
    pointerQueue_.push_back({id, p, down});
}

void InputState::touchMove(int id, Vec2 p) {
    // Only a pointer that beginFrame() has already taken in can move; for another id nothing is
    // stored or recorded. The new point reaches touches() at the next beginFrame().
    for (auto& h : pointers_)
        if (h.id == id) {
            if (h.point.x != p.x || h.point.y != p.y) record("touch-move " + touchWords(id, p));
            h.point = p;
        }
}

void InputState::setTouchScreen(bool present) {
    if (displayFixed_) return;
    if (present != touchScreen_) record(std::string("touch-screen ") + (present ? "true" : "false"));
    touchScreen_ = present;
}

std::string InputState::screenLine() const {
    return "screen " + std::to_string(width_) + " " + std::to_string(height_) + " " + InputRecorder::number(dpi_);
}

void InputState::setScreenSize(int width, int height) {
    // The comparison has to precede the assignments and the recording has to follow them, since
    // screenLine() reads the members.
    bool changed = width != width_ || height != height_;
    width_ = width;
    height_ = height;
    if (changed) record(screenLine());
}

void InputState::setDpi(float dpi) {
    if (displayFixed_) return;
    bool changed = dpi != dpi_;
    dpi_ = dpi;
    if (changed) record(screenLine());
}

void InputState::setAxis(const std::string& name, float value) {
    for (auto& [n, v] : axes_)
        if (n == name) { v = value; return; }
    axes_.emplace_back(name, value);
}

void InputState::padButtonEvent(PadButton button, bool down) {
    if (button == PadButton::None) return;
    record(std::string(down ? "pad-down " : "pad-up ") + std::string(Input::padButtonName(button)));
    padQueue_.push_back({button, down});
    // The controller's B is its back key, as the phone's back button is (a replay's pad line
    // presses it again).
    if (button == PadButton::B) keyQueue_.push_back({Key::Escape, down});
}

void InputState::padAxisEvent(PadAxis a, float value) {
    // A NaN would pass through std::clamp unchanged and stay in the axis, so non-finite values are
    // dropped before they are recorded or stored.
    if (a == PadAxis::None || !std::isfinite(value)) return;
    record("pad-axis " + std::string(Input::padAxisName(a)) + " " + InputRecorder::number(value));
    // A trigger reading of -0.2 is stored as 0, a stick reading of -1.5 as -1. The recorded line
    // keeps the raw value, which a replay clamps here again.
    float low = (a == PadAxis::TriggerLeft || a == PadAxis::TriggerRight) ? 0.0f : -1.0f;
    padAxes_[static_cast<size_t>(a)] = std::clamp(value, low, 1.0f);
    // A stick coming back to 0 does not count as using the controller.
    if (value != 0) padInUse_ = true;
}

void InputState::releaseAll() {
    // Releases are queued and the held flags left alone, so the next beginFrame() reports them as
    // up edges. Turning the index back into a Key works only for enum values below kKeys, because
    // index() masks off higher bits.
    for (int i = 0; i < kKeys; ++i)
        if (held_[i]) keyQueue_.push_back({static_cast<Key>(i), false});
    for (int i = 0; i < kPadButtons; ++i)
        if (padHeld_[i]) padQueue_.push_back({static_cast<PadButton>(i), false});
    for (auto& h : pointers_)
        if (!h.ended) pointerQueue_.push_back({h.id, h.point, false});
    // Axes have no edges to report, so they drop to zero at once.
    padAxes_.fill(0);
}

float InputState::axis(std::string_view name) const {
    // The larger magnitude wins and a tie goes to the first argument. With Left held (-1) and the
    // stick at 0.4 the result is -1; with Left and Right both held the keys cancel to 0 and the
    // stick's 0.4 counts.
    auto either = [](float a, float b) { return std::abs(a) >= std::abs(b) ? a : b; };
    auto keyAxis = [&](Key neg, Key pos) {
        return (keyHeld(pos) ? 1.0f : 0.0f) - (keyHeld(neg) ? 1.0f : 0.0f);
    };
    auto padPair = [&](PadButton neg, PadButton pos) {
        return (padHeld(pos) ? 1.0f : 0.0f) - (padHeld(neg) ? 1.0f : 0.0f);
    };
    float fromDevices = 0;
    if (name == "Horizontal") {
        fromDevices = either(keyAxis(Key::Left, Key::Right),
                             either(padAxis(PadAxis::LeftX), padPair(PadButton::DpadLeft, PadButton::DpadRight)));
    } else if (name == "Vertical") {
        // The triggers work against each other: right 0.8 and left 0.3 give 0.5. LeftY is negated
        // below, so a reading of -0.9 becomes 0.9 and beats that 0.5.
        float triggers = padAxis(PadAxis::TriggerRight) - padAxis(PadAxis::TriggerLeft);
        fromDevices = either(keyAxis(Key::Down, Key::Up), either(triggers, -padAxis(PadAxis::LeftY)));
    } else if (name == "Jump") {
        fromDevices = keyHeld(Key::Space) || padHeld(PadButton::A) ? 1.0f : 0.0f;
    }
    // A non-zero value from setAxis() overrides the devices, also for names the branches above do
    // not know. Setting it to 0 hands the axis back to them.
    for (auto& [n, v] : axes_)
        if (n == name && v != 0) return std::clamp(v, -1.0f, 1.0f);
    return std::clamp(fromDevices, -1.0f, 1.0f);
}

void InputState::beginFrame() {
    // The edge flags are all clear already unless last frame set one.
    if (anyDownOrUp_) {
        downThisFrame_.fill(false);
        upThisFrame_.fill(false);
        padDownThisFrame_.fill(false);
        padUpThisFrame_.fill(false);
        anyDownOrUp_ = false;
    }
    // Sets the edge and anyDownOrUp_ together; the clearing at the top of the next frame depends
    // on that flag, so an edge set without it would stay on.
    auto edge = [this](bool& flag) { flag = anyDownOrUp_ = true; };
    for (auto& e : keyQueue_) {
        int i = index(e.key);
        // Edges come from changes against held_, so a repeated down for a held key gives none. A
        // press and release queued for the same frame set both the down and the up edge and leave
        // the key not held.
        if (e.down && !held_[i]) edge(downThisFrame_[i]);
        if (!e.down && held_[i]) edge(upThisFrame_[i]);
        held_[i] = e.down;
    }
    // Has to come before the pad loop: the controller's B also queues an Escape, and the loop
    // below then sets padInUse_ back to true.
    if (!keyQueue_.empty()) padInUse_ = false;
    keyQueue_.clear();

    for (auto& e : padQueue_) {
        int i = padIndex(e.button);
        if (e.down && !padHeld_[i]) edge(padDownThisFrame_[i]);
        if (!e.down && padHeld_[i]) edge(padUpThisFrame_[i]);
        padHeld_[i] = e.down;
        padInUse_ = true;
    }
    padQueue_.clear();

    // Touches that ended last frame are gone; the rest become stationary.
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(), [](const Held& h) { return h.ended; }),
                    pointers_.end());
    for (auto& h : pointers_) h.fresh = false;
    // Keeps the whole queue for the UI, including events that the loop below ignores.
    edgesThisFrame_ = pointerQueue_;
    for (auto& e : pointerQueue_) {
        // Relies on the erase above: an id that ended last frame must be gone for a new press with
        // it to start a new entry. A second down for a tracked id changes nothing.
        auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Held& h) { return h.id == e.id; });
        if (e.down) {
            if (it == pointers_.end()) pointers_.push_back({e.id, e.point, true, false});
        } else if (it != pointers_.end()) {
            it->point = e.point;
            it->ended = true;
        }
    }
    // Comes after the pad loop, so a touch in the same frame as a button press wins.
    if (!pointerQueue_.empty()) padInUse_ = false;
    pointerQueue_.clear();

    touches_.clear();
    for (auto& h : pointers_) {
        Touch t;
        t.id = h.id;
        // Flips y to a bottom-left origin: at height 720, a point 100 from the top gets y 620.
        t.position = {h.point.x, static_cast<float>(height_) - h.point.y};
        // Ended is tested first, so a tap pressed and released between two frames shows up once as
        // Ended, with no Began.
        t.phase = h.ended ? TouchPhase::Ended : h.fresh ? TouchPhase::Began : TouchPhase::Stationary;
        touches_.push_back(t);
    }
}

namespace {
// The first row of each table is the fallback for both lookups, so None has to stay first.
constexpr std::pair<const char*, Key> kKeyNames[] = {
    {"None", Key::None},     {"Escape", Key::Escape}, {"Left", Key::Left},     {"Right", Key::Right},
    {"Up", Key::Up},         {"Down", Key::Down},     {"PageUp", Key::PageUp}, {"PageDown", Key::PageDown},
    {"Tab", Key::Tab},       {"Return", Key::Return}, {"Space", Key::Space},   {"R", Key::R},
    {"F11", Key::F11},       {"W", Key::W},           {"A", Key::A},           {"S", Key::S},
    {"D", Key::D},           {"P", Key::P},
};
constexpr std::pair<const char*, PadButton> kPadButtonNames[] = {
    {"none", PadButton::None},
    {"a", PadButton::A},
    {"b", PadButton::B},
    {"x", PadButton::X},
    {"y", PadButton::Y},
    {"back", PadButton::Back},
    {"start", PadButton::Start},
    {"leftshoulder", PadButton::LeftShoulder},
    {"rightshoulder", PadButton::RightShoulder},
    {"dpup", PadButton::DpadUp},
    {"dpdown", PadButton::DpadDown},
    {"dpleft", PadButton::DpadLeft},
    {"dpright", PadButton::DpadRight},
};
constexpr std::pair<const char*, PadAxis> kPadAxisNames[] = {
    {"none", PadAxis::None},       {"leftx", PadAxis::LeftX},   {"lefty", PadAxis::LeftY},
    {"rightx", PadAxis::RightX},   {"righty", PadAxis::RightY}, {"triggerleft", PadAxis::TriggerLeft},
    {"triggerright", PadAxis::TriggerRight},
};
template <class E, size_t N>
E fromName(const std::pair<const char*, E> (&table)[N], std::string_view name) {
    // The match is exact, case included: "a" names a pad button but "A" a key. An unknown name
    // gives None.
    for (auto& [n, e] : table)
        if (name == n) return e;
    return table[0].second;
}
template <class E, size_t N>
std::string_view toName(const std::pair<const char*, E> (&table)[N], E value) {
    // The view points at a string literal in the table, so it stays valid after the call.
    for (auto& [n, e] : table)
        if (e == value) return n;
    return table[0].first;
}
const InputState* state() {
    Runtime* rt = Runtime::current();
    return rt ? &rt->input() : nullptr;
}
}  // namespace

namespace Input {
bool keyDown(Key k) { auto* s = state(); return s && s->keyDown(k); }
bool keyUp(Key k) { auto* s = state(); return s && s->keyUp(k); }
bool keyHeld(Key k) { auto* s = state(); return s && s->keyHeld(k); }
bool anyDownOrUp() { auto* s = state(); return s && s->anyDownOrUp(); }
std::span<const Touch> touches() {
    auto* s = state();
    if (!s) return {};
    // Views the InputState's own vector, which beginFrame() clears and refills, so callers must
    // not keep the span past the frame.
    return {s->touches().data(), s->touches().size()};
}
float axis(std::string_view name) { auto* s = state(); return s ? s->axis(name) : 0.0f; }
bool padDown(PadButton b) { auto* s = state(); return s && s->padDown(b); }
bool padUp(PadButton b) { auto* s = state(); return s && s->padUp(b); }
bool padHeld(PadButton b) { auto* s = state(); return s && s->padHeld(b); }
float padAxis(PadAxis a) { auto* s = state(); return s ? s->padAxis(a) : 0.0f; }
bool padInUse() { auto* s = state(); return s && s->padInUse(); }
bool touchScreen() { auto* s = state(); return s && s->touchScreen(); }
int screenWidth() { auto* s = state(); return s ? s->width() : 0; }
int screenHeight() { auto* s = state(); return s ? s->height() : 0; }
Key keyFromName(std::string_view name) { return fromName(kKeyNames, name); }
std::string_view keyName(Key key) { return toName(kKeyNames, key); }
PadButton padButtonFromName(std::string_view name) { return fromName(kPadButtonNames, name); }
std::string_view padButtonName(PadButton b) { return toName(kPadButtonNames, b); }
PadAxis padAxisFromName(std::string_view name) { return fromName(kPadAxisNames, name); }
std::string_view padAxisName(PadAxis a) { return toName(kPadAxisNames, a); }
}  // namespace Input

}  // namespace straddle
