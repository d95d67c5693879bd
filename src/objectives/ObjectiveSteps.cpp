#include "objectives/ObjectiveSteps.h"

#include <string>

#include "objectives/HitParkingCar_A22.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/settings.h"
#include "state/keys.h"

namespace straddle::objectives {

bool isPlayerCar(const GameObject& object) {
    const std::string& n = object.name();
    return n == kCar1 || n == kCar2 || n == kCar3;
}

GameObject& tagged(std::string_view tag) {
    GameObject* found = Find::byTag(tag);
    if (!found) throw SceneError("missing object tagged \"" + std::string(tag) + "\"");
    return *found;
}

void hideTagged(std::string_view tag) {
    // Only active objects can be found; when none is, the object is hidden already, which is
    // what hiding asks for. A later stage's bay must not stall on an arrow an earlier one hid.
    if (GameObject* found = Find::byTag(tag)) found->hide();
}

RigidBody* bodyOf(GameObject& object) {
    for (GameObject* o = &object; o; o = o->parent())
        if (auto* body = o->getComponent<RigidBody>()) return body;
    return nullptr;
}

void freeze(GameObject& object) {
    need(bodyOf(object), "rigid body").setConstraints(kFreezeAll);
}

void release(GameObject& object) {
    need(bodyOf(object), "rigid body").setConstraints(kFreezeNone);
}

void forgetHits(UIText* counterBack) {
    HitParkingCar_A22::forgetHits();
    need(counterBack, "counterBack").text = "0";
}

void handOverToNextCar() {
    int selected = Settings::getInt(keys::kSelectedPlayer, 0);
    Settings::setInt(keys::kPreviousPlayer, selected);
    Settings::setInt(keys::kSelectedPlayer, selected + 1);
}

void resetPlayers() {
    Settings::setInt(keys::kPreviousPlayer, 0);
    Settings::setInt(keys::kSelectedPlayer, 0);
}

void logLoadedLevel() {
    Log::info("loaded levl Our:" + std::to_string(Scenes::currentIndex()));
}

}  // namespace straddle::objectives
