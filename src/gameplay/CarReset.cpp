#include "gameplay/CarReset.h"

#include <cmath>
#include <string>

#include "car/ElevatorScript_A22.h"
#include "car/VehicleManager.h"
#include "gameplay/PanelsHandler_A22.h"
#include "gameplay/TimeManager_A22.h"
#include "gameplay/missionstart_A22.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "state/run.h"

namespace straddle {

STRADDLE_REGISTER(CarReset) {
    type.field("key", &CarReset::key);
    type.field("padButton", &CarReset::padButton);
    type.field("penaltySeconds", &CarReset::penaltySeconds);
    type.operation("ResetCar", &CarReset::ResetCar);
}

namespace {

VehicleController* currentCar() {
    GameObject* holder = Find::byTag("VManager");
    VehicleManager* manager = holder ? holder->getComponent<VehicleManager>() : nullptr;
    return manager ? manager->m_currentVehicle : nullptr;
}

/// The way the car drives, on the ground plane: its nose, or its tail when it was reversing.
float drivingYaw(VehicleController& car) {
    Vec3 ahead = car.transform().forward();
    if (car.speed() < -0.3f) ahead = ahead * -1.0f;
    return std::atan2(ahead.x, ahead.z) * kRadToDeg;
}

}  // namespace

void CarReset::onUpdate() {
    rememberPlaces();
    if (missionstart_A22::again || TimeManager_A22::isGamePaused) return;  // only in play
    if (Input::keyDown(key) || Input::padDown(padButton)) ResetCar();
}

void CarReset::rememberPlaces() {
    VehicleController* car = currentCar();
    if (!car) return;
    // A car taken over is remembered where it starts; each checkpoint passed moves the place on.
    if (car != lastCar_) {
        lastCar_ = car;
        point_ = 0;
        remember(*car);
    } else if (run::checkpointsPassed != lastCheckpoint_) {
        point_ = run::checkpointsPassed;
        remember(*car);
    }
    lastCheckpoint_ = run::checkpointsPassed;
}

void CarReset::remember(VehicleController& car) {
    position_ = car.transform().position();
    yaw_ = drivingYaw(car);
}

void CarReset::ResetCar() {
    PanelsHandler_A22* panels = gameObject().getComponent<PanelsHandler_A22>();
    if (panels && panels->pausedByPlayer()) panels->Btn_Resume();
    VehicleController* car = currentCar();
    if (!car || !lastCar_ || car != lastCar_ || missionstart_A22::again) return;
    GameObject& object = car->gameObject();
    if (!lowerAfterReset(object)) {
        Log::info("reset car: " + object.name() + " is standing up or sitting down; try again when it is done");
        return;
    }
    RigidBody* body = object.getComponent<RigidBody>();
    if (!body) return;
    body->teleport(position_, Quat::euler(0, yaw_, 0));
    body->setVelocity({});
    body->setAngularVelocity({});
    car->resetVehicle();
    if (TimeManager_A22* clock = gameObject().getComponent<TimeManager_A22>(); clock && clock->enabled())
        clock->timeToCompleteLevel -= penaltySeconds;
    Log::info("reset car: " + object.name() + " back to checkpoint " + std::to_string(point_) + ", " +
              std::to_string(static_cast<int>(penaltySeconds)) + " s off the clock");
}

bool CarReset::lowerAfterReset(GameObject& car) {
    // A raised car is lowered where it is put back: its sit-down runs from there. Half-way up or
    // down (neither button offered) it is left to finish.
    ElevatorScript_A22* elevator = car.getComponent<ElevatorScript_A22>();
    if (!elevator) return true;
    bool raised = elevator->SitDown && elevator->SitDown->activeSelf();
    bool lowered = elevator->StandUp && elevator->StandUp->activeSelf();
    if (raised) elevator->sitDown();
    return raised || lowered;
}

}  // namespace straddle
