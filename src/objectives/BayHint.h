#pragma once
// Says what is missing when the player's vehicle waits in a bay without being counted: a bay
// counts the vehicle that touches its kerb stone, and nothing else showed a player who stopped a
// few metres short, or raised, why the mission did not go on. The area is the bay's painted
// floor in the bay's own axes (x across, z towards the kerb); the note shows once the vehicle
// has stood in it for `settleSeconds`, and goes when it leaves, moves on or the bay is done.

#include <string>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace straddle {

class BayHint : public Component {
    STRADDLE_COMPONENT(BayHint)
    GameObject* note = nullptr;  ///< the note's panel, shared by every bay
    UIText* noteText = nullptr;
    float halfWidth = 1.6;       ///< m either side of the bay's centre line
    float areaStart = -3;        ///< m along the bay where the painted floor begins
    float areaEnd = 3;           ///< m along the bay where it ends, at the kerb stone's face
    float settleSeconds = 0.75;  ///< s the vehicle stands still in the area before the note shows
    float stillSpeed = 0.4;      ///< m/s below which the vehicle counts as standing
    std::string driveUpText = kDriveUp;  ///< what a lowered vehicle short of the kerb is told

    static constexpr const char* kSitDown = "Sit down to park";
    static constexpr const char* kDriveUp = "Drive up to the kerb";

    void onUpdate() override;
    void onDisable() override;

    /// What a vehicle standing in the area still needs to be counted.
    const std::string& hintFor(bool raised) const;

private:
    bool stillCounting() const;
    GameObject* waitingVehicle() const;
    bool standsInArea(GameObject& vehicle) const;
    void show(const std::string& text);
    void hideNote();

    float stillFor_ = 0;
    std::string shown_;  ///< empty while this bay shows nothing
};

}  // namespace straddle
