#pragma once
// The controls card: how to drive on the device in use (keys and a controller on a desktop,
// thumbs on a touch screen). It opens over the first mission's dialog by itself and from the
// pause dialog's Controls button; the card's own button closes it.

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

class ControlsCard : public Component {
    STRADDLE_COMPONENT(ControlsCard)
    GameObject* card = nullptr;
    GameObject* desktopPage = nullptr;
    GameObject* touchPage = nullptr;
    /// When this dialog first shows on the level `firstLevel`, the card opens over it.
    GameObject* missionDialog = nullptr;
    int firstLevel = 0;

    void Open();
    void Close();
    bool isOpen() const;
    void onUpdate() override;

private:
    bool shownAtStart_ = false;
    bool overMission_ = false;  ///< opened over the mission dialog: it goes when the mission starts
};

}  // namespace straddle
