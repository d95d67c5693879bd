/*
 * Turns JSON scene descriptions and prefabs into live objects in two phases, gathering error lines
 * on the way. A load parses the text, then walks the object descriptions recursively, creating
 * objects and components and registering their ids, while parent references and field values are
 * only queued. The finishing phase links the parents and sets the fields once the objects exist,
 * because a reference may point to something further down the file. Most errors do not stop the
 * walk, so one run reports many of them, but a single one is enough for the result to be refused.
 * One Build serves one load and holds the id table and the prefab cache, so neither carries over
 * to the next.
 */
#include "engine/scene_loader.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <limits>
#include <set>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/scene_json.h"
#include "platform/registry.h"

namespace straddle {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// An instance in a scene file arrives with a prefab count of 0, one inside its prefab with 1, and
// so on. The one that arrives with 8 is refused, which is what ends a prefab that contains itself.
constexpr int kMaxPrefabDepth = 8;
// The walk down counts from 0, so levels 0 to 63 are built and an entry at 64 is refused. The pass
// over parent links counts from 1 and refuses 65, which is the same limit.
constexpr int kMaxObjectDepth = 64;      // objects inside objects, through children, prefabs and parents
constexpr size_t kMaxObjects = 200000;   // objects one load may build

const std::set<std::string> kObjectKeys = {"id",       "name",     "tag",      "active", "parent", "position",
                                           "rotation", "scale",    "components", "children", "prefab",
                                           "overrides"};
// Narrower than the object keys: an override can change an object the prefab built, but not its
// id, parent or children.
const std::set<std::string> kOverrideKeys = {"name", "tag", "active", "position", "rotation", "scale", "components"};

std::string prefabName(const std::string& file) { return fs::path(file).stem().string(); }

/// One build: a scene file or a prefab check. Keeps every error and the field work of phase 2.
class Build {
public:
    // Keeps references to the prefab texts, the scene and the error list, so all three must
    // outlive the build. The checked reader writes to the same list, which keeps errors in the
    // order they were met.
    Build(std::string assets, const std::map<std::string, std::string>& prefabTexts, Scene& scene,
          std::vector<std::string>& errors)
        : assets_(std::move(assets)), prefabTexts_(prefabTexts), scene_(scene), errors_(errors), read_(errors) {}

    // Says where a piece of JSON was written, and so how the ids in it are read. Values written in
    // an instance's outer file carry the outer scope even when they are applied to an object
    // inside the prefab.
    struct Scope {
        std::string file;
        std::string prefix;  ///< "" in a scene file; "car1." inside instance car1
        std::string rootId;  ///< instance id, for the prefab root's own local id
        // The root's id as the prefab file writes it. It needs its own field because the root
        // takes the instance's id, not a prefixed one.
        std::string rootLocal;
    };
    /// How deep the object being built sits: prefab instances and objects inside objects.
    struct Nesting {
        int prefabs = 0;
        int objects = 0;
        Nesting deeper() const { return {prefabs, objects + 1}; }
    };

    void error(const Scope& s, const std::string& object, const std::string& what) {
        errors_.push_back(s.file + ": object " + (object.empty() ? "?" : object) + ": " + what);
    }

    /// Phase 1 for one object description (and its children).
    GameObject* object(const json& j, const Scope& scope, GameObject* parent, Nesting nesting);
    /// Phase 2: parents named by id, then every field.
    void finish();

private:
    // A field value waiting for phase 2. The scope is a copy because the inner scope of an
    // instance is a local of prefabInstance and is gone by then. The component is a raw pointer,
    // so no object may be destroyed between queueing and finish.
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
    /// A prefab file read once per build, however many instances it has.
    struct PrefabFile {
        std::string path;
        json root;
        std::string rootLocal;
        std::string problem;  ///< why it cannot be used; empty when fine
    };

