#pragma once
// Steps the objective behaviours share: finding what a reaction relies on, holding a car still,
// and handing the game to the next car.

#include <exception>
#include <string_view>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace straddle::objectives {

/// The player's cars, recognised by their object names.
inline constexpr const char* kCar1 = "Car blue_1";
inline constexpr const char* kCar2 = "Car blue_2";
inline constexpr const char* kCar3 = "Car blue_3";
bool isPlayerCar(const GameObject& object);

/// The active object with this tag; throws SceneError when there is none.
GameObject& tagged(std::string_view tag);
/// Hides the active object with this tag; one that is hidden already is left as it is.
void hideTagged(std::string_view tag);

/// The rigid body that carries `object` (its own or the nearest one above it), or null.
class RigidBody* bodyOf(GameObject& object);
/// Sets every position and rotation constraint of the object's body (throws when it has none).
void freeze(GameObject& object);
/// Clears every constraint of the object's body (throws when it has none).
void release(GameObject& object);

/// No strikes any more, and the hit-count display back to "0".
void forgetHits(UIText* counterBack);
/// "PreviousPlayer" takes "SelectedPlayer", which goes one up: the next car takes over.
void handOverToNextCar();
/// Both player keys back to 0: the mission is over.
void resetPlayers();

/// Logs "loaded levl Our:" and the build index of the loaded scene.
void logLoadedLevel();

/// Runs a step whose failure is discarded: the reaction goes on after it.
template <class F> void guarded(F&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

}  // namespace straddle::objectives
