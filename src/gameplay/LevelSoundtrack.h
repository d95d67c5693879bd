#pragma once
// The level's own music and ambient bed, by its setting (city, hills, harbour): both loops
// start when the driving scene starts, the music under the player's music volume and the bed
// under the effects volume. The clips are scene data, one entry a level.

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/registry.h"

namespace straddle {

class LevelSoundtrack : public Component {
    STRADDLE_COMPONENT(LevelSoundtrack)
    AudioSource *music = nullptr, *ambient = nullptr;
    /// One entry per level, by level number (file stems under assets/audio).
    std::vector<std::string> musicClips, ambientClips;

    void onStart() override;
    /// Starts the loops of `level`.
    void playFor(int level);
};

}  // namespace straddle
