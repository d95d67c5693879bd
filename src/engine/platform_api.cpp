// The engine.h functions, routed to the current runtime.
#include <algorithm>

#include "engine/address_check.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene_loader.h"
#include "platform/engine.h"

namespace straddle {

namespace {
// For calls that make no sense without a runtime: they throw std::logic_error. firstActive and
// platform check the current runtime themselves and put up with having none.
Runtime& rt() {
    Runtime* r = Runtime::current();
    if (!r) throw std::logic_error("no runtime");
    return *r;
}

/// Active objects in scene order, then the persistent ones; stops when `f` returns true.
template <class F> GameObject* firstActive(F&& f) {
    // `f` is asked before the activity check, so it also sees inactive objects; one it accepts is
    // still passed over while inactive. Persistent objects are searched even when no scene is
    // loaded.
    Runtime* r = Runtime::current();
    if (!r) return nullptr;
    if (r->scene())
        for (auto& o : r->scene()->objects())
            if (f(*o) && o->activeInHierarchy()) return o.get();
    for (auto& o : r->persistentObjects())
        if (f(*o) && o->activeInHierarchy()) return o.get();
    return nullptr;
}
}  // namespace

namespace Time {
float delta() { return rt().delta(); }
float realDelta() { return rt().realDelta(); }
float physicsStep() { return rt().physicsStep(); }
double sinceSceneStart() { return rt().sinceSceneStart(); }
float scale() { return rt().timeScale(); }
void setScale(float s) { rt().setTimeScale(s); }
long long frame() { return rt().frameNumber(); }
}  // namespace Time

namespace Scenes {
void load(int buildIndex) {
    // An unknown index is logged and dropped here, so no load is requested for it.
    if (rt().sceneFile(buildIndex).empty()) {
        Log::error("no scene at build index " + std::to_string(buildIndex));
        return;
    }
    rt().requestLoad(buildIndex);
}
void load(std::string_view name) {
    if (rt().buildIndexOf(name) < 0) {
        Log::error("no scene named " + std::string(name) + " in the build");
        return;
    }
    // Passes on an owned copy, as the caller's view may not outlast this call.
    rt().requestLoad(std::string(name));
}
int currentIndex() { return rt().scene() ? rt().scene()->buildIndex() : -1; }
const std::string& currentName() {
    // Gives the returned reference something that outlives the call when there is no scene.
    static const std::string none;
    return rt().scene() ? rt().scene()->name() : none;
}
}  // namespace Scenes

namespace Find {
GameObject* byName(std::string_view name) {
    return firstActive([&](const GameObject& o) { return o.name() == name; });
}
GameObject* byTag(std::string_view tag) {
    return firstActive([&](const GameObject& o) { return o.tag() == tag; });
}
std::vector<GameObject*> allByTag(std::string_view tag) {
    std::vector<GameObject*> out;
    // Returning false each time keeps the search going through both lists, so its own result is of
    // no use. The activity test is repeated because firstActive makes its own only after the
    // predicate has accepted.
    firstActive([&](const GameObject& o) {
        if (o.tag() == tag && o.activeInHierarchy()) out.push_back(const_cast<GameObject*>(&o));
        return false;
    });
    return out;
}
// Walks down from an active object without a parent, taking the first active child of the right
// name at each level. It does not go back to try another of the same name, and a missing level
// gives null.
GameObject* byPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Empty parts are dropped, so "/car//wheel/" gives "car" and "wheel". For "a/b" start goes 0,
    // 2, 4, and 4 is past the size of 3, which ends the loop.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    if (parts.empty()) return nullptr;
    GameObject* root = firstActive([&](const GameObject& o) { return !o.parent() && o.name() == parts[0]; });
    GameObject* at = root;
    for (size_t i = 1; at && i < parts.size(); ++i) {
        GameObject* next = nullptr;
        for (auto* c : at->children())
            if (c->name() == parts[i] && c->activeInHierarchy()) { next = c; break; }
        at = next;
    }
    return at;
}
}  // namespace Find

namespace Objects {
GameObject* create(std::string name, GameObject* parent) {
    Runtime& r = rt();
    if (!r.scene()) return nullptr;
    // The scene takes ownership; the caller gets a plain pointer.
    GameObject* o = r.scene()->add(std::make_unique<GameObject>(std::move(name), r.scene()));
    if (parent) o->setParent(parent, false);
    return o;
}
GameObject* instantiate(std::string_view prefab, GameObject* parent) {
    Runtime& r = rt();
    if (!r.scene()) return nullptr;
    // Marks where the new objects begin, which relies on the loader adding them at the end of the
    // scene's list.
    size_t before = r.scene()->objects().size();
    std::vector<std::string> errors;
    SceneLoader loader(r.options().assetsDir);
    GameObject* root = loader.instantiate(prefab, *r.scene(), parent, errors);
    // Logged even when a root came back, since a prefab can load with complaints.
    for (auto& e : errors) Log::error(e);
    if (!root) return nullptr;
    auto& objects = r.scene()->objects();
    // Each new component is announced before the root is woken, so code run by the waking finds
    // the whole prefab attached. With 40 objects before and 3 in the prefab, this covers indices
    // 40 to 42.
    for (size_t i = before; i < objects.size(); ++i)
        for (auto& c : objects[i]->components()) r.componentAttached(*c);
    r.wake(*root);
    return root;
}
}  // namespace Objects

namespace App {
void setTargetFrameRate(int fps) { rt().targetFrameRate = fps; }
int targetFrameRate() { return rt().targetFrameRate; }
// The request is logged first, so refused and headless ones leave a trace too. The hook, if one is
// set, receives openedForm's result and not the caller's text.
void openUrl(std::string_view address) {
    Log::info("open-url " + std::string(address));
    if (!openableAddress(address)) {
        Log::error("open-url refused: " + std::string(address));
        return;
    }
    if (!rt().options().headless && rt().hooks().openUrl) rt().hooks().openUrl(openedForm(address));
}
void quit() {
    Log::info("quit requested");
    rt().quit();
}
std::string_view platform() {
    // An override wins over the platform the program was built for; without a runtime the built-in
    // answer still works.
    if (Runtime* r = Runtime::current(); r && !r->platformOverride.empty()) return r->platformOverride;
#if defined(__ANDROID__)
    return "android";
#elif defined(__EMSCRIPTEN__)
    return "web";
#else
    return "linux";
#endif
}
bool headless() { return rt().options().headless; }
bool debugKeys() { return rt().options().debugKeys; }
// Holds one handler: a new one replaces the last, and an empty one turns the call off.
void onBackground(std::function<void()> handler) { rt().backgroundHandler = std::move(handler); }
void enterBackground() {
    Runtime& r = rt();
    // Noted before the handler is looked at, so the event is recorded even when nobody listens.
    r.noteInput("background");
    if (!r.backgroundHandler) return;
    auto handler = r.backgroundHandler;  // it may replace itself
    // A handler that throws a standard exception is logged and goes no further; anything else
    // thrown reaches the caller.
    try {
        handler();
    } catch (const std::exception& e) {
        Log::error(std::string("background handler: ") + e.what());
    }
}
}  // namespace App

}  // namespace straddle
