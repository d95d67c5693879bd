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
    /// Builds a prefab instance into `scene` under `parent` (not woken); null with errors.
    GameObject* instantiate(std::string_view prefab, Scene& scene, GameObject* parent,
                            std::vector<std::string>& errors);
    /// Checks every scene and prefab of the assets folder, and the build table.
    std::vector<std::string> checkAll();

private:
    std::string assetsDir_;
};

}  // namespace straddle
