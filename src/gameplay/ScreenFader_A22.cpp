/*
 * Moves one colour a little further each frame towards all zeros or all ones. The two Fade
 * operations set speed and direction, and onUpdate applies them to the component found in onStart.
 */
#include "gameplay/ScreenFader_A22.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace straddle {

STRADDLE_REGISTER(ScreenFader_A22) {
    type.field("fadeSpeed", &ScreenFader_A22::fadeSpeed);
    type.field("DoFade", &ScreenFader_A22::DoFade);
    type.field("UnDoFade", &ScreenFader_A22::UnDoFade);
    type.operation("FadeToClear", &ScreenFader_A22::FadeToClear);
    type.operation("FadeToBlack", &ScreenFader_A22::FadeToBlack);
}

// An image takes precedence over a sprite. The fade-in direction is set at once, but nothing moves
// while fadeSpeed is 0.
void ScreenFader_A22::onStart() {
    image_ = gameObject().getComponent<UIImage>();
    if (!image_) sprite_ = gameObject().getComponent<SpriteRenderer>();
    DoFade = false;
    UnDoFade = true;
}

void ScreenFader_A22::FadeToClear(float setfadespeed) {
    fadeSpeed = setfadespeed;
    DoFade = false;
    UnDoFade = true;
}

void ScreenFader_A22::FadeToBlack(float setfadespeed) {
    fadeSpeed = setfadespeed;
    DoFade = true;
    UnDoFade = false;
}

static Color towards(Color c, float goal, float f) {
    return {c.r + (goal - c.r) * f, c.g + (goal - c.g) * f, c.b + (goal - c.b) * f, c.a + (goal - c.a) * f};
}

void ScreenFader_A22::onUpdate() {
    Color* colour = sprite_ ? &sprite_->color : image_ ? &image_->color : nullptr;
    if (!colour) return;  // nothing on this object to fade
    // The step is a share of the remaining distance, so the fade slows as it nears its goal: at
    // 0.2 a channel goes 0, 0.2, 0.36. Capping it at 1 prevents overshoot after a long frame.
    const float f = std::clamp(fadeSpeed * Time::realDelta(), 0.0f, 1.0f);
    if (DoFade) *colour = towards(*colour, 0, f);
    if (UnDoFade) *colour = towards(*colour, 1, f);
}

}  // namespace straddle
