/*
 * Moves the scene from its opening to the mission dialog in one pass, run as the component starts
 * and also callable as an operation. The object tagged MainCamera must carry both CameraController
 * and SmoothFollow, because the first is enabled as the second is disabled.
 */
#include "gameplay/Start_game_A22.h"

#include "gameplay/SmoothFollow.h"
#include "platform/engine.h"
#include "platform/vehicle.h"

namespace straddle {

STRADDLE_REGISTER(Start_game_A22) {
    type.field("dialogmission", &Start_game_A22::dialogmission);
    type.field("animationstopbt", &Start_game_A22::animationstopbt);
    type.operation("stopstartanim", &Start_game_A22::stopstartanim);
}

void Start_game_A22::onStart() { stopstartanim(); }

void Start_game_A22::stopstartanim() {
    stopAllSequences();
    need(dialogmission, "dialogmission").show();
    GameObject& camera = need(Find::byTag("MainCamera"), "object tagged MainCamera");
    need(camera.getComponent<CameraController>(), "CameraController on the main camera").enable();
    need(camera.getComponent<SmoothFollow>(), "SmoothFollow on the main camera").disable();
    need(animationstopbt, "animationstopbt").hide();
    gameObject().hide();  // the opening is over: nothing of it runs again
}

}  // namespace straddle
