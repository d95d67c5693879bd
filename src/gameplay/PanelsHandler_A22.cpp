/*
 * Opens and closes the gameplay dialogs and keeps the state around them in step. Between them the
 * dialogs set the shared flags again and isGamePaused, hide the bar and freeze game time, and
 * Btn_Resume undoes all of this. Adverts are queued through invokeLater, which counts game time,
 * so one queued in a frozen game goes out only once something unfreezes it. Failure and success
 * share diaCalled, so the first of them in a scene is the one shown. The unlock counter moves on
 * in Btn_Next, not when the success dialog opens.
 */
#include "gameplay/PanelsHandler_A22.h"

#include "ads/AdFacade.h"
#include "gameplay/TimeManager_A22.h"
#include "gameplay/VehicleManagerLink.h"
#include "gameplay/missionstart_A22.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/settings.h"
#include "state/keys.h"
#include "state/run.h"
#include "state/scenes.h"

namespace straddle {

STRADDLE_REGISTER(PanelsHandler_A22) {
    using P = PanelsHandler_A22;
    type.field("paused", &P::paused);
    type.field("timesup", &P::timesup);
    type.field("failed", &P::failed);
    type.field("success", &P::success);
    type.field("gameover", &P::gameover);
    type.field("GetMoreNitros", &P::GetMoreNitros);
    type.field("DiagetHealth", &P::DiagetHealth);
    type.field("DirectionPanal", &P::DirectionPanal);
    type.field("DialogMission", &P::DialogMission);
    type.field("btn_Paused", &P::btn_Paused);
    type.field("timebg", &P::timebg);
    type.field("GameControls", &P::GameControls);
    type.field("zoomSprite", &P::zoomSprite);
    type.field("Loadingpanelll", &P::Loadingpanelll);
    type.field("outerr", &P::outerr);
    type.field("controlsCard", &P::controlsCard);
    type.field("lvlfail", &P::lvlfail);
    type.field("buttonSound", &P::buttonSound);
    type.field("finalTime", &P::finalTime);
    type.field("mtime", &P::mtime);
    type.field("timeGame", &P::timeGame);
    type.field("diaCalled", &P::diaCalled);
    // These strings are also what invokeLater is given: showAddd, HideLoadingpanellll and
    // restartscene are reached by name, so a rename has to be made in both places.
    type.operation("ClearUI", &P::ClearUI);
    type.operation("ShowUI", &P::ShowUI);
    type.operation("ShowAdd", &P::ShowAdd);
    type.operation("Loadinggg", &P::Loadinggg);
    type.operation("showAddd", &P::showAddd);
    type.operation("HideLoadingpanellll", &P::HideLoadingpanellll);
    type.operation("Dia_Paused", &P::Dia_Paused);
    type.operation("Dia_TimesUp", &P::Dia_TimesUp);
    type.operation("Dia_Failed", &P::Dia_Failed);
    type.operation("Dia_Success", &P::Dia_Success);
    type.operation("Dia_GameOver", &P::Dia_GameOver);
    type.operation("Dia_GetNitros", &P::Dia_GetNitros);
    type.operation("Dia_GetHealth", &P::Dia_GetHealth);
    type.operation("GameResume", &P::GameResume);
    type.operation("cross", &P::cross);
    type.operation("Nitrocross", &P::Nitrocross);
    type.operation("PlayGame", &P::PlayGame);
    type.operation("Btn_Resume", &P::Btn_Resume);
    type.operation("Btn_Restart", &P::Btn_Restart);
    type.operation("Btn_RestartTUP", &P::Btn_RestartTUP);
    type.operation("restartscene", &P::restartscene);
    type.operation("Btn_Next", &P::Btn_Next);
    type.operation("Btn_Main", &P::Btn_Main);
}

// ---- shared steps ----

void PanelsHandler_A22::freeze() { Time::setScale(0); }
void PanelsHandler_A22::unfreeze() { Time::setScale(1); }

void PanelsHandler_A22::playButtonSound() {
    need(gameObject().getComponent<AudioSource>(), "AudioSource on the panels' object").playOneShot(buttonSound);
}

void PanelsHandler_A22::playFailOnMainCamera() {
    GameObject& camera = need(Find::byTag("MainCamera"), "object tagged MainCamera");
    AudioSource& audio = need(camera.getComponent<AudioSource>(), "AudioSource on the main camera");
    // Takes the place of whatever clip the camera's source held; nothing here puts the former one
    // back.
    audio.clip = lvlfail;
    audio.play();
}

void PanelsHandler_A22::dialogButtonDelay() {
    // With the setting at anything but 1, OUTER is not looked up and outerr keeps its value.
    if (Settings::getInt(keys::kDelayButtonsOnDialogs, 0) != 1) return;
    outerr = Find::byName("OUTER");
    need(need(outerr, "object named OUTER").getComponent<Animator>(), "Animator on OUTER").enable();
}

// Dia_Paused and Dia_TimesUp hold the car; Btn_Resume is the only caller of releaseCar here.
void PanelsHandler_A22::holdCar() { vehicle_manager::selectoffvehicle(); }
void PanelsHandler_A22::releaseCar() { vehicle_manager::selectonvehicle(); }

void PanelsHandler_A22::forgetParkedCarHits() {
    run::forgetStrikes();
}

// ---- the bar, the overlay and the delayed interstitial ----

void PanelsHandler_A22::ClearUI() {
    need(btn_Paused, "btn_Paused").hide();
    need(timebg, "timebg").hide();
    need(GameControls, "GameControls").hide();
}

void PanelsHandler_A22::ShowUI() {
    need(btn_Paused, "btn_Paused").show();
    need(timebg, "timebg").show();
    need(GameControls, "GameControls").show();
}

// Requests no advert: it only hides the pause button. The request itself is made in showAddd.
void PanelsHandler_A22::ShowAdd() { need(btn_Paused, "btn_Paused").hide(); }

// First of three chained steps: the overlay goes up now, showAddd requests the adverts 2 game
// seconds later, and HideLoadingpanellll takes the overlay down 2 seconds after that, 4 in all.
void PanelsHandler_A22::Loadinggg() {
    need(Loadingpanelll, "Loadingpanelll").show();
    // Game time: a request made while frozen waits until the game runs again.
    invokeLater("showAddd", 2.0);
}

void PanelsHandler_A22::showAddd() {
    AdFacade::showAd(AdFacade::_interstitialOnGpEndId);
    // The big banner takes the place of the small one; Btn_Resume, GameResume and Btn_Next swap
    // them back.
    AdFacade::showBigBanner();
    AdFacade::hideBanner();
    invokeLater("HideLoadingpanellll", 2.0);
}

void PanelsHandler_A22::HideLoadingpanellll() { need(Loadingpanelll, "Loadingpanelll").hide(); }

// ---- every frame ----

void PanelsHandler_A22::onStart() {
    // Next and main menu leave the game frozen; whoever comes next unfreezes, and here that is us.
    unfreeze();
    // Lets this scene show its one success or failure dialog.
    diaCalled = false;
}

void PanelsHandler_A22::onUpdate() {
    // This method still runs while the scale is 0, which is how the back key works in a pause;
    // only the clock and its text stand still.
    if (Time::scale() != 0) {
        mtime += Time::delta();
        // Cuts off the fraction: 41.9 counts as 41.
        timeGame = static_cast<int>(mtime);
        need(finalTime, "finalTime").text = recordedText();
    }
    if (Input::keyDown(Key::Escape)) {
        playButtonSound();
        // The order decides what one key press does: close the card if it is up, else pause if
        // again is false, else resume if the pause dialog stands alone. Over a result or an offer
        // with again set, the key only makes its sound.
        if (controlsCard && controlsCard->activeInHierarchy()) controlsCard->hide();  // back from the card
        else if (!missionstart_A22::again) backKeyPause();
        else if (pausedByPlayer()) Btn_Resume();  // the back key again takes the player back in
    }
}

const std::string& PanelsHandler_A22::recordedText() {
    if (timeGame != recordedFor_ || recorded_.empty()) {
        recorded_ = "Time recorded: " + std::to_string(timeGame) + " Sec";
        recordedFor_ = timeGame;
    }
    return recorded_;
}

bool PanelsHandler_A22::pausedByPlayer() const {
    // Only the pause dialog itself: a result or an offer is left through its own buttons.
    if (!paused || !paused->activeInHierarchy()) return false;
    for (GameObject* other : {timesup, failed, success, gameover, GetMoreNitros, DiagetHealth})
        if (other && other->activeInHierarchy()) return false;
    return true;
}

void PanelsHandler_A22::backKeyPause() {
    // Dia_Paused does not set this flag, so it is set here; Btn_Resume clears it.
    TimeManager_A22::isGamePaused = true;
    need(btn_Paused, "btn_Paused").hide();
    Dia_Paused(true);
    freeze();
    missionstart_A22::again = true;
    need(GameControls, "GameControls").hide();
}

// ---- dialogs ----

void PanelsHandler_A22::Dia_Paused(bool show) {
    // The freeze a few lines down holds this request's 2-second wait, so its advert does not come
    // up while the game stays frozen.
    Loadinggg();
    Log::info("SBB DP");
    missionstart_A22::again = true;
    need(timebg, "timebg").hide();
    freeze();
    holdCar();
    // Btn_Resume passes false: the dialog closes, but the freeze, the held car and the hidden bar
    // apply all the same, and the caller has to undo them afterwards.
    need(paused, "paused").setActive(show);
    ClearUI();
    dialogButtonDelay();
}

void PanelsHandler_A22::Dia_TimesUp() {
    // Unlike the failure and game-over dialogs, this one does not call Loadinggg, so opening it
    // queues no advert.
    Log::info("SBB TU");
    missionstart_A22::again = true;
    need(gameObject().getComponent<AudioSource>(), "AudioSource on the panels' object").playOneShot(lvlfail);
    TimeManager_A22::isGamePaused = true;
    freeze();
    need(timesup, "timesup").show();
    need(GameControls, "GameControls").hide();
    holdCar();
    playFailOnMainCamera();
    need(timebg, "timebg").hide();
    need(btn_Paused, "btn_Paused").hide();
    ClearUI();
    ShowAdd();
    dialogButtonDelay();
}

void PanelsHandler_A22::Dia_Failed() {
    Loadinggg();
    Log::info("SBB DF");
    // The first result wins: once a success has set diaCalled, a later failure leaves the sounds,
    // flags and panels alone, and the same holds the other way round.
    if (!diaCalled) {
        diaCalled = true;
        TimeManager_A22::isGamePaused = true;
        need(gameObject().getComponent<AudioSource>(), "AudioSource on the panels' object").playOneShot(lvlfail);
        need(timebg, "timebg").hide();
        need(GameControls, "GameControls").hide();
        need(failed, "failed").show();
        playFailOnMainCamera();
        ShowAdd();
        missionstart_A22::again = true;
        ClearUI();
        freeze();
    }
    dialogButtonDelay();
}

void PanelsHandler_A22::Dia_Success() {
    Log::info("Show Even Ad remainder=" + std::to_string(show_even_ad % 2));
    // The counter is static and starts at 1, so it carries on across scene loads: the first
    // success (1) queues nothing, the second (2) queues an advert, the third (3) nothing again.
    if (show_even_ad % 2 == 0) Loadinggg();
    show_even_ad += 1;
    Log::info("SBB DS");
    if (!diaCalled) {
        missionstart_A22::again = true;
        diaCalled = true;
        ClearUI();
        TimeManager_A22::isGamePaused = true;
        need(success, "success").show();
        need(GameControls, "GameControls").hide();
        need(timebg, "timebg").hide();
        need(btn_Paused, "btn_Paused").hide();
        Log::info(std::to_string(Settings::getInt(keys::kCash, 0)));
        ShowAdd();
        freeze();
    }
    dialogButtonDelay();
}

void PanelsHandler_A22::Dia_GameOver() {
    // No freeze follows in this method, so if time is running when the dialog opens, the wait for
    // the advert goes on behind it.
    Loadinggg();
    Log::info("SBB GO");
    missionstart_A22::again = true;
    TimeManager_A22::isGamePaused = true;
    need(gameover, "gameover").show();
    ShowAdd();
    ClearUI();
    dialogButtonDelay();
}

void PanelsHandler_A22::Dia_GetNitros() {
    // The offers change panels only: the time scale, again and isGamePaused stay as they were.
    // GameResume is the way back from both.
    need(btn_Paused, "btn_Paused").hide();
    need(GetMoreNitros, "GetMoreNitros").show();
    need(timebg, "timebg").hide();
    ClearUI();
    need(GameControls, "GameControls").hide();
}

void PanelsHandler_A22::Dia_GetHealth() {
    need(btn_Paused, "btn_Paused").hide();
    // Leaves by cross, which goes on to the failure dialog, or by GameResume, which goes back to
    // the game.
    need(DiagetHealth, "DiagetHealth").show();
    need(timebg, "timebg").hide();
    ClearUI();
    need(GameControls, "GameControls").hide();
}

// ---- leaving a dialog ----

void PanelsHandler_A22::Btn_Resume() {
    AdFacade::hideBanner2();
    AdFacade::hideBigBanner();
    AdFacade::showBanner();
    Log::info("HBB Resume");
    playButtonSound();
    Dia_Paused(false);  // queues one more interstitial and freezes; the unfreeze follows below
    // Everything from here on has to come after Dia_Paused, which hides the bar, freezes time,
    // holds the car and sets again; placed before it, these steps would be undone.
    ShowUI();
    need(btn_Paused, "btn_Paused").show();
    TimeManager_A22::isGamePaused = false;
    unfreeze();
    releaseCar();
    need(timebg, "timebg").show();
    // With again false, the next back key opens the pause dialog instead of trying to resume.
    missionstart_A22::again = false;
    need(GameControls, "GameControls").show();
}

void PanelsHandler_A22::GameResume() {
    AdFacade::hideBanner2();
    AdFacade::hideBigBanner();
    AdFacade::showBanner();
    Log::info("HBB Resume");
    // Both offers are hidden whichever one was open, so one method serves the two. Time and the
    // pause flags need no reset, because the offers did not touch them.
    need(GetMoreNitros, "GetMoreNitros").hide();
    need(btn_Paused, "btn_Paused").show();
    need(DiagetHealth, "DiagetHealth").hide();
    need(timebg, "timebg").show();
    ShowUI();
    need(GameControls, "GameControls").show();
    need(zoomSprite, "zoomSprite").show();
}

void PanelsHandler_A22::cross() {
    playButtonSound();
    need(DiagetHealth, "DiagetHealth").hide();
    // Closing the health offer here ends in the failure dialog, whereas Nitrocross returns to the
    // game.
    Dia_Failed();
}

void PanelsHandler_A22::Nitrocross() {
    playButtonSound();
    need(GetMoreNitros, "GetMoreNitros").hide();
    GameResume();
}

void PanelsHandler_A22::PlayGame() {
    need(DirectionPanal, "DirectionPanal").hide();
    need(DialogMission, "DialogMission").show();
}

void PanelsHandler_A22::Btn_Restart() {
    Log::info("HBB Restrt");
    forgetParkedCarHits();
    playButtonSound();
    unfreeze();
    Scenes::load(Scenes::currentIndex());
}

void PanelsHandler_A22::Btn_RestartTUP() {
    Loadinggg();
    Log::info("HBB Restrt");
    forgetParkedCarHits();
    playButtonSound();
    // The queued calls count game time, so without this neither the advert nor the reload would
    // come. From here the advert is due after 2 seconds, and the overlay's end and the reload
    // after about 4.
    unfreeze();
    invokeLater("restartscene", 4.0);
}

// Btn_RestartTUP reaches this by name through invokeLater, so it has to stay a registered
// operation.
void PanelsHandler_A22::restartscene() { Scenes::load(Scenes::currentIndex()); }

void PanelsHandler_A22::Btn_Next() {
    AdFacade::hideBigBanner();
    AdFacade::showBanner();
    AdFacade::hideBanner2();
    Log::info("HBB Next");
    // The counter as stored when Next is pressed (another game may have moved it on): up by one
    // until every level entry is open; then the next mission opens and, the first time, the
    // entries start over.
    const int unlocked = Settings::changeInt(keys::kLevelUnlock, 0, [](int stored) {
        // A stored 26 becomes 27, 27 goes back to 0, and anything above 27 stays as it is.
        return stored <= 26 ? stored + 1 : stored == 27 ? 0 : stored;
    });
    // changeInt returns the value from before the change, so the new one is read again for the
    // log. A former 26 lands here; 27 or more takes the other branch and opens the mission.
    if (unlocked <= 26) Log::info("Unlock Next level=" + std::to_string(Settings::getInt(keys::kLevelUnlock, 0)));
    else Settings::setInt(keys::kMissionOpen, 2);
    playButtonSound();
    // Left frozen on purpose: the level screen unfreezes when it starts.
    Scenes::load(scenes::kLevelSelection);
}

void PanelsHandler_A22::Btn_Main() {
    playButtonSound();
    // Unlike Btn_Resume and Btn_Next, this way out does not ask for the small banner again.
    AdFacade::hideBigBanner();
    Log::info("HBB Resume");
    Scenes::load(scenes::kMainMenu);
}

}  // namespace straddle
