/*
 * Picks the rendering tier: a recognised forced value decides first, then the saved setting, then
 * the renderer's name.
 */
#include "engine/render/quality.h"

namespace straddle::render {

bool isSoftwareRenderer(std::string_view glRenderer) {
    // Matched as case-sensitive substrings, because drivers put more text around the name.
    for (std::string_view soft : {"llvmpipe", "softpipe", "SwiftShader", "Software", "swrast"})
        if (glRenderer.find(soft) != std::string_view::npos) return true;
    return false;
}

// A saved -1, for example, leaves the choice to isSoftwareRenderer.
Quality chooseQuality(std::string_view glRenderer, int saved, const char* forced) {
    if (forced) {
        std::string_view f(forced);
        if (f == "light") return Quality::Light;
        if (f == "full") return Quality::Full;
    }
    if (saved == 0) return Quality::Light;
    if (saved == 1) return Quality::Full;
    return isSoftwareRenderer(glRenderer) ? Quality::Light : Quality::Full;
}

const char* qualityName(Quality q) { return q == Quality::Light ? "light" : "full"; }

}  // namespace straddle::render
