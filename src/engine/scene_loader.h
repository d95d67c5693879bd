#pragma once
// Scene and prefab files (JSON) to objects. Loading checks everything and reports every error
// with file, object and field; a scene with errors is not built.
//
// Scene:   {"name": "...", "buildIndex": N, "objects": [OBJECT, ...]}
// Prefab:  {"name": "...", "root": OBJECT}
// OBJECT:  {"id": "car1", "name": "...", "tag": "...", "active": true, "parent": "#id",
//           "position": [x,y,z], "rotation": [x,y,z] (Euler degrees), "scale": [x,y,z],
//           "components": [{"type": "T", "enabled": true, FIELD: VALUE, ...}],
//           "children": [OBJECT, ...]}
//          or a prefab instance: {"id": "car1", "prefab": "NAME", <object keys>,
//           "overrides": {"<prefab-local id>": {<object keys>, "components": {"T": {FIELD: VALUE}}}}}
// Ids inside an instance become "<instance id>.<prefab-local id>"; the prefab's root takes the
// instance id. References inside a prefab resolve within the instance.
//
// Limits, each an error naming the file and object: 64 MiB a file (checked before reading),
// objects 64 deep (through children, prefabs and parent references), field values 32 deep,
// prefabs 8 deep, 200,000 objects a load. A load reads each prefab file once.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime.h"

namespace straddle {

struct SceneLoadResult {
    std::unique_ptr<Scene> scene;
    std::vector<std::string> errors;
};

class SceneLoader {
public:
    explicit SceneLoader(std::string assetsDir);

    /// Builds a scene without waking it.
    SceneLoadResult loadScene(const std::string& path);
    /// The same from text already in memory; `label` stands for the file name in errors.
    SceneLoadResult loadSceneText(const std::string& text, const std::string& label);
    /// Builds a prefab instance into `scene` under `parent` (not woken); null with errors, and
    /// then nothing of it is left in the scene.
    GameObject* instantiate(std::string_view prefab, Scene& scene, GameObject* parent,
                            std::vector<std::string>& errors);
    /// Checks every scene and prefab of the assets folder, and the build table.
    std::vector<std::string> checkAll();
    /// Prefab files given as text by name, taken before the assets folder's (the fuzzer's own).
    void givePrefabs(std::map<std::string, std::string> texts) { prefabTexts_ = std::move(texts); }

private:
    std::string assetsDir_;
    std::map<std::string, std::string> prefabTexts_;
};

}  // namespace straddle
