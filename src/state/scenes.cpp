// The scene order is data (the scene files' build indices); this file keeps the state folder a
// library of its own so that the class-wide values' owners can live in their subsystems.
#include "state/scenes.h"
