// Every input the fuzzers ever kept (seed corpus and crashes found) must load or fail cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/entries.h"

namespace straddle {
namespace {

namespace fs = std::filesystem;

// Feeds each file stored for a target, from the corpus folder and then the regressions folder, to
// that target's fuzz entry as raw bytes. The entry returns nothing to compare, so a bad input
// shows itself by crashing or throwing.
void replay(const std::string& target, void (*entry)(const std::uint8_t*, std::size_t)) {
    fs::path root = fs::path(STRADDLE_SOURCE_ASSETS).parent_path() / "fuzz";
    for (const char* kind : {"corpus", "regressions"}) {
        fs::path dir = root / kind / target;
        std::error_code ec;
        // A target may lack either folder; the error code keeps the check from throwing.
        if (!fs::is_directory(dir, ec)) continue;
        for (auto& e : fs::directory_iterator(dir)) {
            std::ifstream in(e.path(), std::ios::binary);
            // The extra parentheses stop this from being parsed as a function declaration.
            std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            SCOPED_TRACE(e.path().string());
            entry(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
        }
    }
}

TEST(FuzzRegressions, SceneLoader) { replay("scene_loader", fuzz::sceneLoader); }
TEST(FuzzRegressions, Script) { replay("script", fuzz::script); }
TEST(FuzzRegressions, RemoteConfig) { replay("remote_config", fuzz::remoteConfig); }

}  // namespace
}  // namespace straddle
