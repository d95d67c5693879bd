#include "objectives/MissionComplete_A22.h"

#include "gameplay/PanelsHandler_A22.h"

namespace straddle {

namespace {
constexpr double kSuccessDelay = 3.0;  // s of game time
}

STRADDLE_REGISTER(MissionComplete_A22) {
    type.field("MainCamera", &MissionComplete_A22::MainCamera);
}

void MissionComplete_A22::onTriggerEnter(Collider& other) {
    // Every entry starts its own sequence; the panels show only the first result.
    if (other.gameObject().name() == "ShowTire")
        startSequence("showMissionComplete", showMissionComplete());
}

Sequence MissionComplete_A22::showMissionComplete() {
    co_await wait(kSuccessDelay);
    need(need(MainCamera, "MainCamera").getComponent<PanelsHandler_A22>(), "PanelsHandler_A22").Dia_Success();
}

}  // namespace straddle
