/*
 * Fills the mission texts from per-level word lists and from the level table's countdown. Enabling
 * the component reads the saved level number and hands it to describe, which writes the lines one
 * after another. An unset text field is skipped and a missing entry reads as empty, so neither
 * stops the rest.
 */
#include "gameplay/MissionBrief.h"

#include "gameplay/LevelTable.h"
#include "platform/engine.h"
#include "platform/settings.h"
#include "state/keys.h"
#include "state/scenes.h"

namespace straddle {

STRADDLE_REGISTER(MissionBrief) {
    using B = MissionBrief;
    type.field("title", &B::title);
    type.field("vehicleLine", &B::vehicleLine);
    type.field("goalLine", &B::goalLine);
    type.field("timeLine", &B::timeLine);
    type.field("tipLine", &B::tipLine);
    type.field("ruleLine", &B::ruleLine);
    type.field("timesUpLine", &B::timesUpLine);
    type.field("hudTip", &B::hudTip);
    type.field("hudTipSecond", &B::hudTipSecond);
    type.field("names", &B::names);
    type.field("vehicles", &B::vehicles);
    type.field("goals", &B::goals);
    type.field("tips", &B::tips);
    type.field("hudTips", &B::hudTips);
    type.field("hudTipsSecond", &B::hudTipsSecond);
    type.field("rules", &B::rules);
    type.field("timesUp", &B::timesUp);
    type.operation("backToLevels", &B::backToLevels);
}

const std::string& MissionBrief::entry(const std::vector<std::string>& list, int level) {
    // The result is a reference, so the fallback has to outlive the call. A negative level or one
    // past the end of the list gets it.
    static const std::string none;
    return level >= 0 && level < static_cast<int>(list.size()) ? list[static_cast<size_t>(level)] : none;
}

void MissionBrief::backToLevels() {
    Log::info("mission dialog: back to the levels");
    Scenes::load(scenes::kLevelSelection);
}

void MissionBrief::onEnable() { describe(Settings::getInt(keys::kLevelNumber, 0)); }

void MissionBrief::describe(int level) {
    auto write = [](UIText* text, const std::string& value) {
        if (text) text->text = value;
    };
    // Levels count from 0 in the data and from 1 on screen: level 0 reads "LEVEL 1".
    write(title, "LEVEL " + std::to_string(level + 1) + " \xC2\xB7 " + entry(names, level));  // U+00B7
    write(vehicleLine, entry(vehicles, level));
    write(goalLine, entry(goals, level));
    int limit = timeLimit(level);
    // Seconds are padded to two digits: 125 gives 2:05, and a level outside the table has limit 0
    // and gives 0:00.
    write(timeLine, "Time limit: " + std::to_string(limit / 60) + ":" + (limit % 60 < 10 ? "0" : "") +
                        std::to_string(limit % 60));
    write(tipLine, entry(tips, level));
    write(hudTip, entry(hudTips, level));
    write(hudTipSecond, entry(hudTipsSecond, level));
    write(ruleLine, entry(rules, level));
    write(timesUpLine, entry(timesUp, level));
}

}  // namespace straddle
