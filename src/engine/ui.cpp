// The UI layer's logic: rectangle layout, hit testing, buttons and their bindings. The window
// draws what uiDrawList() returns; headless runs use the same layout for touches.
#include "engine/ui_layout.h"

#include <algorithm>

#include "engine/runtime.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace straddle {

// Turns UI components into screen rectangles and pointer edges into button calls. uiDrawList
// gathers the active objects under each outermost canvas in paint order; buttonAt walks such a
// list backwards, testing each target against UI::screenRect, which works the box out from the
// parent chain anew on every call. dispatchPointerToButtons uses that to press, release and click
// buttons, and remembers what each pointer holds in the runtime's heldButtons. A button's events
// go through runBindings to runOperation, which finds component and operation by name when called.
// The registrations tie the field names to the members.
STRADDLE_REGISTER(Canvas) {
    type.field("referenceWidth", &Canvas::referenceWidth);
    type.field("referenceHeight", &Canvas::referenceHeight);
    type.field("sortOrder", &Canvas::sortOrder);
    type.field("portraitScale", &Canvas::portraitScale);
    type.field("roomyFinger", &Canvas::roomyFinger);
}

STRADDLE_REGISTER(UIRect) {
    type.field("anchorMin", &UIRect::anchorMin);
    type.field("anchorMax", &UIRect::anchorMax);
    type.field("pivot", &UIRect::pivot);
    type.field("position", &UIRect::position);
    type.field("size", &UIRect::size);
    type.field("bleed", &UIRect::bleed);
    type.field("phoneLandscape", &UIRect::phoneLandscape);
    type.field("phoneLandscapePosition", &UIRect::phoneLandscapePosition);
    type.field("phoneLandscapeSize", &UIRect::phoneLandscapeSize);
    type.field("phonePortrait", &UIRect::phonePortrait);
    type.field("phonePortraitPosition", &UIRect::phonePortraitPosition);
    type.field("phonePortraitSize", &UIRect::phonePortraitSize);
}

STRADDLE_REGISTER(UIImage) {
    type.field("color", &UIImage::color);
    type.field("image", &UIImage::image);
    type.field("fill", &UIImage::fill);
    type.field("fillAmount", &UIImage::fillAmount);
    type.field("cornerRadius", &UIImage::cornerRadius);
    type.field("raycastTarget", &UIImage::raycastTarget);
}

STRADDLE_REGISTER(UIText) {
    type.field("text", &UIText::text);
    type.field("fontSize", &UIText::fontSize);
    type.field("color", &UIText::color);
    type.field("align", &UIText::align);
    type.field("bold", &UIText::bold);
}

STRADDLE_REGISTER(Button) {
    type.field("interactable", &Button::interactable);
    type.field("onClick", &Button::onClick);
    type.field("onPress", &Button::onPress);
    type.field("onRelease", &Button::onRelease);
    type.field("clickSound", &Button::clickSound);
    type.field("pressedTint", &Button::pressedTint);
    type.field("disabledTint", &Button::disabledTint);
    type.operation("click", &Button::click);
}

// ---- bindings ----

bool FieldTraits<ButtonBinding>::read(const FieldValue& v, FieldContext& c, ButtonBinding& out) {
    // False is returned just for a value that is not an object or a target that cannot be read.
    // The other faults are reported through the context and still return true, so the binding is
    // kept as far as it was filled, and running it later logs an error instead.
    if (v.kind != FieldValue::Kind::Object) return false;
    const FieldValue* target = v.member("target");
    const FieldValue* component = v.member("component");
    const FieldValue* operation = v.member("operation");
    if (!target || !component || !operation || component->kind != FieldValue::Kind::String ||
        operation->kind != FieldValue::Kind::String) {
        c.problem("a binding needs target, component and operation");
        return true;
    }
    if (!FieldTraits<GameObject*>::read(*target, c, out.target)) return false;
    out.component = component->text;
    out.operation = operation->text;
    const TypeInfo* type = Registry::get().find(out.component);
    if (!type) {
        c.problem("binding names unknown component type " + out.component);
        return true;
    }
    const OperationInfo* op = type->operation(out.operation);
    if (!op) {
        c.problem("binding names unknown operation " + out.component + "." + out.operation);
        return true;
    }
    // Cleared first, so that a binding without "arg" does not keep the argument `out` held before.
    out.arg = {};
    if (const FieldValue* arg = v.member("arg")) {
        if (arg->kind == FieldValue::Kind::String) { out.arg.kind = ArgKind::String; out.arg.s = arg->text; }
        else if (arg->kind == FieldValue::Kind::Bool) { out.arg.kind = ArgKind::Bool; out.arg.i = arg->boolean; }
        else if (arg->isNumber()) {
            // A number without a fraction counts as Int: 2.0 becomes Int with i = 2, while 2.5
            // becomes Float with i = 2 and f = 2.5. Both members are set either way.
            out.arg.kind = arg->number == static_cast<long long>(arg->number) ? ArgKind::Int : ArgKind::Float;
            out.arg.i = static_cast<long long>(arg->number);
            out.arg.f = arg->number;
        }
    }
    // A trial conversion whose result is dropped: the argument is stored as written, and
    // runOperation converts it again at each call.
    OpArg converted;
    if (!convertArg(out.arg, op->arg, converted))
        c.problem("binding argument does not fit " + out.component + "." + out.operation);
    // A null target passes here without a report; runBindings logs it when the button is used.
    if (out.target && !out.target->getComponent(out.component))
        c.problem("binding target " + detail::referenceTo(out.target) + " has no " + out.component);
    return true;
}

