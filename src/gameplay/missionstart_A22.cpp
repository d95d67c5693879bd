/*
 * Runs a level as two lists of table steps, both carried out by apply(). onCreate() reads the
 * level number, holds the controls and applies the creation steps; StartMission() later clears the
 * strikes, swaps the dialog for the game's controls, frees the cars and calls StartGamePlay() for
 * the mission steps. Num links the two halves, so both work on the level read at creation. Scene
 * references are checked when they are used, and a missing one stops the work at that point,
 * except while myCars is being released.
 */
#include "gameplay/missionstart_A22.h"

#include <string>

#include "ads/AdFacade.h"
#include "gameplay/LevelTable.h"
#include "gameplay/PanelsHandler_A22.h"
#include "gameplay/TimeManager_A22.h"
#include "gameplay/VehicleManagerLink.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/settings.h"
#include "platform/vehicle.h"
#include "state/keys.h"

namespace straddle {

STRADDLE_REGISTER(missionstart_A22) {
    using M = missionstart_A22;
    type.field("Num", &M::Num);
    type.field("car1", &M::car1);
    type.field("car2", &M::car2);
    type.field("car3", &M::car3);
    type.field("car4", &M::car4);
    type.field("LoadedTruck", &M::LoadedTruck);
    type.field("Dummytruck", &M::Dummytruck);
    type.field("Shipp", &M::Shipp);
    type.field("LoadedAmbulance", &M::LoadedAmbulance);
    type.field("LoadedCar", &M::LoadedCar);
    type.field("ShipAmbulance", &M::ShipAmbulance);
    type.field("ShipCar", &M::ShipCar);
    type.field("Cityenv", &M::Cityenv);
    type.field("HillsEnv", &M::HillsEnv);
    type.field("L3Hidefnce", &M::L3Hidefnce);
    type.field("loaded2", &M::loaded2);
    type.field("loaded3", &M::loaded3);
    type.field("loaded4", &M::loaded4);
    type.field("L4Data", &M::L4Data);
    type.field("lftbtn", &M::lftbtn);
    type.field("rghtbtn", &M::rghtbtn);
    type.field("L6DummyCars", &M::L6DummyCars);
    type.field("L7DummyCars", &M::L7DummyCars);
    type.field("PPL1", &M::PPL1);
    type.field("PPL5", &M::PPL5);
    type.field("PPL6", &M::PPL6);
    type.field("PPL5N", &M::PPL5N);
    type.field("PPL6N", &M::PPL6N);
    type.field("PPL7N", &M::PPL7N);
    type.field("PPL8", &M::PPL8);
    type.field("PPL8N", &M::PPL8N);
    type.field("PPL9N", &M::PPL9N);
    type.field("PPL10N", &M::PPL10N);
    type.field("PPL11N", &M::PPL11N);
    type.field("PPL12N", &M::PPL12N);
    type.field("L1CP1", &M::L1CP1);
    type.field("L1cp2", &M::L1cp2);
    type.field("L6CP1", &M::L6CP1);
    type.field("L6cp2", &M::L6cp2);
    type.field("L6truckpos", &M::L6truckpos);
    type.field("dummytruckpose", &M::dummytruckpose);
    type.field("L5NCP1", &M::L5NCP1);
    type.field("L5Ncp2", &M::L5Ncp2);
    type.field("loadedtruckposeL6", &M::loadedtruckposeL6);
    type.field("L7NCP1", &M::L7NCP1);
    type.field("L7Ncp2", &M::L7Ncp2);
    type.field("L7Ntruckpos", &M::L7Ntruckpos);
    type.field("L8NCP1", &M::L8NCP1);
    type.field("L8Ncp2", &M::L8Ncp2);
    type.field("L8Ntruckpos", &M::L8Ntruckpos);
    type.field("loadedtruckposeL9", &M::loadedtruckposeL9);
    type.field("dummytruckposeL10N", &M::dummytruckposeL10N);
    type.field("L10NCP1", &M::L10NCP1);
    type.field("L10Ncp2", &M::L10Ncp2);
    type.field("dummytruckposeL11N", &M::dummytruckposeL11N);
    type.field("L11NCP1", &M::L11NCP1);
    type.field("L11Ncp2", &M::L11Ncp2);
    type.field("loadedtruckposeL12N", &M::loadedtruckposeL12N);
    type.field("L14CP1", &M::L14CP1);
    type.field("L14cp2", &M::L14cp2);
    type.field("L14truckpos", &M::L14truckpos);
    type.field("myCars", &M::myCars);
    type.field("enemyCar", &M::enemyCar);
    type.field("missionDialoge", &M::missionDialoge);
    type.field("pauseButton", &M::pauseButton);
    type.field("Timebar", &M::Timebar);
    type.field("gamecontrols", &M::gamecontrols);
    type.field("parkingbar", &M::parkingbar);
    type.field("FINISHCAMOUTER", &M::FINISHCAMOUTER);
    type.field("finishcam", &M::finishcam);
    type.operation("StartMission", &M::StartMission);
    type.operation("StartGamePlay", &M::StartGamePlay);
}

namespace {

PanelsHandler_A22& panelsOnMainCamera() {
    GameObject& camera = need(Find::byName("Main Camera"), "object named Main Camera");
    return need(camera.getComponent<PanelsHandler_A22>(), "PanelsHandler_A22 on Main Camera");
}

RigidBody& bodyOf(GameObject& car) {
    return need(car.getComponent<RigidBody>(), ("RigidBody on " + car.name()).c_str());
}

void placeAt(GameObject& object, GameObject& anchor) {
    object.transform().setPosition(anchor.transform().position());
    object.transform().setRotation(anchor.transform().rotation());
}

// Freezes the body, clears its linear velocity and then lifts every constraint. The car therefore
// ends up free to move, even if it was frozen before the call.
void resetVelocity(GameObject& car) {
    RigidBody& body = bodyOf(car);
    body.setConstraints(kFreezeAll);
    body.setVelocity({});
    body.setConstraints(kFreezeNone);
}

}  // namespace

void missionstart_A22::apply(const LevelStep& step) {
    using Op = LevelStep::Op;
    // Resolves the step's member pointer on this controller, and only when called: steps such as
    // Log, SelectVehicle or Countdown name no object and must not trip the check.
    auto object = [&]() -> GameObject& { return need(this->*step.object, "an object of the level table"); };
    switch (step.op) {
        case Op::Log: Log::info(step.text); break;
        case Op::Show: object().show(); break;
        case Op::Hide: object().hide(); break;
        // Clears the stage of all four cars and the dummy truck, so a level that uses one of them
        // has to show it in a later step.
        case Op::HideTheCars:
            need(car2, "car2").hide();
            need(car1, "car1").hide();
            need(car3, "car3").hide();
            need(car4, "car4").hide();
            need(Dummytruck, "Dummytruck").hide();
            break;
        // Here the step's number is a slot in the vehicle manager's lists; for SelectVehicle it is
        // the index to select, and for Countdown it is seconds.
        case Op::VehicleEntry: vehicle_manager::setEntry(step.number, object()); break;
        case Op::SelectVehicle: vehicle_manager::SelectVehicle(step.number); break;
        case Op::CameraTarget:
            need(gameObject().getComponent<CameraController>(), "CameraController beside the mission controller")
                .target = &object();
            break;
        // Both the object and its anchor must be assigned. Position and rotation are copied once,
        // so moving the anchor afterwards does not move the object.
        case Op::Place: placeAt(object(), need(this->*step.anchor, "a placement anchor")); break;
        case Op::VelocityReset: resetVelocity(object()); break;
        case Op::FollowCamera: {
            auto& camera = need(gameObject().getComponent<CameraController>(), "CameraController beside the mission controller");
            camera.followHeight = 34;
            camera.followDistance = 16;
            break;
        }
        case Op::Countdown: {
            GameObject& holder = need(Find::byName("Main Camera"), "object named Main Camera");
            auto& countdown = need(holder.getComponent<TimeManager_A22>(), "TimeManager_A22 on Main Camera");
            // The limit is written before the component is enabled, so the countdown never ticks
            // from its default of 120: a step with number 90 starts it at 90 seconds.
            countdown.timeToCompleteLevel = static_cast<float>(step.number);
            countdown.enable();
            break;
        }
    }
}

void missionstart_A22::onCreate() {
    Log::info("Test level No");
    // With no level stored, Num becomes 0, and that is the number both step lists are then asked
    // for.
    Num = Settings::getInt(keys::kLevelNumber, 0);
    // Held before the steps run, so no input reaches a car while the level is being laid out;
    // StartMission() releases it.
    vehicle_manager::holdControls();
    for (const LevelStep& step : creationSteps(Num)) apply(step);
}

void missionstart_A22::onStart() { App::setTargetFrameRate(60); }

Sequence missionstart_A22::mission() {
    // Waiting zero seconds puts the rest off to the next frame, so the flag stays as it was
    // throughout the frame in which the start button is handled.
    co_await wait(0);
    again = false;  // from the next frame on the back key may pause
}

void missionstart_A22::StartMission() {
    // A mission starts with no strikes, however the last one ended (a failure by strikes left
    // through Main menu or Next used to leave the count at 4, so the next mission could never
    // fail by strikes).
    run::forgetStrikes();
    need(missionDialoge, "missionDialoge").hide();
    startSequence("mission", mission());
    need(pauseButton, "pauseButton").show();
    need(Timebar, "Timebar").show();
    need(gamecontrols, "gamecontrols").show();
    // The current car is handed to the physics before the player's controls are let through to it.
    vehicle_manager::selectonvehicle();
    vehicle_manager::releaseControls();
    panelsOnMainCamera().ShowUI();
    // An empty list is fine, but an unassigned entry ends the start here, before the level's own
    // steps and the countdown.
    for (GameObject* opponent : enemyCar) need(opponent, "an entry of enemyCar").show();
    // Done before the level's steps, so whatever they do to a car's body or place comes after the
    // general release and has the last word.
    releaseMyCars();
    StartGamePlay();
    AdFacade::showBanner();
    AdFacade::hideBanner2();
    AdFacade::hideBigBanner();
    Log::info("HBB GamePlay");
}

void missionstart_A22::releaseMyCars() {
    // The one forgiving step: a faulty entry ends the release, and the start goes on.
    try {
        // Cars ahead of the faulty entry stay released and those after it keep their constraints:
        // with the second of three unassigned, only the first is freed.
        for (GameObject* car : myCars) bodyOf(need(car, "an entry of myCars")).setConstraints(kFreezeNone);
    } catch (const SceneError&) {
    }
}

// Also registered as an operation, so a scene can call it directly; it then applies only the
// level's steps, without the strike reset, the controls or the car release that StartMission()
// adds.
void missionstart_A22::StartGamePlay() {
    // Steps run strictly in table order, and later ones may rely on earlier ones, as when a car is
    // hidden with the others and then shown again.
    for (const LevelStep& step : missionSteps(Num)) apply(step);
    Log::info("TimeControllr false");
}

}  // namespace straddle
