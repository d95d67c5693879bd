#pragma once
// How much the renderer spends on a frame. A software rasteriser (Mesa's llvmpipe or softpipe,
// SwiftShader) shades every pixel on the CPU, so it gets the light tier unless the player asks
// for the full one; a GPU gets the full tier unless the player asks for the light one.

#include <string_view>

namespace straddle::render {

enum class Quality { Full, Light };

/// True when the GL_RENDERER string names a rasteriser that runs on the CPU.
bool isSoftwareRenderer(std::string_view glRenderer);

/// The tier for this renderer. `saved` is the saved setting (kQualityKey: 0 light, 1 full, any
/// other value or absent: by renderer); `forced` is STRADDLE_QUALITY ("light" or "full"; null or
/// anything else: no say), which wins over both, so that a benchmark can compare the tiers.
Quality chooseQuality(std::string_view glRenderer, int saved, const char* forced);

const char* qualityName(Quality q);

}  // namespace straddle::render