    // Inside instance car1 of a prefab whose root is "body", "wheel" becomes "car1.wheel" and
    // "body" becomes "car1". Nested instances stack their prefixes, as in "car1.wheel.rim". In a
    // scene file the id stays as written.
    std::string globalId(const Scope& s, const std::string& local) const {
        if (s.prefix.empty()) return local;
        if (local == s.rootLocal) return s.rootId;
        return s.prefix + local;
    }
    // The leading # is optional. The lookup goes through the scope's prefix, so a reference inside
    // a prefab finds only objects of its own instance, while the scene file can reach in with
    // "#car1.wheel". The table is complete only after phase 1; null means no such id in this
    // build.
    GameObject* resolve(const Scope& s, std::string_view reference) const {
        std::string_view r = reference;
        if (!r.empty() && r[0] == '#') r.remove_prefix(1);
        auto it = ids_.find(globalId(s, std::string(r)));
        return it == ids_.end() ? nullptr : it->second;
    }
    // The result holds views of both strings, so they must live as long as the site is in use.
    ValueSite site(const Scope& s, const std::string& object) const { return {s.file, object}; }
    bool roomForOneMore(const Scope& scope, const std::string& local);
    const PrefabFile& prefab(const std::string& name);
    void transformKeys(const json& j, GameObject& o, const Scope& scope, const std::string& id);
    void components(const json& list, GameObject& o, const Scope& scope, const std::string& id);
    void componentFields(const json& fields, Component& c, const Scope& scope, const std::string& id,
                         bool skipReserved);
    GameObject* prefabInstance(const json& j, const std::string& local, const Scope& scope, GameObject* parent,
                               Nesting nesting);
    void applyOverrides(const json& overrides, const Scope& outer, const Scope& inner);
    void setParents();
    void checkDepthThroughParents();

