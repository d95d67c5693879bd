/*
 * Binds the SDL_ttf functions on first use and shares one table of them, or gives null and the
 * reason on failure.
 */
#include "engine/text_library.h"

namespace straddle {

namespace {
bool loadText(TextFunctions& table, std::string& why) {
#ifndef __EMSCRIPTEN__
    void* library = openLibrary("libSDL2_ttf-2.0.so.0", why);
    if (!library) return false;
#endif
    STRADDLE_TEXT_FUNCTIONS(STRADDLE_LIBRARY_BIND)
    return true;
}
}  // namespace

const TextFunctions* textFunctions(std::string& why) { return loadedOnce<TextFunctions, loadText>(why); }

}  // namespace straddle
