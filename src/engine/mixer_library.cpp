/*
 * Fills the table of SDL_mixer functions on first use; outside Emscripten it must first open the
 * shared library, and failure there ends the load.
 */
#include "engine/mixer_library.h"

namespace straddle {

namespace {
bool loadMixer(MixerFunctions& table, std::string& why) {
#ifndef __EMSCRIPTEN__
    void* library = openLibrary("libSDL2_mixer-2.0.so.0", why);
    if (!library) return false;
#endif
    STRADDLE_MIXER_FUNCTIONS(STRADDLE_LIBRARY_BIND)
    return true;
}
}  // namespace

const MixerFunctions* mixerFunctions(std::string& why) { return loadedOnce<MixerFunctions, loadMixer>(why); }

}  // namespace straddle
