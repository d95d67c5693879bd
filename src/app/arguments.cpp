/*
 * Turns argv into an Arguments struct in one left-to-right pass. Flags set a bool, --size and
 * --frames go through their own number checks, and the remaining options store their text
 * unchecked through a pointer to the matching field. An empty optional from the parser means carry
 * on; a number is the exit code to stop with.
 */
#include "app/arguments.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace straddle {

namespace {

const char* kUsage =
    "usage: straddle [--headless] [--scene NAME|INDEX] [--script FILE|-] [--frames N] [--data-dir DIR]\n"
    "                [--log FILE] [--remote-config URL|PATH] [--ads FILE] [--screenshot FILE]\n"
    "                [--assets DIR] [--size WxH] [--record FILE] [--debug-keys] [--check-scenes]\n"
    "                [--stats] [--help] [--version]\n"
    "The remote settings' answer (format, limits, cache) and the --ads file: docs/services.md\n";

constexpr long long kMaxFrames = 1000000000000LL;  // the script's own limit for "frames N"

bool isDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

std::optional<int> parseSize(const std::string& v, Arguments& o) {
    int w = 0, h = 0;
    char tail = 0;
    // The %c catches trailing text: "1280x720" converts two items and passes, while "1280x720p"
    // converts three and is refused. Nothing is stored until both sides pass.
    if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192)
        return usageError("--size needs WxH with each side 64 to 8192 pixels, found " + v);
    o.width = w;
    o.height = h;
    return std::nullopt;
}

// Points into `o`, so the caller's assignment fills the field directly; null means the name is not
// a text option.
std::string* textOption(const std::string& a, Arguments& o) {
    return a == "--scene" ? &o.scene : a == "--script" ? &o.script : a == "--data-dir" ? &o.dataDir
         : a == "--log" ? &o.logFile : a == "--remote-config" ? &o.remoteConfig : a == "--ads" ? &o.ads
         : a == "--screenshot" ? &o.screenshot : a == "--assets" ? &o.assets
         : a == "--record" ? &o.record : nullptr;
}

}  // namespace

int usageError(const std::string& message) {
    std::fprintf(stderr, "straddle: %s\n%s", message.c_str(), kUsage);
    return 2;
}

std::optional<long long> wholeNumber(const std::string& text, long long max) {
    if (!isDigits(text)) return std::nullopt;
    long long n = 0;
    for (char c : text) {
        n = n * 10 + (c - '0');
        // Checking after every digit stops long input before n can overflow: with a max of 100,
        // "250" goes 2, 25, 250 and is refused there.
        if (n > max) return std::nullopt;
    }
    return n;
}

std::optional<int> sceneNumber(const std::string& scene) {
    if (!isDigits(scene)) return std::nullopt;
    auto n = wholeNumber(scene, std::numeric_limits<int>::max());
    // The text is known to be digits here, so failure can only mean too large: "2147483648" gives
    // -1, not the empty result that would make it a scene name.
    return n ? static_cast<int>(*n) : -1;
}

// The first bad option ends the pass, leaving earlier ones already stored in `o`. A repeated
// option keeps its last value, and --help or --version returns before later arguments are looked
// at.
std::optional<int> parseArguments(int argc, char** argv, Arguments& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--help") { std::printf("%s", kUsage); return 0; }
        if (a == "--version") { std::printf("straddle %s\n", STRADDLE_VERSION); return 0; }
        if (a == "--headless") o.headless = true;
        else if (a == "--check-scenes") o.checkScenes = true;
        else if (a == "--stats") o.stats = true;
        else if (a == "--debug-keys") o.debugKeys = true;
        else if (a == "--size") {
            if (!hasValue) return usageError("--size needs WxH, e.g. 1280x720");
            if (auto code = parseSize(argv[++i], o)) return code;
        } else if (a == "--frames") {
            if (!hasValue) return usageError("--frames needs a number");
            std::string v = argv[++i];
            auto n = wholeNumber(v, kMaxFrames);
            if (!n) return usageError("--frames needs a whole number from 0 to " + std::to_string(kMaxFrames) + ", found \"" + v + "\"");
            o.frames = *n;
        } else if (std::string* target = textOption(a, o)) {
            if (!hasValue) return usageError(a + " needs a value");
            *target = argv[++i];
        } else {
            return usageError("unknown option " + a);
        }
    }
    return std::nullopt;
}

}  // namespace straddle
