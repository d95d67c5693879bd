/*
 * Hides the very object that owns the entering collider, judged by that object's own tag and not a
 * parent's.
 */
#include "car/DisableEnemyCar_A22.h"

#include "platform/object.h"
#include "platform/physics.h"

namespace straddle {

STRADDLE_REGISTER(DisableEnemyCar_A22) {}

void DisableEnemyCar_A22::onTriggerEnter(Collider& other) {
    GameObject& entering = other.gameObject();
    if (entering.tag() == "car") entering.hide();
}

}  // namespace straddle
