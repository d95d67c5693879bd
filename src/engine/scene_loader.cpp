#include "engine/scene_loader.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/registry.h"

namespace straddle {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxFileBytes = 64u << 20;  // a scene larger than this is refused, not parsed
constexpr int kMaxPrefabDepth = 8;

const std::set<std::string> kObjectKeys = {"id",       "name",     "tag",      "active", "parent", "position",
                                           "rotation", "scale",    "components", "children", "prefab",
                                           "overrides"};
const std::set<std::string> kOverrideKeys = {"name", "tag", "active", "position", "rotation", "scale", "components"};

FieldValue toFieldValue(const json& j) {
    FieldValue v;
    if (j.is_null()) return v;
    if (j.is_boolean()) return FieldValue::of(j.get<bool>());
    if (j.is_number()) return FieldValue::of(j.get<double>());
    if (j.is_string()) return FieldValue::of(j.get<std::string>());
    if (j.is_array()) {
        std::vector<FieldValue> items;
        for (auto& x : j) items.push_back(toFieldValue(x));
        return FieldValue::array(std::move(items));
    }
    v.kind = FieldValue::Kind::Object;
    for (auto& [k, x] : j.items()) v.members.push_back({k, toFieldValue(x)});
    return v;
}

bool parseText(const std::string& text, json& out, std::string& error) {
    if (text.size() > kMaxFileBytes) { error = "file too large (" + std::to_string(text.size()) + " bytes)"; return false; }
    if (text.empty()) { error = "empty file"; return false; }
    try {
        out = json::parse(text);
    } catch (const json::exception& e) {  // parse errors, and numbers out of range
        error = std::string("not valid JSON: ") + e.what();
        return false;
    }
    return true;
}

bool readFile(const std::string& path, json& out, std::string& error) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) { error = "cannot read the file"; return false; }
    if (size > kMaxFileBytes) { error = "file too large (" + std::to_string(size) + " bytes)"; return false; }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parseText(text, out, error);
}

/// One build: a scene file or a prefab check. Keeps every error and the field work of phase 2.
class Build {
public:
    Build(std::string assets, Scene& scene, std::vector<std::string>& errors)
        : assets_(std::move(assets)), scene_(scene), errors_(errors) {}

    struct Scope {
        std::string file;
        std::string prefix;  ///< "" in a scene file; "car1." inside instance car1
        std::string rootId;  ///< instance id, for the prefab root's own local id
        std::string rootLocal;
    };

    void error(const Scope& s, const std::string& object, const std::string& what) {
        errors_.push_back(s.file + ": object " + (object.empty() ? "?" : object) + ": " + what);
    }

    /// Phase 1 for one object description (and its children).
    GameObject* object(const json& j, const Scope& scope, GameObject* parent, int depth);
    /// Phase 2: parents named by id, then every field.
    void finish();

private:
    struct PendingField {
        Component* component;
        const FieldInfo* field;
        FieldValue value;
        Scope scope;
        std::string objectId;
    };
    struct PendingParent {
        GameObject* child;
        std::string reference;
        Scope scope;
    };

    std::string globalId(const Scope& s, const std::string& local) const {
        if (s.prefix.empty()) return local;
        if (local == s.rootLocal) return s.rootId;
        return s.prefix + local;
    }
    GameObject* resolve(const Scope& s, std::string_view reference) const {
        std::string_view r = reference;
        if (!r.empty() && r[0] == '#') r.remove_prefix(1);
        auto it = ids_.find(globalId(s, std::string(r)));
        return it == ids_.end() ? nullptr : it->second;
    }
    void transformKeys(const json& j, GameObject& o, const Scope& scope, const std::string& id);
    void components(const json& list, GameObject& o, const Scope& scope, const std::string& id);
    void componentFields(const json& fields, Component& c, const Scope& scope, const std::string& id,
                         bool skipReserved);
    GameObject* prefabInstance(const json& j, const Scope& scope, GameObject* parent, int depth);
    void applyOverrides(const json& overrides, const Scope& outer, const Scope& inner);

    std::string assets_;
    Scene& scene_;
    std::vector<std::string>& errors_;
    std::unordered_map<std::string, GameObject*> ids_;
    std::vector<PendingField> fields_;
    std::vector<PendingParent> parents_;
};

