#pragma once
// On the player's car: driving into a trigger tagged "ParkAnim" hands the car to a scripted
// loading scene. The controls go, the car is placed on the carrier and carried along, the
// ramp and its camera play, the countdown stops, and a moment later the pedal is pressed for
// the player so the car rolls off by itself.

#include "platform/component.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace straddle {

class Controlsvertical;

class ParkAnimContt_MG22 : public Component {
    STRADDLE_COMPONENT(ParkAnimContt_MG22)
    /// The car that is placed and carried; has a rigid body.
    GameObject* car = nullptr;
    /// The drive control carrying the pedal Controlsvertical.
    GameObject* racebtn = nullptr;
    /// The carrier, with a Carposeeee_MG22.
    GameObject* carpos = nullptr;

    void onTriggerEnter(Collider& other) override;

private:
    Controlsvertical& pedal() const;
    void placeOnCarrier(GameObject& trigger);
    void playLoadingScene(GameObject& trigger);
    Sequence Animparkdelay();
};

}  // namespace straddle
