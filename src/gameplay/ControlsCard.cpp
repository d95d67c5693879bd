/*
 * Shows the page that fits the input device, and each frame checks whether the mission dialog
 * should bring the card up or take it away.
 */
#include "gameplay/ControlsCard.h"

#include "platform/input.h"
#include "platform/settings.h"
#include "state/keys.h"

namespace straddle {

STRADDLE_REGISTER(ControlsCard) {
    type.field("card", &ControlsCard::card);
    type.field("desktopPage", &ControlsCard::desktopPage);
    type.field("touchPage", &ControlsCard::touchPage);
    type.field("missionDialog", &ControlsCard::missionDialog);
    type.field("firstLevel", &ControlsCard::firstLevel);
    type.operation("Open", &ControlsCard::Open);
    type.operation("Close", &ControlsCard::Close);
}

void ControlsCard::Open() {
    // A card opened by hand must not be closed by onUpdate when no mission dialog is showing.
    overMission_ = false;
    bool touch = Input::touchScreen();
    need(desktopPage, "desktopPage").setActive(!touch);
    need(touchPage, "touchPage").setActive(touch);
    need(card, "card").show();
}

void ControlsCard::Close() {
    overMission_ = false;
    need(card, "card").hide();
}

bool ControlsCard::isOpen() const { return card && card->activeInHierarchy(); }

void ControlsCard::onUpdate() {
    bool missionShown = missionDialog && missionDialog->activeInHierarchy();
    if (overMission_ && !missionShown) Close();
    if (shownAtStart_ || !missionShown) return;
    // Set before the level test, so the level is checked just once, at the dialog's first showing.
    shownAtStart_ = true;
    if (Settings::getInt(keys::kLevelNumber, 0) != firstLevel) return;
    Open();
    // Must follow Open, which clears this flag.
    overMission_ = true;
}

}  // namespace straddle
