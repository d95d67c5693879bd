#pragma once
// Keys, touches and named axes as the game reads them in a frame. The window feeds them from
// the keyboard, mouse, touch screen and game controllers; the automation script feeds them
// headless. The device's back key arrives as Escape.

#include <span>
#include <string_view>

#include "platform/field.h"
#include "platform/math.h"

namespace straddle {

enum class Key { None, Escape, Left, Right, Up, Down, PageUp, PageDown, Tab, Return, Space, R, F11 };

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
/// Current touches (a held left mouse button counts as touch 0).
std::span<const Touch> touches();
/// Named axis: "Horizontal" and "Vertical" in -1..1 (arrow keys, controller stick and pedals),
/// "Jump" in 0..1 (Space, controller A). Unknown names read 0.
float axis(std::string_view name);
/// Screen size in pixels.
int screenWidth();
int screenHeight();
/// Key names as scene files and scripts write them ("PageUp", "Return"); Key::None if unknown.
Key keyFromName(std::string_view name);
std::string_view keyName(Key key);
}  // namespace Input

template <> struct FieldTraits<Key> {
    static bool read(const FieldValue& v, FieldContext&, Key& out) {
        if (v.kind != FieldValue::Kind::String) return false;
        out = Input::keyFromName(v.text);
        return out != Key::None || v.text == "None";
    }
    static FieldValue write(Key k) { return FieldValue::of(std::string(Input::keyName(k))); }
};

}  // namespace straddle
