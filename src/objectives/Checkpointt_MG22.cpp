/*
 * Reacts only to the collider named "BasePP": it reveals the optional parking point, advances the
 * route, counts the pass and hides itself.
 */
#include "objectives/Checkpointt_MG22.h"

#include <string>

#include "objectives/CheckpointController_MG22.h"
#include "platform/engine.h"

namespace straddle {

STRADDLE_REGISTER(Checkpointt_MG22) {
    type.field("ChckpointHandler", &Checkpointt_MG22::ChckpointHandler);
    type.field("prkingpoint", &Checkpointt_MG22::prkingpoint);
}

void Checkpointt_MG22::onTriggerEnter(Collider& other) {
    if (other.gameObject().name() != "BasePP") return;
    if (prkingpoint) prkingpoint->show();
    Log::info("Update CheckPoints");
    auto& route = need(need(ChckpointHandler, "ChckpointHandler").getComponent<CheckpointController_MG22>(),
                       "CheckpointController_MG22");
    // Must run before the increment below: updatecheckpoint acts only while the count still equals
    // i. On the first pass it compares 0 with 0; counting first would compare 1 with 0 and reveal
    // nothing.
    route.updatecheckpoint();
    int passed = ++CheckpointController_MG22::currentcheckpoint;
    Log::info("Current Checkpoint value=" + std::to_string(passed));
    gameObject().hide();
}

}  // namespace straddle
