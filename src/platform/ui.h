#pragma once
// The on-screen layer: a canvas scaled to a reference resolution, anchored rectangles, images,
// texts and buttons. A UI object is any object with a UIRect below a Canvas object.

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/field.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace straddle {

/// Root of a screen layer. Its children's rectangles are laid out in reference pixels and
/// scaled so that the whole reference rectangle fits the screen (the smaller of the two ratios).
class Canvas : public Component {
    STRADDLE_COMPONENT(Canvas)
    float referenceWidth = 1920, referenceHeight = 1080;
    int sortOrder = 0;  ///< higher draws on top
    /// On a screen held upright, the fitted scale times this: a layer whose widest part is
    /// narrower than the reference (the driving screen, its dialogs) grows to thumb size.
    float portraitScale = 1;
    /// The most reference pixels a fingertip (9 mm) may take for the layout as drawn: on a
    /// screen where it takes more (a phone), rectangles with a phone arrangement take it.
    float roomyFinger = 120;
};

/// An anchored rectangle relative to the parent's rectangle (anchors 0..1, origin bottom left).
class UIRect : public Component {
    STRADDLE_COMPONENT(UIRect)
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{};   ///< pivot offset from the anchors, reference pixels
    Vec2 size{100, 100};  ///< added to the anchors' span, reference pixels
    /// Laid out against the whole screen rather than its safe area: a backdrop that dims
    /// everything, under a notch too.
    bool bleed = false;
    /// The arrangement on a cramped canvas (Canvas::roomyFinger), held sideways and upright:
    /// when the flag is set, the position and size replace the ones above.
    bool phoneLandscape = false;
    Vec2 phoneLandscapePosition{}, phoneLandscapeSize{100, 100};
    bool phonePortrait = false;
    Vec2 phonePortraitPosition{}, phonePortraitSize{100, 100};
};

class UIImage : public Component {
    STRADDLE_COMPONENT(UIImage)
    enum class Fill { None, Horizontal, Radial };
    Color color{};
    std::string image;   ///< assets/images/NAME.png; empty: plain colour
    Fill fill = Fill::None;
    float fillAmount = 1.0f;
    float cornerRadius = 0;  ///< reference pixels
    bool raycastTarget = true;
};

template <> struct FieldTraits<UIImage::Fill> {
    using F = UIImage::Fill;
    static bool read(const FieldValue& v, FieldContext&, F& out) {
        return enumRead(v, out, {{"None", F::None}, {"Horizontal", F::Horizontal}, {"Radial", F::Radial}});
    }
    static FieldValue write(F f) {
        return enumWrite(f, {{"None", F::None}, {"Horizontal", F::Horizontal}, {"Radial", F::Radial}});
    }
};

class UIText : public Component {
    STRADDLE_COMPONENT(UIText)
    enum class Align { Left, Center, Right };
    std::string text;
    float fontSize = 36;  ///< reference pixels
    Color color{1, 1, 1, 1};
    Align align = Align::Center;
    bool bold = false;
};

template <> struct FieldTraits<UIText::Align> {
    using A = UIText::Align;
    static bool read(const FieldValue& v, FieldContext&, A& out) {
        return enumRead(v, out, {{"Left", A::Left}, {"Center", A::Center}, {"Right", A::Right}});
    }
    static FieldValue write(A a) {
        return enumWrite(a, {{"Left", A::Left}, {"Center", A::Center}, {"Right", A::Right}});
    }
};

/// One button binding: a public operation of a component on a target object.
struct ButtonBinding {
    GameObject* target = nullptr;
    std::string component;
    std::string operation;
    OpArg arg;  ///< kind None when the binding has no argument
};

template <> struct FieldTraits<ButtonBinding> {
    /// {"target": "#id", "component": "Type", "operation": "name", "arg": 3 | "text"}; checks
    /// that the type and operation exist and that the argument fits.
    static bool read(const FieldValue& v, FieldContext& c, ButtonBinding& out);
    static FieldValue write(const ButtonBinding& b);
};

class Button : public Component {
    STRADDLE_COMPONENT(Button)
    bool interactable = true;
    std::vector<ButtonBinding> onClick, onPress, onRelease;
    /// Sounds once at each click, as an effect that outlives a scene swap (PLAY loads the next
    /// screen in the same frame); empty for buttons whose operation sounds itself.
    AudioClip clickSound;
    /// Tints of the button's image in its states.
    Color pressedTint{0.78f, 0.78f, 0.78f, 1}, disabledTint{0.6f, 0.6f, 0.6f, 0.6f};

    /// Runs the bindings as a pointer would (only while active and interactable).
    void click();
    void press();
    void release();
    bool pressed() const { return pressed_; }

private:
    bool pressed_ = false;
};

/// Keys and controller buttons that click a button on the screen: when one goes down, the
/// first of `buttons` that is shown, interactable and not covered by another layer is clicked.
class ButtonShortcut : public Component {
    STRADDLE_COMPONENT(ButtonShortcut)
    std::vector<Key> keys;
    std::vector<PadButton> padButtons;
    std::vector<Button*> buttons;
    /// When set, the shortcut works only while this object is shown (and was in the frame
    /// before, so that the press that showed it does not also count here).
    GameObject* onlyWhileShown = nullptr;
    void onUpdate() override;

private:
    bool wasShown_ = false;
};

/// A focus for the controller: its d-pad (or left stick) moves between the buttons on the
/// screen, `activate` clicks the focused one. With `arrowKeys` the arrow keys move it too and
/// `activateKey` clicks. `ring`, a UI object right under a canvas, is laid over the focused
/// button while the controller or those keys are in use (a touch or a click hides it).
class MenuFocus : public Component {
    STRADDLE_COMPONENT(MenuFocus)
    GameObject* ring = nullptr;
    /// While this object is shown the d-pad belongs to the game (the driving controls): no focus.
    GameObject* offWhileShown = nullptr;
    PadButton activate = PadButton::A;
    bool arrowKeys = false;
    Key activateKey = Key::None;
    /// Where the focus lands when it has none: the first of these on screen, else the first
    /// button of the topmost layer.
    std::vector<Button*> preferred;
    float ringMargin = 14;  ///< reference pixels the ring stands out around the button
    /// The focused button, or null.
    Button* focused() const;
    void onUpdate() override;
    void onDisable() override;

private:
    void placeRing();
    bool navigating() const;
    Button* startingPoint(const std::vector<Button*>& list) const;
    Button* focused_ = nullptr;
    Vec2 lastStick_{};
    bool byKeys_ = false;  ///< the keys moved the focus last, not a pointer
};

namespace UI {
/// The smallest side of a button on a display whose DPI is known, in millimetres: smaller
/// buttons are laid out that large, growing away from their pivot (a corner button inward).
inline constexpr float kFingerMillimetres = 9;
/// Where a screen has no room for that, no button may be smaller than this.
inline constexpr float kLeastFingerMillimetres = 7;
/// Buttons a player can reach now: shown, interactable and uncovered at their centre, in
/// drawing order (the topmost layer last).
std::vector<Button*> reachableButtons();
/// The rectangle of a UI object on the screen in pixels, origin top left; empty if it is none.
Rect screenRect(const GameObject& object);
/// The topmost active, interactable button under a screen point (pixels, origin top left).
Button* buttonAt(Vec2 screenPoint);
}  // namespace UI

}  // namespace straddle
