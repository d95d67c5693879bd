#pragma once
// The "LOADING AD..." strip of the loading overlay. The overlay comes and goes with every
// dialog's advert request, which in a frozen game waits for the game to run again: shown as it
// is, the strip flickered over driving after each resume and stayed under the success dialog.
// So the strip shows only while the overlay is up under `shownWith` (the pause dialog) and
// none of `hiddenWith` (the panels opened from it) covers that.

#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

class LoadingBadge : public Component {
    STRADDLE_COMPONENT(LoadingBadge)
    GameObject* strip = nullptr;
    GameObject* shownWith = nullptr;
    std::vector<GameObject*> hiddenWith;

    void onEnable() override;
    void onLateUpdate() override;

    /// Whether the strip shows now.
    bool wanted() const;

private:
    void apply();
};

}  // namespace straddle
