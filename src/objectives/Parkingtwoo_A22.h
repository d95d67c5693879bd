#pragma once
// A parking bay of a chain: with a next bay assigned, any player car parked here ends its stage
// and hands over to the next car; without one, this is the final bay and parking here wins the
// mission with the finish camera. Every touch restarts the checkpoint route.

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace straddle {

class Parkingtwoo_A22 : public Component {
    STRADDLE_COMPONENT(Parkingtwoo_A22)
    /// The next bay; unset on the mission's final bay.
    GameObject* nextprk = nullptr;
    /// Carries the Objconttt_A22 whose elevate buttons swap at a stage change.
    GameObject* objcont = nullptr;
    /// Where the camera is held at the final bay.
    GameObject* FinishCam = nullptr;
    /// The finish-camera rig, brought to the bay; may be unset.
    GameObject* FinishCamOuter = nullptr;
    UIText* counterBack = nullptr;

    void onCollisionEnter(const Collision& collision) override;

private:
    void stageParked(GameObject& car);
    void finalParked(GameObject& car);
    void bringFinishCamera();
    void stopReacting();
    Sequence success2();
};

}  // namespace straddle
