// Placeholders that keep the build linking until the physics and vehicle
// implementations land; each section is deleted by the file that replaces it.
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace straddle {

}  // namespace straddle
