/*
 * Holds a mission still until startGame() is called, then runs the opponent on two chained timers.
 * onStart() sets the waiting state and startGame() undoes it, so both must cover the same
 * controls, car body and driving camera. showOpponent() starts hideOpponent() itself.
 */
#include "gameplay/StartGameMission_A22.h"

#include "platform/physics.h"

namespace straddle {

STRADDLE_REGISTER(StartGameMission_A22) {
    type.field("dialogMission", &StartGameMission_A22::dialogMission);
    type.field("Controlls", &StartGameMission_A22::Controlls);
    type.field("carPlayer", &StartGameMission_A22::carPlayer);
    type.field("MainCamera1", &StartGameMission_A22::MainCamera1);
    type.field("MainCamerA2", &StartGameMission_A22::MainCamerA2);
    type.field("EnemyCar", &StartGameMission_A22::EnemyCar);
    type.operation("startGame", &StartGameMission_A22::startGame);
}

static RigidBody& playerBody(GameObject* car) {
    return need(need(car, "carPlayer").getComponent<RigidBody>(), "RigidBody on carPlayer");
}

void StartGameMission_A22::onStart() {
    need(Controlls, "Controlls").hide();
    playerBody(carPlayer).setConstraints(kFreezeAll);
    need(MainCamera1, "MainCamera1").hide();
}

void StartGameMission_A22::startGame() {
    need(dialogMission, "dialogMission").hide();
    need(Controlls, "Controlls").show();
    playerBody(carPlayer).setConstraints(kFreezeNone);
    need(MainCamera1, "MainCamera1").show();
    need(MainCamerA2, "MainCamerA2").hide();
    // The waits run inside the sequences, not here: the opponent appears 1 second after this call
    // and is hidden 60 seconds later, so about 61 seconds after the start.
    startSequence("showOpponent", showOpponent());
}

Sequence StartGameMission_A22::showOpponent() {
    co_await wait(1);
    need(EnemyCar, "EnemyCar").show();
    startSequence("hideOpponent", hideOpponent());
}

Sequence StartGameMission_A22::hideOpponent() {
    co_await wait(60);
    need(EnemyCar, "EnemyCar").hide();
}

}  // namespace straddle
