#pragma once
// How the browser build knows that a frame wrote saved files: the page's file system holds them
// in memory, and they reach the browser's own storage only when the frame loop asks for it.

#include <string>

namespace straddle {

/// Path, size and change time of every file under `dir` (none if it does not exist): while two
/// prints are equal, nothing there was written.
std::string dataFingerprint(const std::string& dir);

}  // namespace straddle