FieldValue FieldTraits<ButtonBinding>::write(const ButtonBinding& b) {
    FieldValue v;
    v.kind = FieldValue::Kind::Object;
    v.members = {{"target", FieldTraits<GameObject*>::write(b.target)},
                 {"component", FieldValue::of(b.component)},
                 {"operation", FieldValue::of(b.operation)}};
    return v;
}

// Every check comes before the call, so false with `why` means that nothing was run. True means
// that the operation was called, not that it achieved anything.
bool runOperation(GameObject& target, std::string_view component, std::string_view operation, const OpArg& arg,
                  std::string& why) {
    Component* c = target.getComponent(component);
    if (!c) { why = "\"" + target.name() + "\" has no " + std::string(component); return false; }
    const OperationInfo* op = c->type().operation(operation);
    if (!op) { why = std::string(component) + " has no operation " + std::string(operation); return false; }
    OpArg converted;
    if (!convertArg(arg, op->arg, converted)) {
        why = std::string(component) + "." + std::string(operation) + " takes another kind of argument";
        return false;
    }
    Runtime* rt = Runtime::current();
    if (rt) rt->guarded(*c, op->name.c_str(), [&] { op->call(*c, converted); });
    else op->call(*c, converted);
    return true;
}

namespace {
// A binding that cannot run is logged and skipped, and the ones after it still run.
void runBindings(const Button& from, const std::vector<ButtonBinding>& list) {
    for (auto& b : list) {
        std::string why;
        if (!b.target) { Log::error("button \"" + from.gameObject().name() + "\": binding without target"); continue; }
        if (!runOperation(*b.target, b.component, b.operation, b.arg, why))
            Log::error("button \"" + from.gameObject().name() + "\": " + why);
    }
}
bool usable(const Button& b) { return b.interactable && b.isActiveAndEnabled(); }
}  // namespace

// Does not ask for a press first, since it is also registered as an operation that a binding can
// call. The sound starts before the bindings run.
void Button::click() {
    if (!usable(*this)) return;
    if (!clickSound.empty()) Audio::playOnce(clickSound);
    runBindings(*this, onClick);
}

void Button::press() {
    if (!usable(*this)) return;
    pressed_ = true;
    runBindings(*this, onPress);
}

// Does nothing unless press() took effect, so onRelease never runs without a press before it.
// Interactable is not asked again: a button disabled while held still runs onRelease. One that
// went inactive just forgets the press.
void Button::release() {
    if (!pressed_) return;
    pressed_ = false;
    if (!isActiveAndEnabled()) return;
    runBindings(*this, onRelease);
}

// ---- layout ----

float canvasScale(const Canvas& c, int w, int h) {
    // The smaller ratio wins, so the whole reference area fits: 1000x500 on 2000x1500 gives min(2,
    // 3) = 2. Upright, 500x1000 gives 0.5, and a portraitScale of 1.5 makes it 0.75. The lower
    // bounds keep a zero reference size from dividing by zero and a zero portraitScale from
    // shrinking everything to nothing.
    float fit = std::min(w / std::max(c.referenceWidth, 1.0f), h / std::max(c.referenceHeight, 1.0f));
    return h > w ? fit * std::max(c.portraitScale, 0.01f) : fit;
}

float fingerPixels(float millimetres) {
    // 9 mm at 254 dpi is 90 pixels. Without a known dpi the answer is 0, which switches off both
    // the growing of small buttons and the phone layouts.
    Runtime* rt = Runtime::current();
    float dpi = rt ? rt->input().dpi() : 0;
    return dpi > 0 ? millimetres / 25.4f * dpi : 0;
}

