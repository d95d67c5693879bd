#pragma once
// The key legend in a corner of the driving screen: on a desktop it stays until the player has
// driven with the keys or a controller for `drivenSeconds` (they know the keys by then), or at
// most `holdSeconds` of play, fades out over `fadeSeconds` and is gone for the rest of the
// mission; on a touch screen it never shows.

#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

class KeyLegend : public Component {
    STRADDLE_COMPONENT(KeyLegend)
    float holdSeconds = 10;
    float fadeSeconds = 1;
    float drivenSeconds = 3;
    float shownFor = 0;   ///< game seconds the legend has been on screen
    float drivenFor = 0;  ///< of those, seconds with the car steered or driven

    void onCreate() override;
    void onUpdate() override;

private:
    void setOpacity(float factor);
    std::vector<float> baseAlpha_;
    float fadeFrom_ = 10;  ///< seconds on screen when the fade begins
    float opacity_ = 1;  ///< the factor last applied: colours are walked only when it changes
};

}  // namespace straddle
