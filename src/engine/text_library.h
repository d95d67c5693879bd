#pragma once
// SDL_ttf, opened when the window starts drawing text (engine/shared_library.h).

#include <SDL_ttf.h>

#include <string>

#include "engine/shared_library.h"

#define STRADDLE_TEXT_FUNCTIONS(X)                                                               \
    X(Init, TTF_Init) X(Quit, TTF_Quit) X(OpenFont, TTF_OpenFont) X(CloseFont, TTF_CloseFont)     \
    X(SizeUTF8, TTF_SizeUTF8) X(SetFontWrappedAlign, TTF_SetFontWrappedAlign)                    \
    X(FontHeight, TTF_FontHeight) X(FontLineSkip, TTF_FontLineSkip)                              \
    X(RenderUTF8_Blended, TTF_RenderUTF8_Blended) X(RenderUTF8_Blended_Wrapped, TTF_RenderUTF8_Blended_Wrapped)

namespace straddle {

struct TextFunctions {
    STRADDLE_TEXT_FUNCTIONS(STRADDLE_LIBRARY_FIELD)
};

/// SDL_ttf, loaded on the first call; null with the reason when it cannot be loaded.
const TextFunctions* textFunctions(std::string& why);

}  // namespace straddle