namespace {
struct Box { float x, y, w, h; };  // bottom-left origin, screen pixels

// The search begins at the object itself, so a canvas is its own canvas and a nested one hides
// those above it.
Canvas* canvasOf(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (auto* c = p->getComponent<Canvas>()) return c;
    return nullptr;
}

/// The screen, and what its safe area leaves of it, in bottom-left pixels.
struct Screen {
    Box whole, safe;
};
Screen screenOf(int w, int h) {
    Screen s{{0, 0, static_cast<float>(w), static_cast<float>(h)}, {}};
    Runtime* rt = Runtime::current();
    InputState::Insets in = rt ? rt->input().safeArea() : InputState::Insets{};
    // The bottom inset becomes y because the origin is at the bottom left: 1000x500 with 40 left,
    // 40 right and 20 at the bottom leaves {40, 20, 920, 480}. Insets larger than the screen still
    // leave one pixel each way, so the scale stays above zero.
    s.safe = {in.left, in.bottom, std::max(1.0f, w - in.left - in.right), std::max(1.0f, h - in.top - in.bottom)};
    return s;
}

// Measured on the safe area even for a rectangle that bleeds, so both kinds keep the same scale.
float scaleOn(const Canvas& c, const Screen& s) {
    return canvasScale(c, static_cast<int>(s.safe.w), static_cast<int>(s.safe.h));
}

/// A button smaller than a fingertip on this display grows to 9 mm a side, away from its pivot:
/// a centred one about its centre, one held in a corner inward, so that it stays on screen.
Box atLeastFingerSized(Box b, Vec2 pivot) {
    float least = fingerPixels(UI::kFingerMillimetres);
    // With 40 pixels wide and 90 needed, x moves left by 25 for pivot 0.5, by 50 for pivot 1 (the
    // right edge stays put), and not at all for pivot 0.
    if (b.w < least) { b.x -= (least - b.w) * pivot.x; b.w = least; }
    if (b.h < least) { b.y -= (least - b.h) * pivot.y; b.h = least; }
    return b;
}

/// A screen where a fingertip takes more reference pixels than the canvas's layout allows.
bool cramped(const Canvas& c, const Screen& s) {
    float finger = fingerPixels(UI::kFingerMillimetres);
    // A 90 pixel finger at scale 0.5 covers 180 reference pixels, and that is what is compared
    // with roomyFinger.
    return finger > 0 && finger / scaleOn(c, s) > c.roomyFinger;
}

Box layout(const GameObject& o, const Screen& screen) {
    // The recursion ends here: a canvas, nested ones included, takes the safe area and ignores any
    // UIRect of its own.
    if (o.getComponent<Canvas>() || !o.parent()) return screen.safe;
    const UIRect* r = o.getComponent<UIRect>();
    // An object without a UIRect passes its parent's box on unchanged to its children.
    if (!r) return layout(*o.parent(), screen);
    // A bleeding rectangle is anchored to the whole screen, however deep it sits, and its parents'
    // boxes play no part.
    Box parent = r->bleed ? screen.whole : layout(*o.parent(), screen);
    const Canvas* canvas = canvasOf(o);
    float s = canvas ? scaleOn(*canvas, screen) : 1.0f;
    Vec2 position = r->position, size = r->size;
    if (canvas && (r->phoneLandscape || r->phonePortrait) && cramped(*canvas, screen)) {
        bool upright = screen.whole.h > screen.whole.w;
        // Each orientation has its own switch; when the one for this orientation is off, the
        // ordinary position and size stay.
        if (upright && r->phonePortrait) { position = r->phonePortraitPosition; size = r->phonePortraitSize; }
        if (!upright && r->phoneLandscape) { position = r->phoneLandscapePosition; size = r->phoneLandscapeSize; }
    }
    float ax0 = parent.x + r->anchorMin.x * parent.w, ay0 = parent.y + r->anchorMin.y * parent.h;
    float ax1 = parent.x + r->anchorMax.x * parent.w, ay1 = parent.y + r->anchorMax.y * parent.h;
    // Size is added to the span between the anchors. Anchors 0 and 1 in a 1000 pixel parent with
    // size -40 at scale 0.5 give 980 wide; with pivot 0.5 and position 0 the box starts at x = 10.
    // Where the anchors coincide, size alone sets the width.
    float bw = (ax1 - ax0) + size.x * s, bh = (ay1 - ay0) + size.y * s;
    float px = ax0 + (ax1 - ax0) * r->pivot.x + position.x * s;
    float py = ay0 + (ay1 - ay0) * r->pivot.y + position.y * s;
    Box box{px - bw * r->pivot.x, py - bh * r->pivot.y, bw, bh};
    // Grown within layout, so children are placed in the enlarged box and hit tests see it too.
    if (o.getComponent<Button>()) box = atLeastFingerSized(box, r->pivot);
    return box;
}

// Parents come before their children and earlier siblings before later ones, so what follows in
// the list is painted on top. An inactive object drops its whole subtree.
void collect(GameObject& o, std::vector<GameObject*>& out) {
    if (!o.activeSelf()) return;
    out.push_back(&o);
    for (auto* c : o.children()) collect(*c, out);
}
}  // namespace

