/*
 * Fills the level tiles once, at start, from saved stars and best times, then works out which
 * level comes next. The stars list sets how many levels are visited; shorter lists and unset
 * entries are passed over. The next level depends on the unlock counter, folded to a level number
 * by LevelSelection_A22, and on the stars of the level before it.
 */
#include "menus/LevelTileResults.h"

#include "gameplay/MissionResult.h"
#include "menus/LevelSelection_A22.h"
#include "platform/settings.h"
#include "state/keys.h"

namespace straddle {

STRADDLE_REGISTER(LevelTileResults) {
    type.field("stars", &LevelTileResults::stars);
    type.field("bestTimes", &LevelTileResults::bestTimes);
    type.field("ticks", &LevelTileResults::ticks);
    type.field("nextBadges", &LevelTileResults::nextBadges);
    type.field("playNextText", &LevelTileResults::playNextText);
}

void LevelTileResults::onStart() {
    for (size_t level = 0; level < stars.size(); ++level) {
        int won = Settings::getInt(keys::starsKey(static_cast<int>(level)), 0);
        int best = Settings::getInt(keys::bestSecondsKey(static_cast<int>(level)), 0);
        bool finished = won > 0;
        if (stars[level]) stars[level]->text = finished ? MissionResult::starText(won) : "";
        if (level < bestTimes.size() && bestTimes[level])
            bestTimes[level]->text = best > 0 ? MissionResult::clock(best) : "";
        if (level < ticks.size() && ticks[level]) {
            if (finished) ticks[level]->show();
            else ticks[level]->hide();
        }
    }
    markNext();
}

// Counter 3 with stars on level 2 gives 3; counter 14 folds to 1 and needs stars on level 0.
// Counter 0 gives -1, as no level comes before it.
int LevelTileResults::nextAfterWin(int unlockCounter, int starsOfPrevious) {
    int next = LevelSelection_A22::levelForUnlockCounter(unlockCounter);
    return next > 0 && starsOfPrevious > 0 ? next : -1;
}

void LevelTileResults::markNext() {
    int unlock = Settings::getInt(keys::kLevelUnlock, 0);
    int previous = LevelSelection_A22::levelForUnlockCounter(unlock) - 1;
    int next = nextAfterWin(unlock, previous >= 0 ? Settings::getInt(keys::starsKey(previous), 0) : 0);
    // When next is -1 no index matches, so every badge is switched off.
    for (size_t level = 0; level < nextBadges.size(); ++level)
        if (nextBadges[level]) nextBadges[level]->setActive(static_cast<int>(level) == next);
    // Levels count from 0 but are shown from 1, so level 3 reads PLAY LEVEL 4. Without a next
    // level the scene's own text stays.
    if (playNextText && next >= 0) playNextText->text = "PLAY LEVEL " + std::to_string(next + 1);
}

}  // namespace straddle
