#pragma once
// Replacing a file whole or not at all: the new bytes go to a fresh temporary file beside it
// (created exclusively under a unique name, so a link planted there is never written through),
// which is written, flushed to the disk and closed, every step checked, before it is renamed
// over the old one. A full disk or any other failure leaves the old file as it was.

#include <string>
#include <string_view>

namespace straddle {

/// False with `why` when the file could not be replaced; the old one is untouched then.
bool replaceFile(const std::string& path, std::string_view bytes, std::string& why);

}  // namespace straddle