std::vector<GameObject*> uiDrawList() {
    std::vector<GameObject*> out;
    uiDrawList(out);
    return out;
}

void uiDrawList(std::vector<GameObject*>& out) {
    out.clear();
    // Kept between calls (the UI lives on the main thread): a frame's list allocates nothing.
    static std::vector<std::pair<int, GameObject*>> canvases;
    canvases.clear();
    Runtime* rt = Runtime::current();
    if (!rt) return;
    auto consider = [&](GameObject& o) {
        auto* c = o.getComponent<Canvas>();
        // A nested canvas is reached through the outermost one; taking it as a root as well would
        // list its objects twice. Its own sortOrder therefore has no effect here.
        bool outermost = !o.parent() || !canvasOf(*o.parent());
        if (c && outermost && c->isActiveAndEnabled()) canvases.emplace_back(c->sortOrder, &o);
    };
    if (rt->scene())
        for (auto& o : rt->scene()->objects()) consider(*o);
    for (auto& o : rt->persistentObjects()) consider(*o);
    // Stable, so canvases with equal sortOrder keep the order they were found in: scene objects
    // first, persistent ones after and thus on top.
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [_, c] : canvases) collect(*c, out);
}

float uiScaleOf(const GameObject& o) {
    Runtime* rt = Runtime::current();
    const Canvas* c = canvasOf(o);
    if (!rt || !c) return 1.0f;
    return scaleOn(*c, screenOf(rt->input().width(), rt->input().height()));
}

namespace UI {
Rect screenRect(const GameObject& object) {
    Runtime* rt = Runtime::current();
    if (!rt || !canvasOf(object)) return {};
    int h = rt->input().height();
    Box b = layout(object, screenOf(rt->input().width(), h));
    // Flips to a top-left origin: on a screen 500 high, a box at y = 20 and 50 high gets its top
    // at 430.
    return {b.x, static_cast<float>(h) - (b.y + b.h), b.w, b.h};
}

Button* buttonAt(Vec2 point) { return buttonAt(uiDrawList(), point); }
}  // namespace UI

// Goes from the last painted object to the first, so the list must be in paint order.
Button* buttonAt(const std::vector<GameObject*>& list, Vec2 point) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        GameObject* o = *it;
        // Asked again because an object may have been switched off since the caller's list was
        // made.
        if (!o->activeInHierarchy()) continue;
        auto* image = o->getComponent<UIImage>();
        auto* own = o->getComponent<Button>();
        bool target = (image && image->isActiveAndEnabled() && image->raycastTarget) || (own && own->isActiveAndEnabled());
        if (!target || !UI::screenRect(*o).contains(point)) continue;
        // The topmost target takes the touch; it belongs to the nearest button above it, if any.
        for (GameObject* p = o; p; p = p->parent())
            if (auto* b = p->getComponent<Button>(); b && b->isActiveAndEnabled())
                return b->interactable ? b : nullptr;
        // A target with no enabled button at or above it still ends the search, as a
        // non-interactable button does, so nothing painted beneath it receives the touch.
        return nullptr;
    }
    return nullptr;
}

void dispatchPointerToButtons() {
    Runtime* rt = Runtime::current();
    if (!rt) return;
    auto& held = rt->heldButtons;  // pointer id -> pressed button; emptied when the scene unloads
    for (auto& e : rt->input().pointerEdges()) {
        if (e.down) {
            if (Button* b = UI::buttonAt(e.point)) {
                // Recorded before press(), because onPress bindings run inside it: should one
                // empty the list by unloading the scene, an entry added afterwards would outlive
                // its button.
                held.emplace_back(e.id, b);
                b->press();
            }
            continue;
        }
        auto it = std::find_if(held.begin(), held.end(), [&](auto& p) { return p.first == e.id; });
        // This pointer went down on no button, or the list has been emptied since.
        if (it == held.end()) continue;
        auto* b = static_cast<Button*>(it->second);
        // The entry goes before any binding runs, since a binding may change the list and leave
        // `it` invalid.
        held.erase(it);
        b->release();
        // Clicks when the pointer lifts over the button it pressed; sliding off gives a release
        // alone. The hit test follows release(), so it sees whatever onRelease changed, and
        // onRelease runs before onClick.
        if (UI::buttonAt(e.point) == b) b->click();
    }
}

}  // namespace straddle
