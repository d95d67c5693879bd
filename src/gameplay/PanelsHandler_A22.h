#pragma once
// Every dialog of the gameplay scene (pause, time-up, failure, success, game over, the two
// offers), the in-game bar, the loading overlay in front of an interstitial, and the buttons
// that leave a dialog. It freezes and unfreezes game time, hands the player's car to and from
// the physics, decides when interstitials are requested, and advances the unlock counter.

#include <string>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace straddle {

class PanelsHandler_A22 : public Component {
    STRADDLE_COMPONENT(PanelsHandler_A22)
    GameObject* paused = nullptr;
    GameObject* timesup = nullptr;
    GameObject* failed = nullptr;
    GameObject* success = nullptr;
    GameObject* gameover = nullptr;
    GameObject* GetMoreNitros = nullptr;
    GameObject* DiagetHealth = nullptr;
    GameObject* DirectionPanal = nullptr;
    GameObject* DialogMission = nullptr;
    GameObject* btn_Paused = nullptr;
    GameObject* timebg = nullptr;
    GameObject* GameControls = nullptr;
    GameObject* zoomSprite = nullptr;
    GameObject* Loadingpanelll = nullptr;
    /// The object named "OUTER", found when a dialog opens with the dialog-button delay on.
    GameObject* outerr = nullptr;
    /// The controls card, which the back key closes before it pauses or resumes anything.
    GameObject* controlsCard = nullptr;
    AudioClip lvlfail;
    AudioClip buttonSound;
    UIText* finalTime = nullptr;
    /// Game seconds since the scene started, counted while time runs.
    float mtime = 0;
    int timeGame = 0;
    /// A success or failure dialog has been raised in this scene; the later one shows nothing.
    bool diaCalled = false;

    /// Success counter of the process: an interstitial is queued when it is even.
    static inline int show_even_ad = 1;

    void onStart() override;
    void onUpdate() override;

    void ClearUI();
    void ShowUI();
    void ShowAdd();
    void Loadinggg();
    void showAddd();
    void HideLoadingpanellll();

    void Dia_Paused(bool show);
    void Dia_TimesUp();
    void Dia_Failed();
    void Dia_Success();
    void Dia_GameOver();
    void Dia_GetNitros();
    void Dia_GetHealth();

    void GameResume();
    void cross();
    void Nitrocross();
    void PlayGame();
    void Btn_Resume();
    void Btn_Restart();
    void Btn_RestartTUP();
    void restartscene();
    void Btn_Next();
    void Btn_Main();

    /// The pause dialog is up on its own (no result or offer over it).
    bool pausedByPlayer() const;

private:
    void playButtonSound();
    void playFailOnMainCamera();
    void dialogButtonDelay();
    void holdCar();
    void releaseCar();
    void backKeyPause();
    static void freeze();
    static void unfreeze();
    static void forgetParkedCarHits();
    const std::string& recordedText();

    /// The "Time recorded" text of the whole second it was last made for: made again only when
    /// that second changes (the text is set every frame).
    int recordedFor_ = -1;
    std::string recorded_;
};

}  // namespace straddle
