#include "gameplay/MissionResult.h"

#include <algorithm>
#include <cmath>

#include "gameplay/LevelTable.h"
#include "gameplay/RunGhost.h"
#include "gameplay/TimeManager_A22.h"
#include "platform/engine.h"
#include "platform/replay.h"
#include "platform/settings.h"
#include "state/keys.h"

namespace straddle {

STRADDLE_REGISTER(MissionResult) {
    type.field("countdown", &MissionResult::countdown);
    type.field("ghost", &MissionResult::ghost);
    type.field("stars", &MissionResult::stars);
    type.field("best", &MissionResult::best);
    type.field("threeStarShare", &MissionResult::threeStarShare);
    type.field("twoStarShare", &MissionResult::twoStarShare);
}

// With a limit of 60 and the default shares, 30 s left earns three stars, 15 s two and 14 s one. A
// limit of 0 must leave early, since 0 >= 0 would otherwise earn three.
int MissionResult::starsFor(float left, float limit) const {
    if (limit <= 0) return 1;
    if (left >= threeStarShare * limit) return 3;
    if (left >= twoStarShare * limit) return 2;
    return 1;
}

std::string MissionResult::starText(int count) {
    std::string out;
    for (int k = 0; k < 3; ++k) out += k < count ? "\xE2\x98\x85" : "\xE2\x98\x86";  // U+2605, U+2606
    return out;
}

std::string MissionResult::clock(int seconds) {
    seconds = std::max(seconds, 0);
    return std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") + std::to_string(seconds % 60);
}

std::string MissionResult::timesLine(int taken, int left, int previous, bool newBest) {
    const std::string dot = "  \xC2\xB7  ";  // U+00B7
    std::string line = "Time taken " + clock(taken) + dot + "time left " + clock(left);
    if (newBest) return line + dot + "a new best";
    return previous > 0 ? line + dot + "best " + clock(previous) : line;
}

void MissionResult::onEnable() {
    int level = Settings::getInt(keys::kLevelNumber, 0);
    int limit = timeLimit(level);
    auto& clockOf = need(need(countdown, "countdown").getComponent<TimeManager_A22>(), "TimeManager_A22 on countdown");
    float left = std::clamp(clockOf.timeToCompleteLevel, 0.0f, static_cast<float>(limit));
    int won = starsFor(left, static_cast<float>(limit));
    // A win takes at least a second, so 0 can mean "never won".
    int taken = std::max(1, static_cast<int>(std::lround(limit - left)));
    // Decided on what is stored when the dialog shows: another game on the same data dir may
    // have won the level since this one read its settings.
    int previous = Settings::changeInt(keys::bestSecondsKey(level), 0, [taken](int stored) {
        return stored > 0 && stored <= taken ? stored : taken;
    });
    bool newBest = previous <= 0 || taken < previous;
    // The run is kept to be watched again: a new best, or the first win since runs are kept.
    if (ghost && (newBest || !Replay::hasBest(level)))
        if (auto* run = ghost->getComponent<RunGhost>()) run->keep(level);
    Settings::changeInt(keys::starsKey(level), 0, [won](int stored) { return std::max(stored, won); });
    if (stars) stars->text = starText(won);
    // The countdown's own time (the time recorded above also counts the mission dialog).
    if (best) best->text = timesLine(taken, static_cast<int>(std::lround(left)), previous, newBest);
    Log::info("result level " + std::to_string(level) + ": " + std::to_string(won) + " stars, " + std::to_string(taken) + " s");
}

}  // namespace straddle
