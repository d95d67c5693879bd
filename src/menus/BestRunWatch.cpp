/*
 * Offers kept runs for watching by asking Replay, level by level, whether one exists and showing
 * or hiding buttons to match. The on/off state of the overlays changes only in showOverlays, which
 * sets the buttons and the label together. Both watch operations end in Replay::watch, which is
 * also handed the level selection scene.
 */
#include "menus/BestRunWatch.h"

#include "platform/replay.h"
#include "platform/settings.h"
#include "state/keys.h"
#include "state/scenes.h"

namespace straddle {

STRADDLE_REGISTER(BestRunWatch) {
    type.field("overlays", &BestRunWatch::overlays);
    type.field("toggle", &BestRunWatch::toggle);
    type.field("toggleLabel", &BestRunWatch::toggleLabel);
    type.field("thisLevelButton", &BestRunWatch::thisLevelButton);
    type.operation("watch", &BestRunWatch::watch);
    type.operation("watchThisLevel", &BestRunWatch::watchThisLevel);
    type.operation("toggleOverlays", &BestRunWatch::toggleOverlays);
}

void BestRunWatch::onStart() {
    bool any = false;
    for (size_t level = 0; level < overlays.size(); ++level) any = any || Replay::hasBest(static_cast<int>(level));
    if (toggle) {
        if (any) toggle->show();
        else toggle->hide();
    }
    showOverlays(false);
}

void BestRunWatch::onEnable() {
    // The success dialog shows after the run was kept: its button is there when a run is.
    if (!thisLevelButton) return;
    // During a replay the button stays hidden even though the level has a kept run. With no level
    // number stored, level 0 is asked about.
    if (Replay::hasBest(Settings::getInt(keys::kLevelNumber, 0)) && !Replay::watching()) thisLevelButton->show();
    else thisLevelButton->hide();
}

void BestRunWatch::watch(int level) { Replay::watch(level, scenes::kLevelSelection); }

void BestRunWatch::watchThisLevel() { watch(Settings::getInt(keys::kLevelNumber, 0)); }

void BestRunWatch::toggleOverlays() { showOverlays(!overlaysOn_); }

void BestRunWatch::showOverlays(bool on) {
    overlaysOn_ = on;
    for (size_t level = 0; level < overlays.size(); ++level) {
        if (!overlays[level]) continue;
        // The index is the level number, so an unset entry is skipped without shifting the others.
        // Turning on still hides overlays of levels without a run.
        if (on && Replay::hasBest(static_cast<int>(level))) overlays[level]->show();
        else overlays[level]->hide();
    }
    if (toggleLabel) toggleLabel->text = on ? "PLAY" : "WATCH RUNS";
}

}  // namespace straddle
