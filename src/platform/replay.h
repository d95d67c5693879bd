#pragma once
// Runs kept to be watched again. Every scene load starts a take of the run from there (the
// inputs and the saved settings it began with, as an automation script); a level's best run is
// such a take with the ghost's track beside it, kept in the data dir.

#include <string>
#include <string_view>

namespace straddle::Replay {

/// The running scene's run from its load so far, as a script that plays it again.
std::string sceneTake();

/// Keeps a level's best run (`script` as sceneTake gave it, `ghost` the track the ghost car
/// drives) over the one kept before; false with an error line when it cannot be written. Does
/// nothing while a run is being watched.
bool keepBest(int level, std::string_view script, std::string_view ghost);
/// The kept best run of `level`: false when there is none (or it cannot be read).
bool best(int level, std::string* script, std::string* ghost);
bool hasBest(int level);

/// Plays the kept best run of `level` on screen: the player's own input is set aside (the back
/// key ends it) and nothing it wins is saved; then the scene `after` loads. False, with an
/// error line, when there is no such run or its script does not parse.
bool watch(int level, std::string_view after);
/// A kept run is playing.
bool watching();

}  // namespace straddle::Replay