void Build::transformKeys(const json& j, GameObject& o, const Scope& scope, const std::string& id) {
    auto vec = [&](const char* key, Vec3& out) {
        auto it = j.find(key);
        if (it == j.end()) return false;
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !(*it)[2].is_number()) {
            error(scope, id, std::string("field ") + key + ": expected [x, y, z]");
            return false;
        }
        out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
        return true;
    };
    Vec3 v;
    if (vec("position", v)) o.transform().setLocalPosition(v);
    if (vec("rotation", v)) o.transform().setLocalRotation(Quat::euler(v));
    if (vec("scale", v)) o.transform().setLocalScale(v);
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string()) o.setName(it->get<std::string>());
        else error(scope, id, "field name: expected a string");
    }
    if (auto it = j.find("tag"); it != j.end()) {
        if (it->is_string()) o.setTag(it->get<std::string>());
        else error(scope, id, "field tag: expected a string");
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean()) o.setActiveSilently(it->get<bool>());
        else error(scope, id, "field active: expected true or false");
    }
}

void Build::componentFields(const json& fields, Component& c, const Scope& scope, const std::string& id,
                            bool skipReserved) {
    for (auto& [key, value] : fields.items()) {
        if (skipReserved && (key == "type" || key == "enabled")) continue;
        if (!skipReserved && key == "enabled") {
            if (value.is_boolean()) c.setEnabledSilently(value.get<bool>());
            else error(scope, id, std::string(c.typeName()) + ".enabled: expected true or false");
            continue;
        }
        const FieldInfo* f = c.type().field(key);
        if (!f) {
            error(scope, id, std::string(c.typeName()) + "." + key + ": unknown field");
            continue;
        }
        fields_.push_back({&c, f, toFieldValue(value), scope, id});
    }
}

void Build::components(const json& list, GameObject& o, const Scope& scope, const std::string& id) {
    if (!list.is_array()) {
        error(scope, id, "field components: expected an array");
        return;
    }
    for (auto& cj : list) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            error(scope, id, "a component without a type name");
            continue;
        }
        std::string type = cj["type"].get<std::string>();
        const TypeInfo* info = Registry::get().find(type);
        if (!info) {
            error(scope, id, "unknown component type " + type);
            continue;
        }
        Component* c = o.attach(info->create(), info);
        if (auto e = cj.find("enabled"); e != cj.end()) {
            if (e->is_boolean()) c->setEnabledSilently(e->get<bool>());
            else error(scope, id, type + ".enabled: expected true or false");
        }
        componentFields(cj, *c, scope, id, true);
    }
}

GameObject* Build::object(const json& j, const Scope& scope, GameObject* parent, int depth) {
    if (!j.is_object()) {
        error(scope, "?", "an object entry that is not a JSON object");
        return nullptr;
    }
    std::string local = j.contains("id") && j["id"].is_string() ? j["id"].get<std::string>() : "";
    if (local.empty()) {
        error(scope, j.value("name", std::string("?")), "missing id");
        return nullptr;
    }
    for (auto& [key, _] : j.items())
        if (!kObjectKeys.count(key)) error(scope, local, "unknown key " + key);
    if (j.contains("prefab")) return prefabInstance(j, scope, parent, depth);

    std::string id = globalId(scope, local);
    if (ids_.count(id)) {
        error(scope, local, "duplicate id");
        return nullptr;
    }
    auto owned = std::make_unique<GameObject>(local, &scene_);
    GameObject* o = scene_.add(std::move(owned));
    o->setId(id);
    ids_[id] = o;
    transformKeys(j, *o, scope, local);
    if (parent) o->setParent(parent, false);
    if (auto p = j.find("parent"); p != j.end()) {
        if (parent) error(scope, local, "field parent: a nested object already has a parent");
        else if (!p->is_string()) error(scope, local, "field parent: expected a reference \"#id\"");
        else parents_.push_back({o, p->get<std::string>(), scope});
    }
    if (auto c = j.find("components"); c != j.end()) components(*c, *o, scope, local);
    if (auto ch = j.find("children"); ch != j.end()) {
        if (!ch->is_array()) error(scope, local, "field children: expected an array");
        else for (auto& cj : *ch) object(cj, scope, o, depth);
    }
    return o;
}

