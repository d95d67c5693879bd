/*
 * Opens the level entries the saved unlock counter allows, stores the chosen level number and
 * moves on to the gameplay scene. onStart copies the counter into levelOpen, and the per-frame
 * unlocking works from that copy, not from the settings. LevelSelect and ChangeScene both put up
 * the loading panel and then ask delayedLoadStarted who does the loading: the caller at once, or
 * the coroutine after its wait. The mission chosen on the previous screen arrives through the
 * class-wide SelectedPlayer.
 */
#include "menus/LevelSelection_A22.h"

#include <algorithm>

#include "ads/AdFacade.h"
#include "menus/MissionOneSelection_A22.h"
#include "menus/ScreenSteps.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "state/keys.h"
#include "state/scenes.h"

namespace straddle {

STRADDLE_REGISTER(LevelSelection_A22) {
    type.field("levelsContent", &LevelSelection_A22::levelsContent);
    type.field("loading", &LevelSelection_A22::loading);
    type.field("lodingminiad", &LevelSelection_A22::lodingminiad);
    type.field("buttonSound", &LevelSelection_A22::buttonSound);
    type.field("levelOpen", &LevelSelection_A22::levelOpen);
    type.property("levelLoaded", &LevelSelection_A22::levelLoadedName, &LevelSelection_A22::setLevelLoadedName);
    type.operation("LevelSelect", &LevelSelection_A22::LevelSelect);
    type.operation("LevelSelectForLockbtn", &LevelSelection_A22::LevelSelectForLockbtn);
    type.operation("ChangeScene", &LevelSelection_A22::ChangeScene);
    type.operation("OnBtnBack", &LevelSelection_A22::OnBtnBack);
    type.operation("ForLockBtn", &LevelSelection_A22::ForLockBtn);
    type.operation("ForUnlockLevels", &LevelSelection_A22::ForUnlockLevels);
    type.operation("OnLoading", &LevelSelection_A22::OnLoading);
}

void LevelSelection_A22::onCreate() {
    keepMissionMarkInRange();
    if (MissionOneSelection_A22::SelectedPlayer == 3) Log::info("Opened Levels" + std::to_string(levelOpen));
}

// Holds the chosen mission's saved mark within 1..8: 0 becomes 1, 5 stays and 11 becomes 8.
// SelectedPlayer counts from 0 and the keys from 1, hence the + 1; a mission without a key is left
// alone.
void LevelSelection_A22::keepMissionMarkInRange() {
    const char* key = keys::missionLevelOpen(MissionOneSelection_A22::SelectedPlayer + 1);
    if (!key) return;
    if (Settings::getInt(key) <= 0) Settings::setInt(key, 1);
    if (Settings::getInt(key) >= 8) Settings::setInt(key, 8);
}

void LevelSelection_A22::onStart() {
    // Puts game time back to normal speed, whatever scale was in force when the screen opened.
    Time::setScale(1);
    levelOpen = Settings::getInt(keys::kLevelUnlock);
    Log::info("Opened Levels" + std::to_string(Settings::getInt(keys::kLevelUnlock)));
}

void LevelSelection_A22::onUpdate() {
    if (Input::keyUp(Key::Escape)) {
        click();
        // Relies on the scene order: the screen before this one must have the next lower index. On
        // other platforms the key only clicks.
        if (App::platform() == "android") Scenes::load(Scenes::currentIndex() - 1);
    }
    unlockOpenEntries();
}

// The counter names the last open entry, not how many are open: 3 opens entries 0 to 3, and 20
// with ten entries stops at 9. The size is cast to int before the subtraction so that an empty
// list gives -1 and the loop is skipped.
void LevelSelection_A22::unlockOpenEntries() {
    // The counter can run past the entries the scene lays out: then every entry is open.
    int last = std::min<int>(levelOpen, static_cast<int>(levelsContent.size()) - 1);
    // Resizing keeps the flags already set, so a faulty entry is logged once although this runs
    // every frame.
    reported_.resize(levelsContent.size());
    for (int i = 0; i <= last; ++i) {
        GameObject* entry = levelsContent[i];
        Button* button = entry ? entry->getComponent<Button>() : nullptr;
        if (!button || entry->children().size() < 2) {
            if (!reported_[i])
                Log::error("LevelSelection_A22: levelsContent[" + std::to_string(i) +
                           "] needs a Button and a lock icon as its second child");
            reported_[i] = true;
            continue;
        }
        // Nothing here locks an entry again; the scene has to lay out the closed ones with the
        // button off and the lock showing.
        button->enable();
        entry->children()[1]->hide();
    }
}

void LevelSelection_A22::click() { menus::playOnce(*this, buttonSound); }

void LevelSelection_A22::OnLoading() { menus::show(loading, "loading"); }

// The number is stored before either way of loading begins, so it is in the settings by the time
// the gameplay scene opens.
void LevelSelection_A22::LevelSelect(int num) {
    AdFacade::hideBanner();
    AdFacade::showBigBanner();
    click();
    OnLoading();
    Settings::setInt(keys::kLevelNumber, num);
    Log::info("select level=" + std::to_string(Settings::getInt(keys::kLevelNumber)));
    if (!delayedLoadStarted()) Scenes::load(scenes::kGamePlay);
}

// Plays the level the counter folds to: 13 gives level 13, 14 gives level 1 and 20 gives level 7.
void LevelSelection_A22::LevelSelectForLockbtn() {
    LevelSelect(levelForUnlockCounter(Settings::getInt(keys::kLevelUnlock)));
}

// On true the caller must not load a scene itself, because the started sequence does so when its
// wait ends.
bool LevelSelection_A22::delayedLoadStarted() {
    if (Settings::getInt(keys::kDelayLevelSelectionPanel) == 1) {
        Log::info("InDelayy");
        Log::info("SBB level");
        startSequence("delay10seconds", delay10seconds());
        return true;
    }
    Log::info("HBB level");
    return false;
}

Sequence LevelSelection_A22::delay10seconds() {
    co_await wait(10.0);
    Log::info("HBB level");
    Scenes::load(scenes::kGamePlay);
}

// Unlike LevelSelect, this leaves the saved level number and the banners as they are.
void LevelSelection_A22::ChangeScene(const std::string& sceneName) {
    click();
    OnLoading();
    levelLoaded = sceneName;
    if (delayedLoadStarted()) return;  // the wait always ends in the gameplay scene
    menus::hide(lodingminiad, "lodingminiad");
    Scenes::load(levelLoaded);
}

void LevelSelection_A22::OnBtnBack() {
    click();
    Scenes::load(Scenes::currentIndex() - 1);
}

void LevelSelection_A22::ForLockBtn() {
    Settings::setInt(keys::kLevelNumber, Settings::getInt(keys::kLevelNumber));
    Log::info("select level=" + std::to_string(Settings::getInt(keys::kLevelNumber)));
}

// Overwrites the counter, so a smaller number lowers it. The entries on screen follow only after
// the next onStart, which refreshes levelOpen.
void LevelSelection_A22::ForUnlockLevels(int num) {
    Settings::setInt(keys::kLevelUnlock, num);
    Log::info("select level=" + std::to_string(Settings::getInt(keys::kLevelUnlock)));
}

}  // namespace straddle
