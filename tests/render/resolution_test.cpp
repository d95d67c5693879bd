// The 3D pass's scale: how runs of frame times move it, and what STRADDLE_RESOLUTION may say.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/resolution.h"

namespace straddle {
namespace {

using render::ResolutionChooser;

struct FrameRun { double ms; int frames; };

/// The scale after feeding the runs in order to a chooser with a 16 ms budget.
float after(const std::vector<FrameRun>& runs) {
    ResolutionChooser chooser(16.0);
    float scale = chooser.scale();
    for (const FrameRun& r : runs)
        for (int i = 0; i < r.frames; ++i) scale = chooser.note(r.ms);
    return scale;
}

TEST(ResolutionChooser, MovesOnlyAfterSustainedRunsAndRestsAfterAStep) {
    constexpr int slow = ResolutionChooser::kSlowRun, fast = ResolutionChooser::kFastRun,
                  rest = ResolutionChooser::kCoolDown;
    struct Case { const char* what; std::vector<FrameRun> runs; float scale; };
    const Case cases[] = {
        {"steady frames in budget", {{15, 1000}}, 1.0f},
        {"a run of slow frames one short", {{30, slow - 1}}, 1.0f},
        {"a run of slow frames", {{30, slow}}, 0.85f},
        {"slow frames broken by one in budget", {{30, slow - 1}, {15, 1}, {30, slow - 1}}, 1.0f},
        {"slow through the cool-down: one step only", {{30, slow + rest}}, 0.85f},
        {"slow past the cool-down: a second step", {{30, slow + rest + slow}}, 0.7f},
        {"slow for ever: the lowest step, no lower", {{30, 5000}}, 0.6f},
        {"fast right after a step down: the cool-down holds", {{30, slow}, {5, rest - 1}}, 0.85f},
        {"fast after the cool-down, one short", {{30, slow}, {5, rest + fast - 1}}, 0.85f},
        {"fast after the cool-down", {{30, slow}, {5, rest + fast}}, 1.0f},
        {"fast at full scale stays full", {{5, 1000}}, 1.0f},
        {"frames between slow and fast leave it", {{30, slow}, {14, 2000}}, 0.85f},
        {"alternating slow and fast never moves", {{30, 1}, {5, 1}, {30, 1}, {5, 1}, {30, 1}, {5, 1}}, 1.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(after(c.runs), c.scale) << c.what;
}

TEST(ResolutionChooser, UnderVsyncAFrameIsFastByItsWorkBeforeTheSwap) {
    // The swap waits out the 16 ms period: every frame takes 16 ms in all, though its work
    // took 5. Judged by the whole time the scale would never come back up after a hitch.
    constexpr int slow = ResolutionChooser::kSlowRun, fast = ResolutionChooser::kFastRun,
                  rest = ResolutionChooser::kCoolDown;
    ResolutionChooser chooser(16.0);
    for (int i = 0; i < slow; ++i) chooser.note(40, 30);  // a hitch: missed periods
    EXPECT_FLOAT_EQ(chooser.scale(), 0.85f);
    for (int i = 0; i < rest + fast; ++i) chooser.note(16, 5);
    EXPECT_FLOAT_EQ(chooser.scale(), 1.0f);
    // and, past the cool-down, a frame that misses its period is slow whatever its work was
    for (int i = 0; i < rest + slow; ++i) chooser.note(33, 5);
    EXPECT_FLOAT_EQ(chooser.scale(), 0.85f);
}

TEST(ResolutionChooser, AFixedScaleIgnoresFrameTimes) {
    ResolutionChooser chooser(16.0);
    chooser.fix(0.7f);
    for (int i = 0; i < 1000; ++i) EXPECT_FLOAT_EQ(chooser.note(i % 2 ? 5 : 40), 0.7f);
    chooser.fix(0);
    EXPECT_FLOAT_EQ(chooser.scale(), 1.0f);
}

TEST(ResolutionChooser, ReadsTheEnvironmentsScale) {
    struct Case { const char* text; bool ok; float scale; };
    const Case cases[] = {
        {nullptr, true, 0}, {"", true, 0}, {"auto", true, 0}, {"0.7", true, 0.7f}, {"1", true, 1.0f},
        {"0", false, 0}, {"1.5", false, 0}, {"-0.5", false, 0}, {"fast", false, 0}, {"0.7x", false, 0},
    };
    for (const Case& c : cases) {
        float scale = -1;
        EXPECT_EQ(ResolutionChooser::parse(c.text, scale), c.ok) << (c.text ? c.text : "null");
        EXPECT_FLOAT_EQ(scale, c.scale) << (c.text ? c.text : "null");
    }
}

}  // namespace
}  // namespace straddle
