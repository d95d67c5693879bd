#pragma once
// SDL_mixer, opened when the window opens the sound device (engine/shared_library.h).

#include <SDL_mixer.h>

#include <string>

#include "engine/shared_library.h"

#define STRADDLE_MIXER_FUNCTIONS(X)                                                              \
    X(OpenAudio, Mix_OpenAudio) X(CloseAudio, Mix_CloseAudio) X(AllocateChannels, Mix_AllocateChannels) \
    X(LoadWAV, Mix_LoadWAV) X(FreeChunk, Mix_FreeChunk) X(PlayChannel, Mix_PlayChannel)          \
    X(HaltChannel, Mix_HaltChannel) X(Volume, Mix_Volume) X(Playing, Mix_Playing)              \
    X(SetPostMix, Mix_SetPostMix) X(QuerySpec, Mix_QuerySpec)

namespace straddle {

struct MixerFunctions {
    STRADDLE_MIXER_FUNCTIONS(STRADDLE_LIBRARY_FIELD)
};

/// The mixer, loaded on the first call; null with the reason when it cannot be loaded.
const MixerFunctions* mixerFunctions(std::string& why);

}  // namespace straddle
