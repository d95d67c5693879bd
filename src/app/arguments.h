#pragma once
// The command line, read the same way by the desktop game and the browser's (whose page turns
// its address into these arguments): one set of options, one reading of every number.

#include <optional>
#include <string>

namespace straddle {

struct Arguments {
    bool headless = false, checkScenes = false, stats = false, debugKeys = false;
    int width = 1280, height = 720;
    std::string scene, script, dataDir, logFile, remoteConfig, ads, screenshot, assets, record;
    long long frames = -1;  ///< -1: no limit
};

/// Reads argv into `out`. Nothing when the game should run; otherwise the exit code, after the
/// help or version on stdout (0) or the reason and the usage on stderr (2).
std::optional<int> parseArguments(int argc, char** argv, Arguments& out);

/// Prints "straddle: MESSAGE" and the usage on stderr; returns 2, the exit code of bad usage.
int usageError(const std::string& message);

/// Digits only (leading zeros allowed), at most `max`; anything else, including "", is nothing.
std::optional<long long> wholeNumber(const std::string& text, long long max);

/// The build index a --scene value gives: digits are an index (-1 past 2^31-1: no such scene);
/// any other text is a scene name (nothing).
std::optional<int> sceneNumber(const std::string& scene);

}  // namespace straddle
