/*
 * Prepares the trigger's scene at start by showing one ramp and hiding the other, then serves as a
 * holder of references that ParkAnimContt_MG22 reads on entry.
 */
#include "objectives/ParkAnimScript_MG22.h"

#include "platform/engine.h"

namespace straddle {

STRADDLE_REGISTER(ParkAnimScript_MG22) {
    type.field("truckramp", &ParkAnimScript_MG22::truckramp);
    type.field("truckramp0", &ParkAnimScript_MG22::truckramp0);
    type.field("parkanimcam", &ParkAnimScript_MG22::parkanimcam);
    type.field("animcontent1", &ParkAnimScript_MG22::animcontent1);
}

void ParkAnimScript_MG22::onStart() {
    Log::info("Ramp Hide");
    need(truckramp, "truckramp").show();
    need(truckramp0, "truckramp0").hide();
}

}  // namespace straddle
