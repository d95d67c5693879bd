#pragma once
// What a run shares across the game folders, process-wide. It is kept here, at the bottom of the
// folders' order (docs/architecture.md), so that a folder reads it without including one above
// its own; the owning behaviours name these by their old static names.

#include <string>

namespace straddle::run {

/// The mission is not in active play (not started yet, paused or ended): the back key pauses and
/// the engine sound drives only while this is false. Owned by missionstart_A22 (`again`).
inline bool notInPlay = true;

/// Strikes counted so far, and the name of the parked car struck last. Owned by
/// HitParkingCar_A22 (`counter`, `lastHittedcar`); only bay arrivals, mission starts and the
/// restart buttons set them back.
inline int strikes = 0;
inline std::string lastStruckCar;

/// Back to no strikes.
inline void forgetStrikes() {
    strikes = 0;
    lastStruckCar.clear();
}

/// Checkpoints passed since the route was (re)started. Owned by CheckpointController_MG22
/// (`currentcheckpoint`).
inline int checkpointsPassed = 0;

}  // namespace straddle::run