GameObject* Build::prefabInstance(const json& j, const Scope& scope, GameObject* parent, int depth) {
    std::string local = j["id"].get<std::string>();
    if (!j["prefab"].is_string()) {
        error(scope, local, "field prefab: expected a prefab name");
        return nullptr;
    }
    std::string name = j["prefab"].get<std::string>();
    if (depth >= kMaxPrefabDepth) {
        error(scope, local, "prefab " + name + " nests too deep (a prefab that contains itself?)");
        return nullptr;
    }
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        error(scope, local, "prefab name " + name + " must be a plain file name");
        return nullptr;
    }
    std::string path = (fs::path(assets_) / "prefabs" / (name + ".json")).string();
    json pj;
    std::string why;
    if (!readFile(path, pj, why)) {
        error(scope, local, "prefab " + name + ": " + why);
        return nullptr;
    }
    if (!pj.is_object() || !pj.contains("root") || !pj["root"].is_object()) {
        error(scope, local, "prefab " + name + ": expected {\"name\": ..., \"root\": {...}}");
        return nullptr;
    }
    std::string id = globalId(scope, local);
    if (ids_.count(id)) {
        error(scope, local, "duplicate id");
        return nullptr;
    }
    Scope inner{path, id + ".", id, pj["root"].value("id", std::string("root"))};
    GameObject* root = object(pj["root"], inner, parent, depth + 1);
    if (!root) return nullptr;
    // The instance's own keys override the prefab root's.
    json own = j;
    own.erase("id");
    own.erase("prefab");
    own.erase("overrides");
    if (own.contains("children")) {
        for (auto& cj : own["children"]) object(cj, scope, root, depth);
        own.erase("children");
    }
    if (auto p = own.find("parent"); p != own.end()) {
        if (parent) error(scope, local, "field parent: a nested object already has a parent");
        else if (p->is_string()) parents_.push_back({root, p->get<std::string>(), scope});
        own.erase("parent");
    }
    if (auto c = own.find("components"); c != own.end()) {
        components(*c, *root, scope, local);
        own.erase("components");
    }
    transformKeys(own, *root, scope, local);
    if (auto o = j.find("overrides"); o != j.end()) applyOverrides(*o, scope, inner);
    return root;
}

void Build::applyOverrides(const json& overrides, const Scope& outer, const Scope& inner) {
    if (!overrides.is_object()) {
        error(outer, inner.rootId, "field overrides: expected an object keyed by prefab-local id");
        return;
    }
    for (auto& [local, body] : overrides.items()) {
        std::string what = inner.rootId + " override " + local;
        GameObject* target = resolve(inner, local);
        if (!target) {
            error(outer, what, "no object " + local + " in the prefab");
            continue;
        }
        if (!body.is_object()) {
            error(outer, what, "expected an object");
            continue;
        }
        for (auto& [key, _] : body.items())
            if (!kOverrideKeys.count(key)) error(outer, what, "unknown key " + key);
        transformKeys(body, *target, outer, what);
        auto comps = body.find("components");
        if (comps == body.end()) continue;
        if (!comps->is_object()) {
            error(outer, what, "field components: expected {\"Type\": {field: value}}");
            continue;
        }
        for (auto& [type, fields] : comps->items()) {
            const TypeInfo* info = Registry::get().find(type);
            if (!info) {
                error(outer, what, "unknown component type " + type);
                continue;
            }
            if (!fields.is_object()) {
                error(outer, what, type + ": expected an object of fields");
                continue;
            }
            Component* c = target->getComponent(type);
            if (!c) c = target->attach(info->create(), info);
            // Override values are written in the outer file, so their references resolve there.
            componentFields(fields, *c, outer, what, false);
        }
    }
}

