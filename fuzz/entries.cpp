#include "fuzz/entries.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

#include "engine/scene_loader.h"
#include "engine/script.h"
#include "services/remote_config_client.h"

namespace straddle::fuzz {

void sceneLoader(const std::uint8_t* data, std::size_t size) {
    // A scene, then any number of prefab files, each after a line "#prefab NAME": the fuzzer
    // writes its own prefabs (nesting, fan-out, self-instancing) as well as using the real ones.
    std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kMark = "\n#prefab ";
    size_t cut = input.find(kMark);
    std::string scene(input.substr(0, cut));
    std::map<std::string, std::string> prefabs;
    while (cut != std::string_view::npos) {
        size_t nameStart = cut + kMark.size();
        size_t nameEnd = std::min(input.find('\n', nameStart), input.size());
        size_t next = input.find(kMark, nameEnd);
        std::string_view body = nameEnd < input.size() ? input.substr(nameEnd + 1, next - std::min(next, nameEnd + 1)) : "";
        prefabs[std::string(input.substr(nameStart, nameEnd - nameStart))] = std::string(body);
        cut = next;
    }
    SceneLoader loader(STRADDLE_SOURCE_ASSETS);
    loader.givePrefabs(std::move(prefabs));
    SceneLoadResult r = loader.loadSceneText(scene, "fuzz.json");
    // A scene is either built without errors or refused with at least one.
    if ((r.scene != nullptr) == !r.errors.empty()) __builtin_trap();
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
