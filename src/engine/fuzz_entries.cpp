#include "engine/fuzz_entries.h"

#include <string>

#include "engine/scene_loader.h"
#include "engine/script.h"

namespace straddle::fuzz {

void sceneLoader(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // Prefab instances resolve against the real prefabs, so the fuzzer reaches them too.
    SceneLoader loader(STRADDLE_SOURCE_ASSETS);
    SceneLoadResult r = loader.loadSceneText(text, "fuzz.json");
    (void)r;
}

void script(const std::uint8_t* data, std::size_t size) {
    ParsedScript p = parseScript(std::string(reinterpret_cast<const char*>(data), size));
    (void)p;
}

}  // namespace straddle::fuzz