void Build::finish() {
    for (auto& p : parents_) {
        GameObject* parent = resolve(p.scope, p.reference);
        if (!parent) {
            error(p.scope, p.child->name(), "field parent: unresolved reference " + p.reference);
            continue;
        }
        bool cycle = false;
        for (GameObject* a = parent; a; a = a->parent())
            if (a == p.child) cycle = true;
        if (cycle) {
            error(p.scope, p.child->name(), "field parent: " + p.reference + " would make a cycle");
            continue;
        }
        p.child->setParent(parent, false);
    }

    class Context : public FieldContext {
    public:
        Context(Build& b, const Scope& s, std::string prefix) : b_(b), s_(s), prefix_(std::move(prefix)) {}
        GameObject* resolve(std::string_view r) override { return b_.resolve(s_, r); }
        void problem(std::string message) override { b_.errors_.push_back(prefix_ + message); }

    private:
        Build& b_;
        const Scope& s_;
        std::string prefix_;
    };
    for (auto& f : fields_) {
        std::string prefix = f.scope.file + ": object " + f.objectId + ": field " +
                             std::string(f.component->typeName()) + "." + f.field->name + ": ";
        Context ctx(*this, f.scope, prefix);
        if (!f.field->set(*f.component, f.value, ctx))
            errors_.push_back(prefix + "wrong value type (" + f.value.describe().substr(0, 80) + ")");
    }
}

}  // namespace

SceneLoader::SceneLoader(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

SceneLoadResult SceneLoader::loadScene(const std::string& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) return {nullptr, {path + ": cannot read the file"}};
    if (size > kMaxFileBytes) return {nullptr, {path + ": file too large (" + std::to_string(size) + " bytes)"}};
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return loadSceneText(text, path);
}

SceneLoadResult SceneLoader::loadSceneText(const std::string& text, const std::string& path) {
    SceneLoadResult result;
    json j;
    std::string why;
    if (!parseText(text, j, why)) {
        result.errors.push_back(path + ": " + why);
        return result;
    }
    if (!j.is_object()) {
        result.errors.push_back(path + ": expected a JSON object with name, buildIndex and objects");
        return result;
    }
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
    if (name.empty()) result.errors.push_back(path + ": missing scene name");
    if (!j.contains("buildIndex") || !j["buildIndex"].is_number_integer())
        result.errors.push_back(path + ": missing build index");
    if (!j.contains("objects") || !j["objects"].is_array()) {
        result.errors.push_back(path + ": missing objects array");
        return result;
    }
    int index = j.value("buildIndex", -1);
    auto scene = std::make_unique<Scene>(name, index);
    Build build(assetsDir_, *scene, result.errors);
    Build::Scope scope{path, "", "", ""};
    for (auto& oj : j["objects"]) build.object(oj, scope, nullptr, 0);
    build.finish();
    if (result.errors.empty()) result.scene = std::move(scene);
    return result;
}

GameObject* SceneLoader::instantiate(std::string_view prefab, Scene& scene, GameObject* parent,
                                     std::vector<std::string>& errors) {
    size_t before = errors.size();
    Build build(assetsDir_, scene, errors);
    Build::Scope scope{"instantiate", "", "", ""};
    static int counter = 0;
    json j = {{"id", std::string(prefab) + "#" + std::to_string(++counter)}, {"prefab", std::string(prefab)}};
    GameObject* root = build.object(j, scope, parent, 0);
    build.finish();
    return errors.size() == before ? root : nullptr;
}

std::vector<std::string> SceneLoader::checkAll() {
    std::vector<std::string> errors;
    std::error_code ec;
    std::set<int> indices;
    for (const char* folder : {"scenes", "prefabs"}) {
        fs::path dir = fs::path(assetsDir_) / folder;
        if (!fs::is_directory(dir, ec)) {
            if (std::string(folder) == "scenes") errors.push_back(dir.string() + ": no such folder");
            continue;
        }
        std::vector<fs::path> files;
        for (auto& e : fs::directory_iterator(dir, ec))
            if (e.path().extension() == ".json") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (auto& file : files) {
            if (std::string(folder) == "scenes") {
                SceneLoadResult r = loadScene(file.string());
                errors.insert(errors.end(), r.errors.begin(), r.errors.end());
                if (r.scene && !indices.insert(r.scene->buildIndex()).second)
                    errors.push_back(file.string() + ": build index " + std::to_string(r.scene->buildIndex()) +
                                     " used twice");
            } else {
                Scene scratch("prefab check", -1);
                instantiate(file.stem().string(), scratch, nullptr, errors);
            }
        }
    }
    if (fs::is_directory(fs::path(assetsDir_) / "scenes", ec) && !indices.count(0))
        errors.push_back((fs::path(assetsDir_) / "scenes").string() + ": no scene at build index 0 (the start-up scene)");
    return errors;
}

}  // namespace straddle
