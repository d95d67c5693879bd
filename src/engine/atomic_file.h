#pragma once
// A file written whole or not at all: into a new file beside it, then renamed over it, so a
// crash or a full disk never leaves half of one where the old one was.

#include <string>

namespace straddle {

/// Writes `text` to `path` (its folder made when missing); false with the reason in `why`.
bool writeFileAtomically(const std::string& path, const std::string& text, std::string& why);

/// The whole file; false with the reason in `why` (a missing file, a folder, a read error).
bool readWholeFile(const std::string& path, std::string& text, std::string& why);

}  // namespace straddle
