/*
 * Runs the mission screen: onStart covers it with an overlay, brings the stored mission counter
 * into range and copies it to MissionOpen, and onUpdate unlocks entries from that copy each frame.
 * The level buttons show the loading panel and record a mission, but do not change scene;
 * PlayerModeS does that. The overlay is taken down by a chain of timed calls, from showAddd to
 * HideLoadingpanellll.
 */
#include "menus/MissionOneSelection_A22.h"

#include <algorithm>
#include <string>

#include "ads/AdFacade.h"
#include "menus/ScreenSteps.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "state/keys.h"
#include "state/scenes.h"

namespace straddle {

STRADDLE_REGISTER(MissionOneSelection_A22) {
    type.field("levelsContent", &MissionOneSelection_A22::levelsContent);
    type.field("loading", &MissionOneSelection_A22::loading);
    type.field("Loadingpanelll", &MissionOneSelection_A22::Loadingpanelll);
    type.field("buttonSound", &MissionOneSelection_A22::buttonSound);
    type.property("MissionOpen", &MissionOneSelection_A22::missionOpen, &MissionOneSelection_A22::setMissionOpen);
    type.property("SelectedPlayer", &MissionOneSelection_A22::selectedPlayer,
                  &MissionOneSelection_A22::setSelectedPlayer);
    type.operation("OnBtnLevel1", &MissionOneSelection_A22::OnBtnLevel1);
    type.operation("OnBtnLevel2", &MissionOneSelection_A22::OnBtnLevel2);
    type.operation("OnBtnLevel3", &MissionOneSelection_A22::OnBtnLevel3);
    type.operation("OnBtnLevel4", &MissionOneSelection_A22::OnBtnLevel4);
    type.operation("PlayerModeS", &MissionOneSelection_A22::PlayerModeS);
    type.operation("OnBtnBack", &MissionOneSelection_A22::OnBtnBack);
    type.operation("OnLoading", &MissionOneSelection_A22::OnLoading);
    type.operation("showAddd", &MissionOneSelection_A22::showAddd);
    type.operation("HideLoadingpanellll", &MissionOneSelection_A22::HideLoadingpanellll);
}

void MissionOneSelection_A22::onStart() {
    menus::show(Loadingpanelll, "Loadingpanelll");
    // The names given to invokeLater must match the operations registered above. The two delays
    // add up, so the overlay stays for about 2.5 seconds.
    invokeLater("showAddd", 1.5);
    MissionOpen = 1;
    // Kept within 1–5 as stored now: an older copy could close a mission another game opened.
    Settings::changeInt(keys::kMissionOpen, 0, [](int stored) { return std::clamp(stored, 1, 5); });
    // Read back after the change so that the class-wide copy equals the stored value: a stored 0
    // has become 1, and a 9 has become 5.
    MissionOpen = Settings::getInt(keys::kMissionOpen);
}

void MissionOneSelection_A22::onUpdate() {
    unlockOpenEntries();
    if (!Input::keyUp(Key::Escape)) return;
    click();
    if (App::platform() == "android") Scenes::load(scenes::kMainMenu);
}

// Only ever unlocks: raising MissionOpen while the screen is up takes effect on the next frame,
// but lowering it does not lock an entry again.
void MissionOneSelection_A22::unlockOpenEntries() {
    // A scene may lay out fewer entries than missions can be open; those simply do not exist.
    int open = std::min<int>(MissionOpen, static_cast<int>(levelsContent.size()));
    // Resizing keeps the flags already set, so a faulty entry is logged once and not on every
    // frame.
    reported_.resize(levelsContent.size());
    for (int k = 0; k < open; ++k) {
        GameObject* entry = levelsContent[k];
        Button* button = entry ? entry->getComponent<Button>() : nullptr;
        // Checked before children()[0] is used below, since an entry without children has no first
        // element. A faulty entry is skipped and the ones after it still unlock.
        if (!button || entry->children().empty()) {
            if (!reported_[k])
                Log::error("MissionOneSelection_A22: levelsContent[" + std::to_string(k) +
                           "] needs a Button and a lock icon as its first child");
            reported_[k] = true;
            continue;
        }
        button->interactable = true;
        entry->children()[0]->hide();
    }
}

void MissionOneSelection_A22::click() { menus::playOnce(*this, buttonSound); }

// Mission numbers start at 0, so OnBtnLevel1 stores 0 and OnBtnLevel4 stores 3. The saved and the
// class-wide value are set together to stay equal.
void MissionOneSelection_A22::chooseMission(int mission) {
    Settings::setInt(keys::kSelectedPlayer, mission);
    SelectedPlayer = mission;
}

void MissionOneSelection_A22::OnLoading() { menus::show(loading, "loading"); }

void MissionOneSelection_A22::OnBtnLevel1() {
    click();
    OnLoading();
    chooseMission(0);
}

void MissionOneSelection_A22::OnBtnLevel2() {
    OnLoading();
    chooseMission(1);
}

void MissionOneSelection_A22::OnBtnLevel3() {
    click();
    OnLoading();
    chooseMission(2);
}

void MissionOneSelection_A22::OnBtnLevel4() {
    click();
    OnLoading();
    chooseMission(3);
}

void MissionOneSelection_A22::PlayerModeS() { Scenes::load(scenes::kLevelSelection); }

void MissionOneSelection_A22::OnBtnBack() {
    click();
    // Goes back by scene order, not by name, so moving this scene in the order changes where Back
    // leads.
    Scenes::load(Scenes::currentIndex() - 1);
}

void MissionOneSelection_A22::showAddd() {
    AdFacade::showAd(AdFacade::_interstitialOnGpEndId);
    // The hiding is scheduled right after the ad request and does not depend on how the ad turns
    // out.
    invokeLater("HideLoadingpanellll", 1.0);
}

void MissionOneSelection_A22::HideLoadingpanellll() { menus::hide(Loadingpanelll, "Loadingpanelll"); }

}  // namespace straddle
