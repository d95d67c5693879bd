/*
 * Picks the saved level's clip from each of two lists and starts it looping on that list's own
 * audio source.
 */
#include "gameplay/LevelSoundtrack.h"

#include "platform/engine.h"
#include "platform/settings.h"
#include "state/keys.h"

namespace straddle {

STRADDLE_REGISTER(LevelSoundtrack) {
    type.field("music", &LevelSoundtrack::music);
    type.field("ambient", &LevelSoundtrack::ambient);
    type.field("musicClips", &LevelSoundtrack::musicClips);
    type.field("ambientClips", &LevelSoundtrack::ambientClips);
}

void LevelSoundtrack::onStart() { playFor(Settings::getInt(keys::kLevelNumber, 0)); }

void LevelSoundtrack::playFor(int level) {
    auto start = [level](AudioSource* source, const std::vector<std::string>& clips) {
        // A missing source or a level outside its list leaves that source alone, so the two lists
        // may differ in length: with 3 clips, levels 0 to 2 play and level 3 does not.
        if (!source || level < 0 || level >= static_cast<int>(clips.size())) return;
        source->clip.name = clips[static_cast<size_t>(level)];
        source->loop = true;
        source->play();
    };
    start(music, musicClips);
    start(ambient, ambientClips);
    Log::info("soundtrack: " + (music ? music->clip.name : std::string("none")) + ", " +
              (ambient ? ambient->clip.name : std::string("none")));
}

}  // namespace straddle
