/*
 * Fades a legend's images and texts out after a hold time, or sooner once the player has driven
 * long enough, then hides the object. onCreate records the starting alphas; onUpdate works out one
 * factor per frame, which setOpacity applies to them. A touch screen hides the legend at once.
 */
#include "gameplay/KeyLegend.h"

#include <algorithm>
#include <functional>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace straddle {

STRADDLE_REGISTER(KeyLegend) {
    type.field("holdSeconds", &KeyLegend::holdSeconds);
    type.field("fadeSeconds", &KeyLegend::fadeSeconds);
    type.field("drivenSeconds", &KeyLegend::drivenSeconds);
    type.field("shownFor", &KeyLegend::shownFor);
    type.field("drivenFor", &KeyLegend::drivenFor);
}

namespace {
/// Every image and text colour of the legend, in hierarchy order.
void eachColour(GameObject& o, const std::function<void(Color&)>& f) {
    if (auto* image = o.getComponent<UIImage>()) f(image->color);
    if (auto* text = o.getComponent<UIText>()) f(text->color);
    for (GameObject* child : o.children()) eachColour(*child, f);
}
}  // namespace

void KeyLegend::onCreate() {
    opacity_ = 1;
    fadeFrom_ = holdSeconds;
    baseAlpha_.clear();
    eachColour(gameObject(), [&](Color& c) { baseAlpha_.push_back(c.a); });
}

void KeyLegend::setOpacity(float factor) {
    if (factor == opacity_) return;
    opacity_ = factor;
    size_t i = 0;
    eachColour(gameObject(), [&](Color& c) {
        // Scales the recorded alpha, not the current one, so calls don't compound; the index needs
        // the same walk order as onCreate.
        if (i < baseAlpha_.size()) c.a = baseAlpha_[i++] * factor;
    });
}

void KeyLegend::onUpdate() {
    if (Input::touchScreen()) {
        gameObject().hide();
        return;
    }
    shownFor += Time::delta();
    bool driving = Input::axis("Horizontal") != 0 || Input::axis("Vertical") != 0;
    // Driving time adds up across stops; the min below keeps late driving from restarting a fade.
    if (driving && drivenFor < drivenSeconds) {
        drivenFor += Time::delta();
        // once begun the fade runs on game time, even if the driving stops
        if (drivenFor >= drivenSeconds) fadeFrom_ = std::min(fadeFrom_, shownFor);
    }
    float fade = std::max(fadeSeconds, 1e-3f);
    // With fadeFrom_ 8 and a fade of 2, shownFor 9 gives 0.5.
    float factor = std::clamp(1 - (shownFor - fadeFrom_) / fade, 0.0f, 1.0f);
    setOpacity(factor);
    if (factor <= 0) gameObject().hide();
}

}  // namespace straddle
