#pragma once
// The key legend in a corner of the driving screen: on a desktop it stays for `holdSeconds` of
// play, fades out over `fadeSeconds` and is gone for the rest of the mission; on a touch
// screen it never shows.

#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

class KeyLegend : public Component {
    STRADDLE_COMPONENT(KeyLegend)
    float holdSeconds = 10;
    float fadeSeconds = 1;
    float shownFor = 0;  ///< game seconds the legend has been on screen

    void onCreate() override;
    void onUpdate() override;

private:
    void setOpacity(float factor);
    std::vector<float> baseAlpha_;
    float opacity_ = 1;  ///< the factor last applied: colours are walked only when it changes
};

}  // namespace straddle
