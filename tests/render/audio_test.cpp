// Audio sources without a sound device: every play is counted, and isPlaying follows the
// clip's length on real time, as it would with sound.
#include <gtest/gtest.h>

#include "engine/audio_device.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

class Audio : public testing::RuntimeTest {
protected:
    // One source waits to be played, one loops from its creation, and one is disabled, so each
    // state can be tested without further setup.
    void SetUp() override {
        loadObjects(R"([
          {"id": "s", "name": "Speaker", "components": [{"type": "AudioSource", "clip": "click"}]},
          {"id": "e", "name": "Engine", "components": [{"type": "AudioSource", "clip": "ambient_city", "loop": true,
                                                        "playOnCreate": true}]},
          {"id": "m", "name": "Muted", "components": [{"type": "AudioSource", "clip": "horn", "enabled": false}]}])");
    }
    AudioSource& source(const std::string& name) { return component<AudioSource>(name); }
};

TEST_F(Audio, TheShippedClipsAreShortWavFiles) {
    for (const char* clip : {"click", "fail", "checkpoint", "horn", "ramp", "button", "crunch"}) {
        double s = audio::clipSeconds(testing::sourceAssets(), clip);
        EXPECT_GT(s, 0.02) << clip;
        EXPECT_LT(s, 2.0) << clip;
    }
    // the music and the ambient beds are short loops: a few bars, a few seconds of wind or surf
    for (const char* loop : {"music_menu", "music_city", "music_hills", "music_harbour", "ambient_city",
                             "ambient_hills", "ambient_harbour"}) {
        double s = audio::clipSeconds(testing::sourceAssets(), loop);
        EXPECT_GT(s, 4.0) << loop;
        EXPECT_LT(s, 12.0) << loop;
    }
    // A clip that can't be found has length 0, so the lower limits above also prove that each file
    // exists.
    EXPECT_EQ(audio::clipSeconds(testing::sourceAssets(), "no-such-clip"), 0);
}

TEST_F(Audio, PlaysAreCountedAndLastAsLongAsTheClip) {
    AudioSource& s = source("Speaker");
    EXPECT_EQ(s.playCount(), 0);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    EXPECT_EQ(s.playCount(), 1);
    EXPECT_EQ(s.lastPlayed().name, "click");
    EXPECT_TRUE(s.isPlaying());
    frames(6);  // 0.1 s: longer than the 45 ms click
    EXPECT_FALSE(s.isPlaying());
    // A one-shot raises the same counter and becomes the last clip played, but it leaves the
    // source's own playing state as it was.
    s.playOneShot({"horn"});
    EXPECT_EQ(s.playCount(), 2);
    EXPECT_EQ(s.lastPlayed().name, "horn");
    EXPECT_FALSE(s.isPlaying()) << "a one-shot plays over the source, not as its clip";
}

TEST_F(Audio, ALoopPlaysFromCreationUntilStoppedOrHidden) {
    AudioSource& e = source("Engine");
    // No call to play is made here: playOnCreate accounts for the one counted play.
    EXPECT_EQ(e.playCount(), 1);
    frames(120);
    EXPECT_TRUE(e.isPlaying());
    e.stop();
    EXPECT_FALSE(e.isPlaying());
    // Started again after the stop so that hiding the object is what silences it.
    e.play();
    object("Engine").hide();
    EXPECT_FALSE(e.isPlaying());
}

TEST_F(Audio, ADisabledSourceCountsTheCallButStaysSilent) {
    AudioSource& m = source("Muted");
    m.play();
    EXPECT_EQ(m.playCount(), 1);
    EXPECT_FALSE(m.isPlaying());
}

TEST_F(Audio, AButtonsClickSoundsOnceAClickAndOnlyWhenItCanBeClicked) {
    loadObjects(R"([
      {"id": "b", "name": "Loud", "components": [{"type": "Button", "clickSound": "button"}]},
      {"id": "q", "name": "Quiet", "components": [{"type": "Button"}]},
      {"id": "d", "name": "Off", "components": [{"type": "Button", "clickSound": "button", "interactable": false}]}])");
    struct Case { const char* button; int clicks; };
    for (const Case& c : {Case{"Loud", 1}, Case{"Quiet", 0}, Case{"Off", 0}}) {
        // The counter is a running total, so each case compares it before and after its click. The
        // full name is needed because the fixture is called Audio too and would be found first.
        int before = straddle::Audio::oncePlays();
        component<Button>(c.button).click();
        EXPECT_EQ(straddle::Audio::oncePlays() - before, c.clicks) << c.button;
    }
    // The quiet and the disabled button came after the loud one and must not have replaced its
    // clip.
    EXPECT_EQ(straddle::Audio::lastOnce().name, "button");
}

TEST_F(Audio, ClipNamesStayInsideTheAudioFolder) {
    // Refused are the empty name and any name with a slash or backslash, which could lead to
    // another folder.
    for (const char* bad : {"", "../scenes/x", "/etc/passwd", "a/b", "a\\b"}) EXPECT_FALSE(audio::validClipName(bad)) << bad;
    EXPECT_TRUE(audio::validClipName("checkpoint"));
    // The path would lead back to the real click clip, so a length of 0 shows that the name was
    // refused and not merely missing.
    EXPECT_EQ(audio::clipSeconds(testing::sourceAssets(), "../audio/click"), 0);
}

}  // namespace
}  // namespace straddle
