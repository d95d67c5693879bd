#pragma once
// The success dialog's result: stars by the time left (three at half the limit or more, two at
// a quarter, else one) and the level's best time. Both are saved under our own keys (see
// state/keys.h) when the dialog shows, and the level screen's tiles read them back.

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace straddle {

class MissionResult : public Component {
    STRADDLE_COMPONENT(MissionResult)
    /// Carries the countdown (its seconds left are the time left at the win).
    GameObject* countdown = nullptr;
    /// Carries the RunGhost that keeps a new best run to be watched again (may be unset).
    GameObject* ghost = nullptr;
    UIText *stars = nullptr, *best = nullptr;
    /// Shares of the time limit that must be left for three and for two stars.
    float threeStarShare = 0.5f, twoStarShare = 0.25f;

    void onEnable() override;

    /// 1–3 stars for `left` seconds of `limit`.
    int starsFor(float left, float limit) const;
    /// "★★☆" for 2 of 3.
    static std::string starText(int count);
    /// "1:05".
    static std::string clock(int seconds);
    /// The line under the system's "Time recorded": "Time taken 0:41 · time left 1:19 · a new best"
    /// (or "· best 0:38"; no best before the first win, previous 0).
    static std::string timesLine(int taken, int left, int previous, bool newBest);
};

}  // namespace straddle
