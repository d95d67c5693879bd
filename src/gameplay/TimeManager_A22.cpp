#include "gameplay/TimeManager_A22.h"

#include <cmath>

#include "ads/AdFacade.h"
#include "gameplay/PanelsHandler_A22.h"
#include "gameplay/missionstart_A22.h"
#include "platform/audio.h"
#include "platform/engine.h"

namespace straddle {

STRADDLE_REGISTER(TimeManager_A22) {
    type.field("timeTM", &TimeManager_A22::timeTM);
    type.field("timeToCompleteLevel", &TimeManager_A22::timeToCompleteLevel);
    type.field("buttonPaused", &TimeManager_A22::buttonPaused);
    type.field("GameControls", &TimeManager_A22::GameControls);
    type.field("zoomSprite", &TimeManager_A22::zoomSprite);
    type.operation("Pasue", &TimeManager_A22::Pasue);
}

void TimeManager_A22::onStart() {
    // The countdown cannot work without the main camera's audio source: supply one if the
    // scene forgot it, as a required component would be.
    auto* audio = gameObject().getComponent<AudioSource>();
    if (!audio) audio = gameObject().addComponent<AudioSource>();
    need(audio, "AudioSource on the countdown's object").loop = true;
    isTimeOver = false;
    isGamePaused = false;
    // Leaving the app mid-mission pauses it exactly as the pause button would.
    App::onBackground([this] {
        if (!missionstart_A22::again && isActiveAndEnabled()) Pasue();
    });
}

std::string TimeManager_A22::display(float seconds) {
    int wholeSeconds = static_cast<int>(seconds) % 60;  // keeps the sign of the value
    int wholeMinutes = static_cast<int>(std::fabs(seconds / 60.0f));
    std::string text = "0" + std::to_string(wholeMinutes) + ":";
    if (wholeSeconds <= 9) return text + "0" + std::to_string(wholeSeconds);
    return text + std::to_string(wholeSeconds);
}

void TimeManager_A22::onUpdate() {
    // The display shows the value the frame began with.
    const float t = timeToCompleteLevel;
    if (t >= 0 && !isGamePaused) timeToCompleteLevel = t - Time::delta();
    if (timeToCompleteLevel < 0 && !isTimeOver) raiseTimeUpOnce();
    need(timeTM, "timeTM").text = shownText(t);
}

const std::string& TimeManager_A22::shownText(float seconds) {
    // The same whole values as display() works from.
    int wholeSeconds = static_cast<int>(seconds) % 60;
    int wholeMinutes = static_cast<int>(std::fabs(seconds / 60.0f));
    if (wholeMinutes != shownMinutes_ || wholeSeconds != shownSeconds_ || shown_.empty()) {
        shown_ = display(seconds);
        shownMinutes_ = wholeMinutes;
        shownSeconds_ = wholeSeconds;
    }
    return shown_;
}

void TimeManager_A22::raiseTimeUpOnce() {
    GameObject& camera = need(Find::byTag("MainCamera"), "object tagged MainCamera");
    need(camera.getComponent<PanelsHandler_A22>(), "PanelsHandler_A22 on the main camera").Dia_TimesUp();
    isTimeOver = true;
}

void TimeManager_A22::Pasue() {
    AdFacade::showBanner();
    need(gameObject().getComponent<PanelsHandler_A22>(), "PanelsHandler_A22 beside the countdown").Dia_Paused(true);
    isGamePaused = true;
    need(buttonPaused, "buttonPaused").hide();
    need(GameControls, "GameControls").hide();
    GameObject& camera = need(Find::byName("Main Camera"), "object named Main Camera");
    need(camera.getComponent<PanelsHandler_A22>(), "PanelsHandler_A22 on Main Camera").ClearUI();
    if (zoomSprite) zoomSprite->hide();
    Time::setScale(0);
}

}  // namespace straddle
