#include "engine/fuzz_entries.h"

#include <string>

#include "engine/scene_loader.h"
#include "engine/script.h"
#include "services/remote_config_client.h"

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

void remoteConfig(const std::uint8_t* data, std::size_t size) {
    // The keys the game declares, one of each type, so both the plain-value and the declared-type
    // checks are reached.
    static const TypeDeclarations types{{"AdsOnSetting", RemoteConfig::ValueType::Bool},
                                        {"BannerId", RemoteConfig::ValueType::String},
                                        {"InterstitialEvery", RemoteConfig::ValueType::Int},
                                        {"Volume", RemoteConfig::ValueType::Float}};
    std::string why;
    auto values = validateAnswer(std::string(reinterpret_cast<const char*>(data), size), types, 64 * 1024, why);
    // An answer is either accepted or refused with a reason, never both or neither.
    if (values.has_value() == !why.empty()) __builtin_trap();
}

}  // namespace straddle::fuzz
