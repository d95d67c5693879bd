/*
 * Moves the 3D pass one step along kSteps after an unbroken run of slow or fast frames, then
 * ignores frames while coolDown_ runs out. A scale set through fix bypasses all of that.
 */
#include "engine/render/resolution.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace straddle::render {

namespace {
// Slow: a frame missed. Fast: even at the next step up (about 1.4 times the pixels) it would fit.
constexpr double kSlowAbove = 1.15, kFastBelow = 0.6;
}  // namespace

float ResolutionChooser::note(double frameMs, double workMs) {
    if (fixed_ > 0) return fixed_;
    if (coolDown_ > 0) {
        --coolDown_;
        return scale();
    }
    // At the default budget of 16.7 ms, slow is above 19.2 ms and fast below 10 ms; one frame
    // outside ends the run.
    slow_ = frameMs > budgetMs_ * kSlowAbove ? slow_ + 1 : 0;
    fast_ = workMs < budgetMs_ * kFastBelow ? fast_ + 1 : 0;
    constexpr int last = static_cast<int>(std::size(kSteps)) - 1;
    int next = step_;
    if (slow_ >= kSlowRun && step_ < last) next = step_ + 1;
    if (fast_ >= kFastRun && step_ > 0) next = step_ - 1;
    if (next != step_) {
        step_ = next;
        slow_ = fast_ = 0;
        coolDown_ = kCoolDown;
    }
    return scale();
}

void ResolutionChooser::fix(float scale) { fixed_ = scale > 0 ? std::clamp(scale, 0.25f, 1.0f) : 0; }

bool ResolutionChooser::parse(const char* text, float& scale) {
    scale = 0;
    if (!text || !*text || std::strcmp(text, "auto") == 0) return true;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    // Refuses trailing text, as in "0.7x", and the negated test catches NaN.
    if (*end != '\0' || !(v > 0 && v <= 1)) return false;
    scale = static_cast<float>(v);
    return true;
}

}  // namespace straddle::render