    std::string assets_;
    const std::map<std::string, std::string>& prefabTexts_;
    Scene& scene_;
    std::vector<std::string>& errors_;
    CheckedReader read_;
    std::unordered_map<std::string, GameObject*> ids_;
    // Elements of an unordered_map stay where they are when it grows. prefabInstance relies on
    // that: it holds a reference to one entry while nested instances add others.
    std::unordered_map<std::string, PrefabFile> prefabs_;
    std::vector<PendingField> fields_;
    std::vector<PendingParent> parents_;
    size_t built_ = 0;
    bool full_ = false;  ///< the object cap was reached; nothing more is built
    bool saidTooDeep_ = false;
};

// Takes one place out of the object cap, or reports the cap once and sets full_. From then on
// object() returns null at its top without a word, so the remaining entries add no errors. An
// instance takes no place of its own, as its root object is the one counted.
bool Build::roomForOneMore(const Scope& scope, const std::string& local) {
    if (full_) return false;
    if (built_ < kMaxObjects) {
        ++built_;
        return true;
    }
    full_ = true;
    std::string where = scope.prefix.empty() ? "the scene" : "prefab " + prefabName(scope.file);
    error(scope, local, where + " builds more than " + std::to_string(kMaxObjects) +
                            " objects in one load; nothing more is built");
    return false;
}

// Failures are cached too: a broken prefab is parsed once, and each later instance gets the same
// problem text. The caller must look at problem before it uses root.
const Build::PrefabFile& Build::prefab(const std::string& name) {
    auto [it, fresh] = prefabs_.try_emplace(name);
    PrefabFile& p = it->second;
    if (!fresh) return p;
    p.path = (fs::path(assets_) / "prefabs" / (name + ".json")).string();
    json file;
    // A text given under this name wins over the file on disk. The path is set either way, so
    // errors name the same place.
    auto given = prefabTexts_.find(name);
    if (given != prefabTexts_.end() ? !parseJsonText(given->second, file, p.problem)
                                    : !readJsonFile(p.path, file, p.problem))
        return p;
    auto root = file.is_object() ? file.find("root") : file.end();
    if (!file.is_object() || root == file.end() || !root->is_object()) {
        p.problem = "expected {\"name\": ..., \"root\": {...}}";
        return p;
    }
    p.root = std::move(*root);
    auto id = p.root.find("id");
    // Without a usable id the fallback only fills the scope; object() then reports the missing id
    // when it reaches the root.
    p.rootLocal = id != p.root.end() && id->is_string() ? id->get<std::string>() : "root";
    return p;
}

// An absent key leaves the object as it is. This lets one function serve plain objects, instances
// and overrides: an instance that gives only a position keeps the rotation and scale of its prefab
// root.
void Build::transformKeys(const json& j, GameObject& o, const Scope& scope, const std::string& id) {
    ValueSite at = site(scope, id);
    Vec3 v;
    if (read_.vec3(j, "position", at, v)) o.transform().setLocalPosition(v);
    if (read_.vec3(j, "rotation", at, v)) o.transform().setLocalRotation(Quat::euler(v));
    if (read_.vec3(j, "scale", at, v)) o.transform().setLocalScale(v);
    std::string text;
    if (read_.text(j, "name", at, text)) o.setName(text);
    if (read_.text(j, "tag", at, text)) o.setTag(text);
    bool active;
    if (read_.flag(j, "active", at, active)) o.setActiveSilently(active);
}

// Checks each value now but only queues it. With skipReserved the JSON is an entry of a component
// list, where type and enabled sit among the fields and the caller has dealt with them. Without it
// the JSON is an override body, keyed by type name, so enabled is handled here.
void Build::componentFields(const json& fields, Component& c, const Scope& scope, const std::string& id,
                            bool skipReserved) {
    for (auto& [key, value] : fields.items()) {
        if (skipReserved && (key == "type" || key == "enabled")) continue;
        if (!skipReserved && key == "enabled") {
            if (value.is_boolean()) c.setEnabledSilently(value.get<bool>());
            else error(scope, id, std::string(c.typeName()) + ".enabled: expected true or false, found " + kindOf(value));
            continue;
        }
        std::string field = std::string(c.typeName()) + "." + key;
        const FieldInfo* f = c.type().field(key);
        if (!f) {
            error(scope, id, field + ": unknown field");
            continue;
        }
        FieldValue v;
        // Later entries win, because finish sets fields in queue order. If a prefab gives a speed
        // of 5 and an override gives 8, both are set, 5 first and 8 last. Within one component the
        // order is that of the sorted keys, not of the file, as json keeps its objects sorted.
        if (read_.fieldValue(value, site(scope, id), field, v)) fields_.push_back({&c, f, std::move(v), scope, id});
    }
}

// Attaches a new component for each valid entry and never looks for an existing one. In an
// instance, this list therefore adds to the prefab's components; changing those takes an override.
void Build::components(const json& list, GameObject& o, const Scope& scope, const std::string& id) {
    if (!list.is_array()) {
        error(scope, id, "field components: expected an array, found " + kindOf(list));
        return;
    }
    for (auto& cj : list) {
        auto type = cj.is_object() ? cj.find("type") : cj.end();
        if (!cj.is_object() || type == cj.end() || !type->is_string()) {
            error(scope, id, "a component without a type name");
            continue;
        }
        const std::string& name = type->get_ref<const std::string&>();
        const TypeInfo* info = Registry::get().find(name);
        if (!info) {
            error(scope, id, "unknown component type " + name);
            continue;
        }
        Component* c = o.attach(info->create(), info);
        if (auto e = cj.find("enabled"); e != cj.end()) {
            if (e->is_boolean()) c->setEnabledSilently(e->get<bool>());
            else error(scope, id, name + ".enabled: expected true or false, found " + kindOf(*e));
        }
        componentFields(cj, *c, scope, id, true);
    }
}

// Null means that nothing was built for this entry, children included, and that the reason has
// been reported, here or at an earlier entry. Unknown keys and bad values are reported too, but
// the object is still built so that its children get checked.
GameObject* Build::object(const json& j, const Scope& scope, GameObject* parent, Nesting nesting) {
    if (full_) return nullptr;
    if (!j.is_object()) {
        error(scope, "?", "an object entry that is not a JSON object");
        return nullptr;
    }
    std::string local;
    auto idKey = j.find("id");
    if (idKey == j.end() || !idKey->is_string() || idKey->get_ref<const std::string&>().empty()) {
        // Without an id the object goes by its name in the error, when it has one that is text.
        auto n = j.find("name");
        std::string name = n != j.end() && n->is_string() ? n->get<std::string>() : "?";
        error(scope, name, idKey == j.end() || idKey->is_string() ? "missing id"
                                                                   : "field id: expected a string, found " + kindOf(*idKey));
        return nullptr;
    }
    local = idKey->get<std::string>();
    for (auto& [key, _] : j.items())
        if (!kObjectKeys.count(key)) error(scope, local, "unknown key " + key);
    if (nesting.objects >= kMaxObjectDepth) {
        error(scope, local, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        return nullptr;
    }
    // An instance builds no object for itself, so this branch comes before the id check and the
    // object count; the prefab root goes through both when it comes back here.
    if (j.contains("prefab")) return prefabInstance(j, local, scope, parent, nesting);

    std::string id = globalId(scope, local);
    if (ids_.count(id)) {
        error(scope, local, "duplicate id");
        return nullptr;
    }
    if (!roomForOneMore(scope, local)) return nullptr;
    auto owned = std::make_unique<GameObject>(local, &scene_);
    GameObject* o = scene_.add(std::move(owned));
    o->setId(id);
    // Registered before the children are built, so that a child repeating this id is caught as a
    // duplicate.
    ids_[id] = o;
    transformKeys(j, *o, scope, local);
    if (parent) o->setParent(parent, false);
    if (auto p = j.find("parent"); p != j.end()) {
        if (parent) error(scope, local, "field parent: a nested object already has a parent");
        else if (!p->is_string()) error(scope, local, "field parent: expected a reference \"#id\", found " + kindOf(*p));
        else parents_.push_back({o, p->get<std::string>(), scope});
    }
    if (auto c = j.find("components"); c != j.end()) components(*c, *o, scope, local);
    if (auto ch = j.find("children"); ch != j.end()) {
        if (!ch->is_array()) error(scope, local, "field children: expected an array, found " + kindOf(*ch));
        else for (auto& cj : *ch) object(cj, scope, o, nesting.deeper());
    }
    return o;
}

GameObject* Build::prefabInstance(const json& j, const std::string& local, const Scope& scope, GameObject* parent,
                                  Nesting nesting) {
    std::string name;
    if (!read_.text(j, "prefab", site(scope, local), name)) return nullptr;
    if (nesting.prefabs >= kMaxPrefabDepth) {
        // Said once: a prefab that contains itself several times would say it at every leaf.
        if (!saidTooDeep_) error(scope, local, "prefab " + name + " nests too deep (a prefab that contains itself?)");
        saidTooDeep_ = true;
        return nullptr;
    }
    // The name becomes part of a path in prefab(), so it is checked before that call.
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        error(scope, local, "prefab name " + name + " must be a plain file name");
        return nullptr;
    }
    const PrefabFile& file = prefab(name);
    if (!file.problem.empty()) {
        error(scope, local, "prefab " + name + ": " + file.problem);
        return nullptr;
    }
    std::string id = globalId(scope, local);
    // Checked here so that the error names the outer file and the instance's own id. The id is not
    // registered at this point: the root does that in object(), and registering it earlier would
    // make the root its own duplicate.
    if (ids_.count(id)) {
        error(scope, local, "duplicate id");
        return nullptr;
    }
    Scope inner{file.path, id + ".", id, file.rootLocal};
    // The root takes the instance's place in the tree, so the object depth stays the same and only
    // the prefab count goes up. If the root is itself an instance, its id again maps to this
    // one's, and the innermost root registers it.
    GameObject* root = object(file.root, inner, parent, {nesting.prefabs + 1, nesting.objects});
    if (!root) return nullptr;
    // The instance's own keys override the prefab root's; they are read where they are, never copied.
    if (auto ch = j.find("children"); ch != j.end()) {
        // These children are written in the outer file, so they keep the outer scope: their ids
        // get no instance prefix, though they hang under the prefab root.
        if (!ch->is_array()) error(scope, local, "field children: expected an array, found " + kindOf(*ch));
        else for (auto& cj : *ch) object(cj, scope, root, nesting.deeper());
    }
    if (auto p = j.find("parent"); p != j.end()) {
        if (parent) error(scope, local, "field parent: a nested object already has a parent");
        else if (!p->is_string()) error(scope, local, "field parent: expected a reference \"#id\", found " + kindOf(*p));
        else parents_.push_back({root, p->get<std::string>(), scope});
    }
    if (auto c = j.find("components"); c != j.end()) components(*c, *root, scope, local);
    // Runs after the root was built, so the instance's keys replace the prefab's. Overrides come
    // last: one that names the root's local id beats even the instance's own position.
    transformKeys(j, *root, scope, local);
    if (auto o = j.find("overrides"); o != j.end()) applyOverrides(*o, scope, inner);
    return root;
}

void Build::applyOverrides(const json& overrides, const Scope& outer, const Scope& inner) {
    if (!overrides.is_object()) {
        error(outer, inner.rootId, "field overrides: expected an object keyed by prefab-local id, found " + kindOf(overrides));
        return;
    }
    for (auto& [local, body] : overrides.items()) {
        std::string what = inner.rootId + " override " + local;
        // Looks up through the inner scope, so keys are ids as the prefab writes them. An object
        // of a nested instance is reached with its dotted id, such as "wheel.rim".
        GameObject* target = resolve(inner, local);
        if (!target) {
            error(outer, what, "no object " + local + " in the prefab");
            continue;
        }
        if (!body.is_object()) {
            error(outer, what, "expected an object, found " + kindOf(body));
            continue;
        }
        for (auto& [key, _] : body.items())
            if (!kOverrideKeys.count(key)) error(outer, what, "unknown key " + key);
        transformKeys(body, *target, outer, what);
        auto comps = body.find("components");
        if (comps == body.end()) continue;
        if (!comps->is_object()) {
            error(outer, what, "field components: expected {\"Type\": {field: value}}, found " + kindOf(*comps));
            continue;
        }
        for (auto& [type, fields] : comps->items()) {
            const TypeInfo* info = Registry::get().find(type);
            if (!info) {
                error(outer, what, "unknown component type " + type);
                continue;
            }
            if (!fields.is_object()) {
                error(outer, what, type + ": expected an object of fields, found " + kindOf(fields));
                continue;
            }
            Component* c = target->getComponent(type);
            // An override may name a component that the prefab lacks; it is then added.
            if (!c) c = target->attach(info->create(), info);
            // Override values are written in the outer file, so their references resolve there.
            componentFields(fields, *c, outer, what, false);
        }
    }
}

// Links one reference at a time, so each check sees the links made before it. If A names B and B
// names A, A goes under B first; then the walk up from A finds B, and the second link is refused.
void Build::setParents() {
    for (auto& p : parents_) {
        GameObject* parent = resolve(p.scope, p.reference);
        if (!parent) {
            error(p.scope, p.child->name(), "field parent: unresolved reference " + p.reference);
            continue;
        }
        // Up from the new parent: finding the child means a cycle; the walk is bounded by the depth cap.
        int depth = 0;
        bool cycle = false;
        for (GameObject* a = parent; a && depth <= kMaxObjectDepth; a = a->parent(), ++depth)
            if (a == p.child) cycle = true;
        if (cycle) {
            error(p.scope, p.child->name(), "field parent: " + p.reference + " would make a cycle");
            continue;
        }
        if (depth > kMaxObjectDepth) {
            error(p.scope, p.child->name(), "field parent: objects nest deeper than " +
                                                std::to_string(kMaxObjectDepth) + " levels");
            continue;
        }
        p.child->setParent(parent, false);
    }
    // The guard also matters inside the call, which takes the scope for its error from the first
    // queued parent.
    if (!parents_.empty()) checkDepthThroughParents();
}

void Build::checkDepthThroughParents() {
    // Parent references may stack subtrees that were each shallow enough; one pass with a memo.
    std::unordered_map<const GameObject*, int> depth;
    std::vector<const GameObject*> chain;
    for (auto& owned : scene_.objects()) {
        const GameObject* o = owned.get();
        chain.clear();
        while (o && !depth.count(o)) {
            chain.push_back(o);
            o = o->parent();
        }
        // The climb stopped at an ancestor of known depth or above a root. The chain is then
        // numbered from the top down. For C under B under A, visiting C first gives A 1, B 2 and C
        // 3; a later D under C climbs one step and gets 4. Each object is numbered once, however
        // long the chains are.
        int d = o ? depth[o] : 0;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) depth[*it] = ++d;
        if (d > kMaxObjectDepth) {
            error(parents_.front().scope, owned->id(), "objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                                                           " levels (through parent references)");
            // One report is enough, since everything below a chain that is too deep would repeat
            // it.
            return;
        }
    }
}

void Build::finish() {
    setParents();

    // Handed to the field setters to look up references and report problems. It resolves in the
    // scope where the value was written. As a local class of a member function, it may use Build's
    // private members.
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
    // Runs after the parents are set, when every object and component of the build exists, so
    // fields may refer to each other's objects in any order.
    for (auto& f : fields_) {
        std::string prefix = f.scope.file + ": object " + f.objectId + ": field " +
                             std::string(f.component->typeName()) + "." + f.field->name + ": ";
        Context ctx(*this, f.scope, prefix);
        if (!f.field->set(*f.component, f.value, ctx))
            errors_.push_back(prefix + "wrong value type (" + f.value.describe().substr(0, 80) + ")");
    }
}

/// Past this many, a load's errors end with a count: a prefab used a thousand times says the same
/// thing a thousand times.
constexpr size_t kMaxReportedErrors = 200;

// For 1000 errors, the first 200 stay and the last line says "... and 800 more errors". A list
// with errors never becomes empty here, so the caller may still test for that afterwards.
void capErrors(std::vector<std::string>& errors) {
    if (errors.size() <= kMaxReportedErrors) return;
    size_t more = errors.size() - kMaxReportedErrors;
    errors.resize(kMaxReportedErrors);
    errors.push_back("... and " + std::to_string(more) + " more errors");
}

// A bad name or index does not stop the build, so errors in the objects are reported in the same
// run; a missing objects array does. Absent keys are tested here because the reader passes over
// them in silence.
SceneLoadResult buildScene(const std::string& assets, const std::map<std::string, std::string>& prefabTexts,
                           const json& j, const std::string& path) {
    SceneLoadResult result;
    if (!j.is_object()) {
        result.errors.push_back(path + ": expected a JSON object with name, buildIndex and objects");
        return result;
    }
    CheckedReader read(result.errors);
    ValueSite file{path, ""};
    std::string name;
    int index = -1;
    if (!j.contains("name")) result.errors.push_back(path + ": missing scene name");
    else if (read.text(j, "name", file, name) && name.empty()) result.errors.push_back(path + ": missing scene name");
    if (!j.contains("buildIndex")) result.errors.push_back(path + ": missing build index");
    else read.wholeNumber(j, "buildIndex", file, 0, std::numeric_limits<int>::max(), index);
    auto objects = j.find("objects");
    if (objects == j.end() || !objects->is_array()) {
        result.errors.push_back(path + ": missing objects array");
        return result;
    }
    auto scene = std::make_unique<Scene>(name, index);
    Build build(assets, prefabTexts, *scene, result.errors);
    Build::Scope scope{path, "", "", ""};
    for (auto& oj : *objects) build.object(oj, scope, nullptr, {});
    build.finish();
    capErrors(result.errors);
    // Moving the pointer leaves the Scene at its address, so the scene pointers its objects were
    // given stay valid. With any error the half-built scene is destroyed on return.
    if (result.errors.empty()) result.scene = std::move(scene);
    return result;
}

}  // namespace

