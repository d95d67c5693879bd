#pragma once
// What a strike on a parked car feels like: the screen's edges flash red, the camera knocks,
// a crunch sounds and the strike counter pulses. Touching the car struck last again counts
// nothing; a small "same car" note says so. The strike counter calls in here. When a bay puts
// the count back to 0, the same note says "Strikes reset to 0" (the counter's drop alone went
// unnoticed).

#include <string>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace straddle {

class StrikeFeedback : public Component {
    STRADDLE_COMPONENT(StrikeFeedback)
    /// The red bars along the screen's edges (their colour's alpha is faded).
    std::vector<UIImage*> edges;
    /// The strike count's text, pulsed by its font size.
    UIText* counter = nullptr;
    GameObject* sameCarNote = nullptr;
    UIText* noteText = nullptr;  ///< the note's words, set for each of the two notes
    /// Carries the camera controller that shakes.
    GameObject* camera = nullptr;
    AudioSource* audio = nullptr;
    AudioClip crunch;
    float flashSeconds = 0.4f, flashAlpha = 0.75f;
    float shakeSeconds = 0.2f, shakeMetres = 0.25f;
    float pulseSeconds = 0.45f, pulseGrowth = 0.6f;
    float noteSeconds = 1.5f;

    void struck();
    void sameCar();
    /// Seconds since the last strike (large before any).
    float sinceStrike() const { return sinceStrike_; }

    static constexpr const char* kSameCarText = "Same car: not counted";
    static constexpr const char* kResetText = "Strikes reset to 0";

    void onStart() override;
    void onUpdate() override;

private:
    void showNote(const char* text);
    void noticeReset();

    std::string lastCount_;
    float sinceStrike_ = 1e9f, sinceNote_ = 1e9f;
    float counterSize_ = 0;
};

}  // namespace straddle
