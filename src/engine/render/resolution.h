#pragma once
// The 3D pass's resolution, chosen from measured frame times: a slow machine draws the scene
// at a lower scale (upsampled when it goes to the screen) while the UI stays at full size.
// The scale moves only after a run of slow or fast frames, and never again for a while after
// it moved, so that it does not flicker between steps.

namespace straddle::render {

class ResolutionChooser {
public:
    static constexpr float kSteps[] = {1.0f, 0.85f, 0.7f, 0.6f};
    static constexpr int kSlowRun = 30;    // slow frames in a row before a step down
    static constexpr int kFastRun = 180;   // fast frames in a row before a step up
    static constexpr int kCoolDown = 120;  // frames after a step that count for nothing

    /// `budgetMs`: the time a frame may take (the display's period).
    explicit ResolutionChooser(double budgetMs = 1000.0 / 60.0) : budgetMs_(budgetMs) {}

    /// Notes the time one frame took (the scale it was drawn at) and returns the next frame's scale.
    float note(double frameMs) { return note(frameMs, frameMs); }
    /// The same, a frame judged slow by all it took and fast by its work before the swap: with
    /// vsync the swap waits out the period, so a frame that fits never looks fast by its whole time.
    float note(double frameMs, double workMs);
    float scale() const { return fixed_ > 0 ? fixed_ : kSteps[step_]; }
    /// Holds the scale (clamped to 0.25..1) whatever the frame times say; 0 lets it choose again.
    void fix(float scale);
    /// STRADDLE_RESOLUTION's value: a scale ("0.7") or "auto"/null. False when it is neither.
    static bool parse(const char* text, float& scale);

private:
    double budgetMs_;
    int step_ = 0, slow_ = 0, fast_ = 0, coolDown_ = 0;
    float fixed_ = 0;
};

}  // namespace straddle::render
