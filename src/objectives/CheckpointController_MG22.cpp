/*
 * Drives a route of checkpoints in list order. onStart reveals the first one and aims the arrow at
 * it, then each Checkpointt_MG22 that is driven through calls updatecheckpoint and raises the
 * shared currentcheckpoint itself. The member i is advanced here and the count there, so the two
 * agree again once both steps are done. A restart sets both back to 0.
 */
#include "objectives/CheckpointController_MG22.h"

#include <string>

#include "objectives/DirectionalArroww_MG22.h"
#include "objectives/ObjectiveSteps.h"
#include "platform/engine.h"

namespace straddle {

namespace {
constexpr double kRestartDelay = 0.5;  // s of game time
}

STRADDLE_REGISTER(CheckpointController_MG22) {
    type.field("checkpoints", &CheckpointController_MG22::checkpoints);
    type.field("checkpointsound", &CheckpointController_MG22::checkpointsound);
    type.field("i", &CheckpointController_MG22::i);
    type.operation("start3", &CheckpointController_MG22::start3);
    type.operation("Start2", &CheckpointController_MG22::Start2);
    type.operation("updatecheckpoint", &CheckpointController_MG22::updatecheckpoint);
}

// Range and null are checked apart, so an empty list and an unassigned element fail with different
// messages.
GameObject& CheckpointController_MG22::checkpoint(int index) const {
    if (index < 0 || index >= static_cast<int>(checkpoints.size()))
        throw SceneError("missing checkpoints element " + std::to_string(index));
    return need(checkpoints[index], "checkpoints element");
}

// The count is reset before the lookup, so it is 0 even when an empty route makes checkpoint(0)
// throw.
void CheckpointController_MG22::showFirst() {
    currentcheckpoint = 0;
    checkpoint(0).show();
}

void CheckpointController_MG22::pointArrowAt(int index, bool enableArrow) {
    GameObject& arrowObject = objectives::tagged("arrow");
    auto& arrow = need(arrowObject.getComponent<DirectionalArroww_MG22>(), "DirectionalArroww_MG22");
    // The target is set before enabling, so the arrow does not wake up aimed at an old one. If
    // checkpoint() throws, the previous target stays.
    arrow.target = &checkpoint(index);
    if (enableArrow) arrow.enable();
}

void CheckpointController_MG22::playSound() {
    // The chime is decoration: a route without a source still works.
    if (auto* source = gameObject().getComponent<AudioSource>()) source->playOneShot(checkpointsound);
}

void CheckpointController_MG22::onStart() {
    showFirst();
    // Guarded because the route can be driven without an arrow; showFirst above is not, as a route
    // needs a first checkpoint.
    objectives::guarded([&] { pointArrowAt(0, true); });
}

// The delayed call is made by name, so this string must stay equal to the one registered for
// Start2.
void CheckpointController_MG22::start3() { invokeLater("Start2", kRestartDelay); }

void CheckpointController_MG22::Start2() {
    i = 0;
    Log::info("start2 call1");
    showFirst();
    objectives::guarded([&] {
        pointArrowAt(0, true);
        Log::info("start2 call2");
    });
}

void CheckpointController_MG22::updatecheckpoint() {
    const int n = static_cast<int>(checkpoints.size());
    // The pass is counted after we return, so while the route runs i equals the count.
    if (currentcheckpoint < n && i < n && currentcheckpoint == i) {
        ++i;
        Log::info("Current Checkpoint value=" + std::to_string(currentcheckpoint));
        Log::info("I value=" + std::to_string(i));
        if (i < n) {
            checkpoint(i).show();
            playSound();
            objectives::guarded([&] { pointArrowAt(i, false); });
        } else {
            playSound();  // the last checkpoint: nothing more to show, but the pass is heard
        }
    }
    if (currentcheckpoint == n) {
        Log::info("sucess");
        playSound();
    }
}

}  // namespace straddle
