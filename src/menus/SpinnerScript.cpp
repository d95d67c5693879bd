#include "menus/SpinnerScript.h"

#include <algorithm>

#include "platform/engine.h"

namespace straddle {

STRADDLE_REGISTER(SpinnerScript) {
    type.field("circularSilder", &SpinnerScript::circularSilder);
    type.field("time", &SpinnerScript::time);
}

void SpinnerScript::onStart() {
    Time::setScale(1);
    need(circularSilder, "circularSilder").fillAmount = 0;
}

void SpinnerScript::onUpdate() {
    UIImage& image = need(circularSilder, "circularSilder");
    // A turn of no length is always complete; dividing by it would leave the fill NaN
    // whenever the frame's game time is 0 too.
    if (!(time > 0)) {
        image.fillAmount = 0;
        return;
    }
    float fill = std::clamp(image.fillAmount + Time::delta() / time, 0.0f, 1.0f);
    image.fillAmount = fill >= 1.0f ? 0.0f : fill;
}

}  // namespace straddle
