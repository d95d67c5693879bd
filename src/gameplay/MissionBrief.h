#pragma once
// The mission dialog and the driving screen's tips speak of the level being played: its name,
// the vehicle, the goal, the time limit and one tip that fits it (no stand-up advice for the
// truck and the ship, which cannot stand up). The words are scene data, one entry a level; the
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
           *tipLine = nullptr;
    /// The two tip lines above the driving controls.
    UIText *hudTip = nullptr, *hudTipSecond = nullptr;
    /// One entry per level, by level number.
    std::vector<std::string> names, vehicles, goals, tips, hudTips, hudTipsSecond;

    void onEnable() override;
    /// Writes the texts for `level` (the saved level number when the dialog shows).
    void describe(int level);

private:
    static const std::string& entry(const std::vector<std::string>& list, int level);
};

}  // namespace straddle
