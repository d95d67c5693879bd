// A take's lines read back as the script they were written as: words quoted where they must be,
// numbers to the same bits, the frames between inputs gathered into one wait.
#include <gtest/gtest.h>

#include "engine/input_recorder.h"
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

}  // namespace
}  // namespace straddle
