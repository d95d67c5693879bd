#pragma once
// The mission countdown on the main camera: counts the level's time limit down in game time,
// shows it as minutes and seconds, holds while the game is paused and raises the time-up dialog
// once. It also carries the in-game pause button's operation.

#include <string>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace straddle {

class TimeManager_A22 : public Component {
    STRADDLE_COMPONENT(TimeManager_A22)
    UIText* timeTM = nullptr;
    /// Seconds left. The mission controller writes the level's limit before enabling us.
    float timeToCompleteLevel = 120;
    GameObject* buttonPaused = nullptr;
    GameObject* GameControls = nullptr;
    /// May be unassigned.
    GameObject* zoomSprite = nullptr;

    /// Holds the countdown; process-wide, cleared again whenever a countdown starts.
    static inline bool isGamePaused = false;
    /// Time-up has been raised, so it is raised once.
    static inline bool isTimeOver = false;

    void onStart() override;
    void onUpdate() override;

    void Pasue();

    /// "0" + whole minutes + ":" + seconds, the seconds padded to two places when at most 9.
    /// Negative seconds keep their sign ("00:0-5"), as the remainder does.
    static std::string display(float seconds);

private:
    void raiseTimeUpOnce();
    const std::string& shownText(float seconds);

    /// The display of the whole minutes and seconds it was last made for: made again only when
    /// they change (the countdown is set every frame, the text once a second).
    int shownMinutes_ = -1, shownSeconds_ = 0;
    std::string shown_;
};

}  // namespace straddle