SceneLoader::SceneLoader(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

SceneLoadResult SceneLoader::loadScene(const std::string& path) {
    json j;
    std::string why;
    if (!readJsonFile(path, j, why)) return {nullptr, {path + ": " + why}};
    return buildScene(assetsDir_, prefabTexts_, j, path);
}

// The path is only used in error lines here; the scene itself comes from the text, while its
// prefabs are found as for a file.
SceneLoadResult SceneLoader::loadSceneText(const std::string& text, const std::string& path) {
    json j;
    std::string why;
    if (!parseJsonText(text, j, why)) return {nullptr, {path + ": " + why}};
    return buildScene(assetsDir_, prefabTexts_, j, path);
}

// Wraps the prefab in a made-up object entry and runs the same build on a scene that may already
// hold objects. The id table starts empty, so references in the prefab cannot reach those. Success
// means no new error lines, so the caller may pass a list that already has some.
GameObject* SceneLoader::instantiate(std::string_view prefab, Scene& scene, GameObject* parent,
                                     std::vector<std::string>& errors) {
    size_t before = errors.size(), objectsBefore = scene.objects().size();
    Build build(assetsDir_, prefabTexts_, scene, errors);
    Build::Scope scope{"instantiate", "", "", ""};
    static int counter = 0;
    // The counter gives each instance its own prefix: two cars become "car#1" and "car#2", with
    // objects such as "car#1.wheel". The # inside the id does no harm, as resolve strips only a
    // leading one.
    json j = {{"id", std::string(prefab) + "#" + std::to_string(++counter)}, {"prefab", std::string(prefab)}};
    GameObject* root = build.object(j, scope, parent, {});
    build.finish();
    if (errors.size() == before) return root;
    scene.discardFrom(objectsBefore);  // all or nothing: no half-built prefab is left behind
    return nullptr;
}

// Loads each scene and instantiates each prefab just to collect their errors; the objects go when
// the result or the scratch scene goes out of scope. A missing prefabs folder is accepted, a
// missing scenes folder is not.
std::vector<std::string> SceneLoader::checkAll() {
    std::vector<std::string> errors;
    std::error_code ec;
    std::map<int, std::string> indices;  // build index -> the file that has it
    for (const char* folder : {"scenes", "prefabs"}) {
        fs::path dir = fs::path(assetsDir_) / folder;
        if (!fs::is_directory(dir, ec)) {
            if (std::string(folder) == "scenes") errors.push_back(dir.string() + ": no such folder");
            continue;
        }
        std::vector<fs::path> files;
        for (auto& e : fs::directory_iterator(dir, ec))
            if (e.path().extension() == ".json") files.push_back(e.path());
        // Directory order is unspecified. Sorting keeps the report the same from run to run and
        // decides which of two scenes with one index counts as the holder.
        std::sort(files.begin(), files.end());
        for (auto& file : files) {
            if (std::string(folder) == "scenes") {
                SceneLoadResult r = loadScene(file.string());
                errors.insert(errors.end(), r.errors.begin(), r.errors.end());
                // Worded as the build table says it, so that a check of both says it once.
                if (!r.scene) continue;
                auto [taken, fresh] = indices.try_emplace(r.scene->buildIndex(), file.string());
                if (!fresh)
                    errors.push_back(file.string() + ": build index " + std::to_string(r.scene->buildIndex()) +
                                     " is taken by " + taken->second);
            } else {
                // A fresh scene per prefab. It goes in by name, so a text given for that name is
                // checked in place of the file.
                Scene scratch("prefab check", -1);
                instantiate(file.stem().string(), scratch, nullptr, errors);
            }
        }
    }
    // Only scenes that loaded are in the table, so a start-up scene with errors brings up this
    // line as well. The folder is tested again so that a missing one is reported just once.
    if (fs::is_directory(fs::path(assetsDir_) / "scenes", ec) && !indices.count(0))
        errors.push_back((fs::path(assetsDir_) / "scenes").string() + ": no scene at build index 0 (the start-up scene)");
    return errors;
}

}  // namespace straddle
