#pragma once
// Reading a whole input that someone else chose (a script, the --ads file) with a size cap: a
// device that never ends (/dev/zero) or a file far past any real one is refused after the cap,
// not read until memory runs out.

#include <cstdio>
#include <string>

namespace straddle {

/// Reads all of `in` into `text`, at most `maxBytes`. False with `why` when the input holds more
/// ("larger than N bytes"; the rest is left unread) or cannot be read.
bool readBounded(std::FILE* in, size_t maxBytes, std::string& text, std::string& why);

/// The same for the file at `path`; `why` does not name the file. A folder is refused.
bool readFileBounded(const std::string& path, size_t maxBytes, std::string& text, std::string& why);

}  // namespace straddle
