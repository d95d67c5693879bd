#pragma once
// The mission dialog and the driving screen's tips speak of the level being played: its name,
// the vehicle, the goal, the time limit, the strike rule and one tip that fits it (no stand-up
// advice for the truck and the ship, which cannot stand up); the time-up dialog says what was
// not done in time in the same vehicle's words. The words are scene data, one entry a level; the
// time limit is the level table's own countdown.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace straddle {

class MissionBrief : public Component {
    STRADDLE_COMPONENT(MissionBrief)
    UIText *title = nullptr, *vehicleLine = nullptr, *goalLine = nullptr, *timeLine = nullptr,
           *tipLine = nullptr, *ruleLine = nullptr;
    /// The time-up dialog's line.
    UIText* timesUpLine = nullptr;
    /// The two tip lines above the driving controls.
    UIText *hudTip = nullptr, *hudTipSecond = nullptr;
    /// One entry per level, by level number.
    std::vector<std::string> names, vehicles, goals, tips, hudTips, hudTipsSecond, rules, timesUp;

    void onEnable() override;
    /// Writes the texts for `level` (the saved level number when the dialog shows).
    void describe(int level);
    /// The dialog's BACK: to the level screen, another level or none.
    void backToLevels();

private:
    static const std::string& entry(const std::vector<std::string>& list, int level);
};

}  // namespace straddle
