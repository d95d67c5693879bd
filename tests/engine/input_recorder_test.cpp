// A take's lines read back as the script they were written as: words quoted where they must be,
// numbers to the same bits, the frames between inputs gathered into one wait.
#include <gtest/gtest.h>

#include "engine/input_recorder.h"
#include "engine/input_state.h"
#include "engine/script.h"

namespace straddle {
namespace {

TEST(InputRecorder, EveryWordReadsBackAsItWasWhateverItHolds) {
    for (const char* word : {"Gas", "Level 0", "say \"hi\"", "a#b", "back\\slash", "", "\"", "tab\there"}) {
        ParsedScript p = parseScript("say " + InputRecorder::quoted(word) + "\n");
        ASSERT_TRUE(p.errors.empty()) << word << ": " << p.errors.front();
        ASSERT_EQ(p.commands.size(), 1u) << word;
        EXPECT_EQ(p.commands[0].args, std::vector<std::string>{word});
    }
}

TEST(InputRecorder, NumbersReadBackToTheSameFloat) {
    for (float v : {0.0f, 1.0f / 3.0f, -0.70710677f, 1279.5f, 1e-7f, 0.1f}) {
        std::string text = InputRecorder::number(v);
        EXPECT_EQ(static_cast<float>(std::strtod(text.c_str(), nullptr)), v) << text;
    }
}

TEST(InputRecorder, WritesTheFramesBetweenInputsAndNothingWhileStoppedOrMuted) {
    long long frame = 5;
    InputRecorder take([&] { return frame; });
    take.note("key down Up");  // not started: dropped
    take.start("# head\n");
    take.note("key down Up");
    frame = 65;
    take.note("key up Up");
    take.note("touch-down 10 20 0");  // the same frame: no wait between
    take.setMuted(true);
    frame = 70;
    take.note("key down Down");
    take.setMuted(false);
    frame = 100;
    EXPECT_EQ(take.sofar(), "# head\nkey down Up\nframes 60\nkey up Up\ntouch-down 10 20 0\nframes 35\n");
    InputRecorder copy([&] { return frame; });
    copy.startFrom(take);
    EXPECT_EQ(take.stop(), copy.sofar());
    EXPECT_FALSE(take.recording());
    EXPECT_EQ(take.stop(), "");
}

TEST(InputRecorder, TakesWhatTheInputIsFedAsTheScriptLinesThatFeedItTheSame) {
    long long frame = 0;
    InputRecorder take([&] { return frame; });
    InputState input;
    input.addRecorder(&take);
    take.start("");
    input.touchMove(0, {5, 5});  // no finger down yet: nothing moves, nothing is written
    input.touchEvent(0, {100.5f, 200}, true);
    input.beginFrame();
    frame = 1;
    input.touchMove(0, {110, 200});
    input.touchMove(0, {110, 200});  // standing still is no move
    input.keyEvent(Key::Up, true);
    input.padButtonEvent(PadButton::B, true);  // the pad's line only: its back key comes with it
    input.padAxisEvent(PadAxis::LeftX, -0.5f);
    input.setScreenSize(1024, 768);
    input.setDpi(96);
    EXPECT_EQ(take.sofar(),
              "touch-down 100.5 200 0\nframes 1\ntouch-move 110 200 0\nkey down Up\npad-down b\n"
              "pad-axis leftx -0.5\nscreen 1024 768 0\nscreen 1024 768 96\n");
    ParsedScript p = parseScript(take.sofar());
    EXPECT_TRUE(p.errors.empty()) << p.errors.front();
}

}  // namespace
}  // namespace straddle
