/*
 * Turns strike events into short effects. struck() and sameCar() only rewind timers or start
 * one-shot effects; onUpdate() then works out the edge flash, the counter's pulse and the note's
 * end from the time passed since. A count reset arrives by no call: it is noticed each frame by
 * comparing the counter's text with the text last seen.
 */
#include "gameplay/StrikeFeedback.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/vehicle.h"

namespace straddle {

namespace {
constexpr float kSameCarQuiet = 0.25f;  // s after a strike in which touching it again is the same knock
}

STRADDLE_REGISTER(StrikeFeedback) {
    using S = StrikeFeedback;
    type.field("edges", &S::edges);
    type.field("counter", &S::counter);
    type.field("sameCarNote", &S::sameCarNote);
    type.field("noteText", &S::noteText);
    type.field("camera", &S::camera);
    type.field("audio", &S::audio);
    type.field("crunch", &S::crunch);
    type.field("flashSeconds", &S::flashSeconds);
    type.field("flashAlpha", &S::flashAlpha);
    type.field("shakeSeconds", &S::shakeSeconds);
    type.field("shakeMetres", &S::shakeMetres);
    type.field("pulseSeconds", &S::pulseSeconds);
    type.field("pulseGrowth", &S::pulseGrowth);
    type.field("noteSeconds", &S::noteSeconds);
    type.operation("struck", &S::struck);
    type.operation("sameCar", &S::sameCar);
}

void StrikeFeedback::onStart() {
    if (counter) {
        // The base every pulse is scaled from; scaling the current size instead would make the
        // growth pile up frame by frame.
        counterSize_ = counter->fontSize;
        // Taken at the start so that a counter already reading "0" is not announced as a reset.
        lastCount_ = counter->text;
    }
    for (UIImage* e : edges)
        if (e) e->color.a = 0;
    if (sameCarNote) sameCarNote->hide();
}

void StrikeFeedback::struck() {
    sinceStrike_ = 0;
    if (audio && !crunch.empty()) audio->playOneShot(crunch);
    if (camera)
        if (auto* c = camera->getComponent<CameraController>()) c->shake(shakeSeconds, shakeMetres);
    Log::info("strike feedback");
}

void StrikeFeedback::sameCar() {
    if (sinceStrike_ < kSameCarQuiet) return;
    showNote(kSameCarText);
    Log::info("same car: not counted");
}

void StrikeFeedback::showNote(const char* text) {
    sinceNote_ = 0;
    if (noteText) noteText->text = text;
    if (sameCarNote) sameCarNote->show();
}

// A bay writes "0" over the count; a count that was 0 already does not change, so says nothing.
void StrikeFeedback::noticeReset() {
    if (!counter || counter->text == lastCount_) return;
    bool reset = counter->text == "0";
    lastCount_ = counter->text;
    if (!reset) return;
    showNote(kResetText);
    Log::info("strikes reset");
}

void StrikeFeedback::onUpdate() {
    noticeReset();
    float dt = Time::delta();
    sinceStrike_ += dt;
    sinceNote_ += dt;
    // Fades linearly: with the defaults, 0.1 s after a strike gives 0.75 * (1 - 0.1 / 0.4) =
    // 0.5625. A flashSeconds of 0 fails the test first, so it never divides.
    float flash = sinceStrike_ < flashSeconds ? flashAlpha * (1 - sinceStrike_ / flashSeconds) : 0;
    for (UIImage* e : edges)
        if (e) e->color.a = flash;
    if (counter && counterSize_ > 0) {
        // Half a sine wave: k rises from 0 to 1 at 0.225 s and is back at 0 by 0.45 s, so a size
        // of 40 peaks at 64.
        float k = sinceStrike_ < pulseSeconds ? std::sin(3.14159265f * sinceStrike_ / pulseSeconds) : 0;
        counter->fontSize = counterSize_ * (1 + pulseGrowth * k);
    }
    if (sameCarNote && sinceNote_ >= noteSeconds && sameCarNote->activeSelf()) sameCarNote->hide();
}

}  // namespace straddle
