#pragma once
// The level selection screen: entries 0 up to the unlock counter are unlocked; choosing one
// stores its level number and loads the gameplay scene behind the loading panel, at once or,
// when the remote switch asks for it, after 10 s.

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

class LevelSelection_A22 : public Component {
    STRADDLE_COMPONENT(LevelSelection_A22)
    /// Level entries in order; each carries a Button, its child 1 is the lock icon.
    std::vector<GameObject*> levelsContent;
    GameObject* loading = nullptr;
    GameObject* lodingminiad = nullptr;
    AudioClip buttonSound;
    /// The unlock counter as it stood before the first frame.
    int levelOpen = 0;

    /// Scene name last passed to ChangeScene.
    static inline std::string levelLoaded;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    void LevelSelect(int num);
    void LevelSelectForLockbtn();
    void ChangeScene(const std::string& sceneName);
    void OnBtnBack();
    void ForLockBtn();
    void ForUnlockLevels(int num);
    void OnLoading();

    /// The level the highest unlocked entry stands for: entries 14 and up fold back onto 1 and up.
    static int levelForUnlockCounter(int u) { return u < 14 ? u : u - 13; }

    std::string levelLoadedName() const { return levelLoaded; }
    void setLevelLoadedName(std::string name) { levelLoaded = std::move(name); }

private:
    Sequence delay10seconds();
    void click();
    void keepMissionMarkInRange();
    void unlockOpenEntries();
    /// Loads the gameplay scene at once, or starts the 10 s wait when the remote switch is on.
    /// Returns true when the wait was started.
    bool delayedLoadStarted();
    std::vector<bool> reported_;  ///< entries whose scene fault has been logged already
};

}  // namespace straddle
