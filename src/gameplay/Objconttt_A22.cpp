/*
 * Registers three object references by name and runs no logic of its own.
 */
#include "gameplay/Objconttt_A22.h"

namespace straddle {

STRADDLE_REGISTER(Objconttt_A22) {
    type.field("elvatebtn2", &Objconttt_A22::elvatebtn2);
    type.field("elvatebtn3", &Objconttt_A22::elvatebtn3);
    type.field("Elevator", &Objconttt_A22::Elevator);
}

}  // namespace straddle
