/*
 * Fades a whole object tree by scaling each colour's alpha from the value recorded at creation, so
 * partly transparent parts keep their proportions.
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
    type.field("shownFor", &KeyLegend::shownFor);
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
    baseAlpha_.clear();
    // Alphas are stored in walking order and matched by position in setOpacity, so the hierarchy
    // must not be rearranged afterwards.
    eachColour(gameObject(), [&](Color& c) { baseAlpha_.push_back(c.a); });
}

void KeyLegend::setOpacity(float factor) {
    if (factor == opacity_) return;
    opacity_ = factor;
    size_t i = 0;
    eachColour(gameObject(), [&](Color& c) {
        if (i < baseAlpha_.size()) c.a = baseAlpha_[i++] * factor;
    });
}

void KeyLegend::onUpdate() {
    if (Input::touchScreen()) {
        gameObject().hide();
        return;
    }
    shownFor += Time::delta();
    // Keeps a fadeSeconds of 0 from dividing by zero.
    float fade = std::max(fadeSeconds, 1e-3f);
    // With a hold of 10 and a fade of 1, shownFor 10.25 gives 0.75.
    float factor = std::clamp(1 - (shownFor - holdSeconds) / fade, 0.0f, 1.0f);
    setOpacity(factor);
    if (factor <= 0) gameObject().hide();
}

}  // namespace straddle
