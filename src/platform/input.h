#pragma once
// Keys, touches and named axes as the game reads them in a frame. The window feeds them from
// the keyboard, mouse, touch screen and game controllers; the automation script feeds them
// headless. The device's back key arrives as Escape.

#include <span>
#include <string_view>

#include "platform/field.h"
#include "platform/math.h"

namespace straddle {

enum class Key { None, Escape, Left, Right, Up, Down, PageUp, PageDown, Tab, Return, Space, R, F11, W, A, S, D, P };

/// A game controller's buttons and axes (every connected controller counts as one).
enum class PadButton { None, A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight };
enum class PadAxis { None, LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int id = 0;
    /// Pixels with the origin at the bottom left of the screen.
    Vec2 position{};
    TouchPhase phase = TouchPhase::Began;
};

namespace Input {
/// The key went down this frame.
bool keyDown(Key key);
/// The key went up this frame.
bool keyUp(Key key);
/// The key is held.
bool keyHeld(Key key);
/// Some key or controller button went down or up this frame. When none did, every keyDown,
/// keyUp, padDown and padUp of the frame reads false: one question instead of a dozen.
bool anyDownOrUp();
/// Current touches (a held left mouse button counts as touch 0).
std::span<const Touch> touches();
/// Named axis: "Horizontal" and "Vertical" in -1..1 (arrow keys, controller stick and pedals),
/// "Jump" in 0..1 (Space, controller A). Unknown names read 0.
float axis(std::string_view name);
/// The controller button went down / up this frame, or is held.
bool padDown(PadButton button);
bool padUp(PadButton button);
bool padHeld(PadButton button);
/// A controller axis: sticks -1..1 (right and down positive, dead zone removed), triggers 0..1.
float padAxis(PadAxis axis);
/// A controller has been used (a button or an axis) more recently than a touch or the keyboard.
bool padInUse();
/// The device plays by touch (a touch screen is present or a finger touched it).
bool touchScreen();
/// Screen size in pixels.
int screenWidth();
int screenHeight();
/// Key names as scene files and scripts write them ("PageUp", "Return"); Key::None if unknown.
Key keyFromName(std::string_view name);
std::string_view keyName(Key key);
/// Controller names as SDL writes them ("a", "start", "dpleft", "leftx", "triggerright").
PadButton padButtonFromName(std::string_view name);
std::string_view padButtonName(PadButton button);
PadAxis padAxisFromName(std::string_view name);
std::string_view padAxisName(PadAxis axis);
}  // namespace Input

template <> struct FieldTraits<Key> {
    static bool read(const FieldValue& v, FieldContext&, Key& out) {
        if (v.kind != FieldValue::Kind::String) return false;
        out = Input::keyFromName(v.text);
        return out != Key::None || v.text == "None";
    }
    static FieldValue write(Key k) { return FieldValue::of(std::string(Input::keyName(k))); }
};

template <> struct FieldTraits<PadButton> {
    static bool read(const FieldValue& v, FieldContext&, PadButton& out) {
        if (v.kind != FieldValue::Kind::String) return false;
        out = Input::padButtonFromName(v.text);
        return out != PadButton::None || v.text == "none";
    }
    static FieldValue write(PadButton b) { return FieldValue::of(std::string(Input::padButtonName(b))); }
};

template <> struct FieldTraits<PadAxis> {
    static bool read(const FieldValue& v, FieldContext&, PadAxis& out) {
        if (v.kind != FieldValue::Kind::String) return false;
        out = Input::padAxisFromName(v.text);
        return out != PadAxis::None || v.text == "none";
    }
    static FieldValue write(PadAxis a) { return FieldValue::of(std::string(Input::padAxisName(a))); }
};

}  // namespace straddle
