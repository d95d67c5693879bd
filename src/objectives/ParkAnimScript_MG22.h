#pragma once
// On the loading trigger (tagged "ParkAnim"): holds the pieces of the loading scene that the
// car's ParkAnimContt_MG22 sets going, and lays them out before play.

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

class ParkAnimScript_MG22 : public Component {
    STRADDLE_COMPONENT(ParkAnimScript_MG22)
    /// The ramp: shown at start; its animator and audio source start with the scene.
    GameObject* truckramp = nullptr;
    /// A second ramp, hidden at start.
    GameObject* truckramp0 = nullptr;
    /// The loading scene's camera, shown when it starts.
    GameObject* parkanimcam = nullptr;
    /// Level content that makes way when it starts.
    GameObject* animcontent1 = nullptr;

    void onStart() override;
};

}  // namespace straddle
