#pragma once
// The mission selection screen: the first `MissionOpen` mission entries are unlocked, a mission
// button records the chosen mission (saved and class-wide) and the level screen follows. While
// the screen opens, a loading overlay covers it and an interstitial is requested.

#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

class MissionOneSelection_A22 : public Component {
    STRADDLE_COMPONENT(MissionOneSelection_A22)
    /// Mission entries in display order; each carries a Button, its child 0 is the lock icon.
    std::vector<GameObject*> levelsContent;
    GameObject* loading = nullptr;
    GameObject* Loadingpanelll = nullptr;
    AudioClip buttonSound;

    /// Number of unlocked mission entries (1..5 once the screen has started).
    static inline int MissionOpen = 0;
    /// The chosen mission, 0..3; the level screen reads it.
    static inline int SelectedPlayer = 0;

    void onStart() override;
    void onUpdate() override;

    void OnBtnLevel1();
    void OnBtnLevel2();
    void OnBtnLevel3();
    void OnBtnLevel4();
    void PlayerModeS();
    void OnBtnBack();
    void OnLoading();
    // Timed steps of the opening overlay, scheduled by name.
    void showAddd();
    void HideLoadingpanellll();

    // The class-wide values as scripts and scene checks read them.
    int missionOpen() const { return MissionOpen; }
    void setMissionOpen(int n) { MissionOpen = n; }
    int selectedPlayer() const { return SelectedPlayer; }
    void setSelectedPlayer(int m) { SelectedPlayer = m; }

private:
    void click();
    void chooseMission(int mission);
    void unlockOpenEntries();
    std::vector<bool> reported_;  ///< entries whose scene fault has been logged already
};

}  // namespace straddle
