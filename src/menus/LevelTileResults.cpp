/*
 * Fills each level tile once, when the screen starts, from the saved stars and best seconds of
 * that level.
 */
#include "menus/LevelTileResults.h"

#include "gameplay/MissionResult.h"
#include "platform/settings.h"
#include "state/keys.h"

namespace straddle {

STRADDLE_REGISTER(LevelTileResults) {
    type.field("stars", &LevelTileResults::stars);
    type.field("bestTimes", &LevelTileResults::bestTimes);
    type.field("ticks", &LevelTileResults::ticks);
}

void LevelTileResults::onStart() {
    for (size_t level = 0; level < stars.size(); ++level) {
        int won = Settings::getInt(keys::starsKey(static_cast<int>(level)), 0);
        int best = Settings::getInt(keys::bestSecondsKey(static_cast<int>(level)), 0);
        // One star or more is what marks a level as finished; the best time is judged separately,
        // by its own value.
        bool finished = won > 0;
        if (stars[level]) stars[level]->text = finished ? MissionResult::starText(won) : "";
        // The length of stars sets how many levels are read; bestTimes and ticks may be shorter or
        // have gaps, and those tiles are skipped.
        if (level < bestTimes.size() && bestTimes[level])
            bestTimes[level]->text = best > 0 ? MissionResult::clock(best) : "";
        if (level < ticks.size() && ticks[level]) {
            if (finished) ticks[level]->show();
            else ticks[level]->hide();
        }
    }
}

}  // namespace straddle
