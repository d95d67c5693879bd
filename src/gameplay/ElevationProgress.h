#pragma once
// While the car stands up or sits down neither button is shown; in their place a ring fills
// over the sequence's time, so the player sees why there is no button and when it comes back.

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace straddle {

class ElevationProgress : public Component {
    STRADDLE_COMPONENT(ElevationProgress)
    GameObject *standUp = nullptr, *sitDown = nullptr;
    /// The ring shown in the buttons' place, and its radial fill.
    GameObject* ring = nullptr;
    UIImage* fill = nullptr;
    UIText* label = nullptr;
    /// How long the stand-up and the sit-down take (s).
    float seconds = 3;
    /// The hydraulics heard as the body rises and as it lowers.
    AudioSource* audio = nullptr;
    AudioClip riseSound, lowerSound;

    void onStart() override;
    void onUpdate() override;

private:
    float moving_ = -1;  ///< s since both buttons went; < 0 while one shows
    bool rising_ = true;
};

}  // namespace straddle
