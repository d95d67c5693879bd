/*
 * Runs the game: it owns the current scene and the objects that outlive scenes, and advances
 * everything through frame(). Scene changes are requested during a frame and carried out at its
 * end, where the old scene is torn down before the new one is built. Components are listed by the
 * call-ins their type has, and get onCreate, onEnable and onStart in that order before their
 * updates. The flags in engineState() record which of these were sent, and are set before the call
 * so that a nested change does not send one twice. A kept run can be played back as the source of
 * input, with the recorders muted while it feeds the game.
 */
#include "engine/runtime.h"

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <chrono>
#include <ctime>
#include <fstream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/log.h"
#include "engine/scene_json.h"
#include "engine/settings_store.h"
#include "engine/scene_loader.h"
#include "engine/script.h"
#include "engine/settings_store.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace straddle {

namespace {
// Seconds on a clock that does not jump when the system time is changed; only differences between
// two readings mean anything.
double profileClock() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
// The most real time, in seconds, that one frame may advance: after a stall of 2 seconds the game
// moves on by 0.25.
constexpr double kMaxFrame = 0.25;

// Lists an object before its children. wake() depends on this for creating parents first.
void preOrder(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (auto* c : o.children()) preOrder(*c, out);
}
}  // namespace

// ---- Scene ----

GameObject* Scene::add(std::unique_ptr<GameObject> object) {
    // The scene owns the object from here. The returned pointer survives growth of the list, since
    // only the owning pointers move.
    object->setScene(this);
    objects_.push_back(std::move(object));
    return objects_.back().get();
}

void Scene::discardFrom(size_t kept) {
    // Nothing to discard. Without this test the resize below could lengthen the list with null
    // entries.
    if (kept >= objects_.size()) return;
    // Children were added after their parents, so the newest go first: each one's parent
    // outlives it, and an older object that holds one of them as a child lets go of it.
    for (size_t i = objects_.size(); i-- > kept;) objects_[i]->setParent(nullptr, false);
    objects_.resize(kept);
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->parent()) out.push_back(o.get());
    return out;
}

std::vector<std::unique_ptr<GameObject>> Scene::take(GameObject* root) {
    std::vector<GameObject*> subtree;
    // The subtree is listed before anything is moved, and objects this scene does not own are
    // passed over. Ownership goes to the caller, parents first; the links between the objects are
    // left alone.
    preOrder(*root, subtree);
    std::vector<std::unique_ptr<GameObject>> out;
    for (auto* o : subtree) {
        auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == o; });
        if (it == objects_.end()) continue;
        out.push_back(std::move(*it));
        objects_.erase(it);
    }
    return out;
}

GameObject* Scene::byId(std::string_view id) const {
    for (auto& o : objects_)
        if (o->id() == id) return o.get();
    return nullptr;
}

// ---- Runtime ----

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
    // Code elsewhere reaches the runtime through current_, so a second one would take the first
    // one's place.
    assert(!current_ && "only one runtime at a time");
    current_ = this;
    answers_.setFixedTiming(options_.headless || options_.scripted);
    // Both takes hear the same input: the session's from the beginning, the scene's begun anew by
    // each load.
    input_.addRecorder(&sessionTake_);
    input_.addRecorder(&sceneTake_);
}

// Writes the stored settings as script lines, so that a take begins with the settings its run had.
// A string with a line break in it is left out, because each command is one line.
std::string Runtime::settingsLines() {
    SettingsStore* store = SettingsStore::current();
    if (!store) return "";
    std::vector<std::string> lines;
    for (const auto& [key, value] : store->values()) {
        std::string k = InputRecorder::quoted(key);
        if (auto* i = std::get_if<std::int32_t>(&value)) lines.push_back("set-int " + k + " " + std::to_string(*i));
        else if (auto* f = std::get_if<float>(&value)) lines.push_back("set-float " + k + " " + InputRecorder::number(*f));
        else if (auto* t = std::get_if<std::string>(&value); t && t->find_first_of("\n\r") == std::string::npos)
            lines.push_back("set-string " + k + " " + InputRecorder::quoted(*t));
    }
    // In key order, so that the same settings give the same lines.
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
}

// Starts playing a kept run. The script is parsed first, so one with errors returns false and
// leaves the settings and any running playback as they were.
bool Runtime::watch(const std::string& script, std::string after, std::string& why) {
    ParsedScript parsed = parseScript(script);
    if (!parsed.errors.empty()) {
        why = parsed.errors.front();
        return false;
    }
    // A kept run ends the watching when it runs out, never the game.
    std::erase_if(parsed.commands, [](const ScriptCommand& c) { return c.name == "quit"; });
    // The settings are put aside before the run's own commands can change any; stopWatching()
    // brings them back.
    if (SettingsStore* store = SettingsStore::current()) store->setAside();
    watchRunner_ = std::make_unique<ScriptRunner>(*this, std::move(parsed.commands));
    watchOwed_ = 0;
    watchAfter_ = std::move(after);
    return true;
}

void Runtime::stepWatch() {
    if (!watchRunner_) return;
    // next() tells how many frames to let pass before the following commands. If it returns 3,
    // this frame and the next two use that up, and the fourth asks again. A negative count means
    // that the script has ended.
    if (watchOwed_ == 0) {
        // What the kept run feeds the game is no one's input now: no take writes it.
        sessionTake_.setMuted(true);
        sceneTake_.setMuted(true);
        watchOwed_ = watchRunner_->next();
        sessionTake_.setMuted(false);
        sceneTake_.setMuted(false);
    }
    if (watchOwed_ < 0) {
        stopWatching();
        return;
    }
    --watchOwed_;
}

void Runtime::stopWatching() {
    if (!watchRunner_) return;
    // Dropped first, so that a second call returns at once. stepWatch() calls this after next()
    // has returned, not from inside the runner.
    watchRunner_.reset();
    if (SettingsStore* store = SettingsStore::current()) store->restore();
    // The run may have ended with keys held or time slowed; neither should carry over into the
    // scene that follows. That scene is loaded at the end of the frame.
    input_.releaseAll();
    setTimeScale(1);
    requestLoad(watchAfter_);
}

void Runtime::noteInput(const std::string& line) {
    sessionTake_.note(line);
    sceneTake_.note(line);
}

Runtime::~Runtime() {
    // The scene ends while current_ is still set, so its onDisable call-ins can reach the runtime.
    unloadScene();
    scheduler_.clear(false);
    for (auto& o : persistent_) o.reset();
    persistent_.clear();
    current_ = nullptr;
}

std::vector<std::string> Runtime::scanBuild() {
    std::vector<std::string> errors;
    build_.clear();
    names_.clear();
    namespace fs = std::filesystem;
    fs::path dir = fs::path(options_.assetsDir) / "scenes";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return {"no scenes folder at " + dir.string()};
    std::vector<fs::path> files;
    for (auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order differs between systems. Sorting makes the same file win everywhere when two
    // claim one build index: the first by path keeps it, and the later one is reported and left
    // out.
    std::sort(files.begin(), files.end());
    // Only each file's name and build index are read; a scene is checked whole when it is loaded.
    for (auto& file : files) {
        SceneHeader header;
        std::string why;
        if (!readSceneHeader(file.string(), header, why)) {
            errors.push_back(file.string() + ": " + why);
            continue;
        }
        if (!sceneFile(header.buildIndex).empty()) {
            errors.push_back(file.string() + ": build index " + std::to_string(header.buildIndex) + " is taken by " +
                             sceneFile(header.buildIndex));
            continue;
        }
        build_.emplace_back(header.buildIndex, file.string());
        names_.emplace_back(header.name, header.buildIndex);
    }
    return errors;
}

std::string Runtime::sceneFile(int buildIndex) const {
    for (auto& [i, f] : build_)
        if (i == buildIndex) return f;
    return {};
}

int Runtime::buildIndexOf(std::string_view name) const {
    for (auto& [n, i] : names_)
        if (n == name) return i;
    return -1;
}

bool Runtime::loadSceneNow(std::string_view name) {
    int index = buildIndexOf(name);
    if (index < 0) {
        Log::error("no scene named " + std::string(name) + " in the build");
        return false;
    }
    return loadSceneNow(index);
}

bool Runtime::loadSceneNow(int buildIndex) {
    // Holds the errors of the latest attempt, so those of an earlier one go first. An unknown
    // index returns below with the running scene untouched.
    loadErrors_.clear();
    std::string file = sceneFile(buildIndex);
    if (file.empty()) {
        loadErrors_.push_back("no scene at build index " + std::to_string(buildIndex));
        Log::error(loadErrors_.back());
        return false;
    }
    // The old scene goes before the new one is built, so the two never take memory together.
    // The load checks the whole file; when it finds errors, the scene that was running is built
    // again and the game goes on there.
    int previous = scene_ ? scene_->buildIndex() : -1;
    sceneTake_.stop();
    // The scene's take opens with the screen, the settings and the load command, so that it can be
    // played from nothing. It is written before the scene is built, so that input during the first
    // frame comes after it.
    sceneTake_.start("# this scene's run from its load\n" + input_.screenLine() + "\n" + settingsLines() +
                     "load " + std::to_string(buildIndex) + "\n");
    unloadScene();
    SceneLoader loader(options_.assetsDir);
    SceneLoadResult result = loader.loadScene(file);
    if (!result.errors.empty()) {
        for (auto& e : result.errors) Log::error(e);
        loadErrors_ = std::move(result.errors);
        // A scene that failed while reloading itself is not tried again, as the same file would be
        // read. Even when the old scene is back, the result is false, because the one asked for
        // did not load.
        if (previous >= 0 && previous != buildIndex) {
            SceneLoadResult back = loader.loadScene(sceneFile(previous));
            if (back.scene) adoptScene(std::move(back.scene));
        }
        return false;
    }
    adoptScene(std::move(result.scene));
    return true;
}

void Runtime::adoptScene(std::unique_ptr<Scene> scene) {
    // Does nothing when called from loadSceneNow(), which has already unloaded the old scene.
    unloadScene();
#if defined(__GLIBC__)
    // The old scene's objects are gone: give their pages back instead of keeping them for ever.
    malloc_trim(0);
#endif
    scene_ = std::move(scene);
    sceneStartClock_ = gameClock_;
    // All components are listed before any is woken, so the lists are complete when the first
    // onCreate runs. roots() returns a list of its own, which objects added by those call-ins do
    // not disturb.
    for (auto& o : scene_->objects())
        for (auto& c : o->components()) componentAttached(*c);
    for (auto* root : scene_->roots()) wake(*root);
}

// Takes the scene down in a fixed order: the hook, while the scene is whole, then the scheduled
// work, the onDisable calls, the lists that point into it, and last the objects.
void Runtime::unloadScene() {
    if (!scene_) return;
    if (beforeSceneUnload) beforeSceneUnload();
    scheduler_.clear(true);
    // Every behaviour of the old scene ends: enabled ones hear "when disabled" first.
    for (auto* root : scene_->roots()) {
        if (!root->activeInHierarchy()) continue;
        forEachComponentInSubtree(*root, [&](Component& c) {
            if (c.engineState().enableNotified) {
                c.engineState().enableNotified = false;
                guarded(c, "onDisable", [&] { c.onDisable(); });
            }
        });
    }
    // Cleared a second time, because an onDisable call-in may have scheduled something new for
    // objects about to go.
    scheduler_.clear(true);
    auto keepLive = [&](std::vector<Component*>& list) {
        // Takes out the components of this scene. Those of persistent objects have no scene and
        // stay listed, so they go on updating.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](Component* c) { return c->gameObject().scene() == scene_.get(); }),
                   list.end());
    };
    keepLive(updates_);
    keepLive(lateUpdates_);
    keepLive(physicsSteps_);
    keepLive(starts_);
    // The started lists still point at the components about to be destroyed. They are rebuilt from
    // the trimmed lists before their next use.
    startedListsStale_ = true;
    heldButtons.clear();
    backgroundHandler = nullptr;
    scene_.reset();
}

void Runtime::forEachComponentInSubtree(GameObject& root, const std::function<void(Component&)>& f) {
    std::vector<GameObject*> subtree;
    preOrder(root, subtree);
    for (auto* o : subtree) {
        // Tests each object's own flag and not its parents', so an active child of a hidden object
        // is still visited. unloadScene() tells those apart by enableNotified.
        if (o != &root && !o->activeSelf()) continue;
        for (auto& c : o->components()) f(*c);
    }
}

// Only notes the wish. A later request in the same frame replaces this one, whichever of the two
// forms it uses.
void Runtime::requestLoad(int buildIndex) {
    pendingLoad_ = true;
    pendingIndex_ = buildIndex;
    pendingName_.clear();
}

void Runtime::requestLoad(std::string name) {
    pendingLoad_ = true;
    pendingIndex_ = -1;
    pendingName_ = std::move(name);
}

void Runtime::performPendingLoad() {
    if (!pendingLoad_) return;
    // Lowered before the load, so that a request made by the new scene's own onCreate is kept for
    // the end of the next frame.
    pendingLoad_ = false;
    if (pendingName_.empty())
        loadSceneNow(pendingIndex_);
    else
        loadSceneNow(pendingName_);
}

// Lists the component by what its type can receive, enabled or not. Whether it has started and is
// active is checked later, when the lists are run.
void Runtime::componentAttached(Component& c) {
    const TypeInfo& t = c.type();
    if (t.hasUpdate) updates_.push_back(&c);
    if (t.hasLateUpdate) lateUpdates_.push_back(&c);
    if (t.hasPhysicsStep) physicsSteps_.push_back(&c);
}

// Brings a subtree to life, and is safe to repeat: the flags let each component hear onCreate
// once, and onEnable once per time it becomes active.
void Runtime::wake(GameObject& root) {
    std::vector<GameObject*> subtree;
    preOrder(root, subtree);
    for (auto* o : subtree) {
        // Checked for each object when its turn comes, since a call-in of an earlier one may have
        // hidden it.
        if (!o->activeInHierarchy()) continue;
        // Index loop: a creation call-in may add components to this object.
        for (size_t i = 0; i < o->components().size(); ++i) {
            Component& c = *o->components()[i];
            if (!c.engineState().created) {
                c.engineState().created = true;
                guarded(c, "onCreate", [&] { c.onCreate(); });
            }
            // Asked after onCreate, which may have disabled the component or hidden its object.
            if (c.enabled() && !c.engineState().enableNotified && o->activeInHierarchy()) {
                c.engineState().enableNotified = true;
                guarded(c, "onEnable", [&] { c.onEnable(); });
                if (!c.engineState().started) starts_.push_back(&c);
            }
        }
    }
}

void Runtime::activationChanged(GameObject& object, bool nowActive) {
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    // An object in a scene still being built is not live and hears nothing yet; adoptScene() wakes
    // it later. Persistent objects have no scene, so their root is asked instead.
    bool live = (scene_ && object.scene() == scene_.get()) || root->keptAcrossScenes();
    if (!live) return;
    if (nowActive) {
        wake(object);
        return;
    }
    std::vector<GameObject*> subtree;
    preOrder(object, subtree);
    for (auto* o : subtree) {
        // Objects under an already hidden child were not active and hear nothing.
        bool wasActive = true;
        for (GameObject* p = o; p != &object; p = p->parent())
            if (!p->activeSelf()) wasActive = false;
        if (!wasActive) continue;
        for (auto& c : o->components()) {
            // Hiding an object stops the sequences of all its components, the disabled ones
            // included.
            scheduler_.stopSequences(*c);
            if (c->engineState().enableNotified) {
                c->engineState().enableNotified = false;
                guarded(*c, "onDisable", [&] { c->onDisable(); });
            }
        }
    }
}

// The same steps as in wake(), for one component. Under a hidden object nothing is sent; wake()
// catches up when the object is shown.
void Runtime::componentEnabledChanged(Component& c) {
    GameObject& o = c.gameObject();
    GameObject* root = &o;
    while (root->parent()) root = root->parent();
    bool live = (scene_ && o.scene() == scene_.get()) || root->keptAcrossScenes();
    if (!live || !o.activeInHierarchy()) return;
    if (c.enabled()) {
        if (!c.engineState().created) {
            c.engineState().created = true;
            guarded(c, "onCreate", [&] { c.onCreate(); });
        }
        if (!c.engineState().enableNotified) {
            c.engineState().enableNotified = true;
            guarded(c, "onEnable", [&] { c.onEnable(); });
            if (!c.engineState().started) starts_.push_back(&c);
        }
    } else if (c.engineState().enableNotified) {
        c.engineState().enableNotified = false;
        guarded(c, "onDisable", [&] { c.onDisable(); });
    }
}

void Runtime::makePersistent(GameObject& root) {
    if (!scene_ || root.scene() != scene_.get()) return;
    // Moves the whole subtree out of the scene's ownership. The objects keep their addresses, so
    // the update lists remain right, and with no scene set unloadScene() passes them over.
    for (auto& o : scene_->take(&root)) {
        o->setScene(nullptr);
        persistent_.push_back(std::move(o));
    }
}

void Runtime::reportFailure(Component& c, const char* callIn, const char* what) {
    Log::error(std::string(c.typeName()) + " on \"" + c.gameObject().name() + "\" (" + callIn + "): " + what);
}

void Runtime::runStarts() {
    // Until nothing new: a start call-in may enable further components, which start this frame too.
    for (int round = 0; round < 8 && !starts_.empty(); ++round) {
        std::vector<Component*> batch;
        // The queue is emptied into a batch first, as an onStart may add to it while the batch is
        // being walked. After eight rounds the rest waits for the next frame, so components that
        // keep enabling others cannot hang this one.
        batch.swap(starts_);
        for (Component* c : batch) {
            // An entry may be a duplicate, or disabled since it was queued. Dropping the latter
            // loses nothing: enabling it again puts it back in the queue.
            if (c->engineState().started || !c->isActiveAndEnabled()) continue;
            c->engineState().started = true;
            startedListsStale_ = true;
            guarded(*c, "onStart", [&] { c->onStart(); });
        }
    }
}

// Filters the lists down to started components, keeping their order. This is done only after a
// start or an unload, not in each frame.
void Runtime::refreshStartedLists() {
    if (!startedListsStale_) return;
    startedListsStale_ = false;
    auto filter = [](const std::vector<Component*>& all, std::vector<Component*>& started) {
        started.clear();
        for (Component* c : all)
            if (c->engineState().started) started.push_back(c);
    };
    filter(updates_, startedUpdates_);
    filter(lateUpdates_, startedLateUpdates_);
    filter(physicsSteps_, startedPhysicsSteps_);
}

void Runtime::runUpdates(bool late) {
    refreshStartedLists();
    auto& list = late ? startedLateUpdates_ : startedUpdates_;
    // The count is taken before the loop, so entries added meanwhile wait for the next pass; the
    // size is tested again in case the list shrinks.
    size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i];
        if (!c->isActiveAndEnabled()) continue;
        if (late)
            guarded(*c, "onLateUpdate", [&] { c->onLateUpdate(); });
        else
            guarded(*c, "onUpdate", [&] { c->onUpdate(); });
    }
}

void Runtime::runPhysicsSteps() {
    // Game time not yet simulated. With a step of 0.02 and a frame of 0.05, two steps run and 0.01
    // is carried to the next frame.
    physicsDebt_ += gameDelta_;
    int steps = 0;
    // The small tolerance lets a step run when rounding has left the sum a hair short of it. The
    // step limit bounds the work of a single frame.
    while (physicsDebt_ >= physicsStep_ - 1e-9 && steps < options_.maxPhysicsStepsPerFrame) {
        double started = profile ? profileClock() : 0;
        inPhysicsStep_ = true;
        refreshStartedLists();
        size_t n = startedPhysicsSteps_.size();
        for (size_t i = 0; i < n && i < startedPhysicsSteps_.size(); ++i) {
            Component* c = startedPhysicsSteps_[i];
            if (!c->isActiveAndEnabled()) continue;
            guarded(*c, "onPhysicsStep", [&] { c->onPhysicsStep(); });
        }
        // The stepper runs after the components' own steps, so what they set takes effect in this
        // same step.
        if (physicsStepper) physicsStepper(physicsStep_);
        inPhysicsStep_ = false;
        physicsDebt_ -= physicsStep_;
        ++steps;
        if (profile) {
            physicsSeconds += profileClock() - started;
            ++physicsSteps;
        }
    }
    // A slow machine drops simulated time rather than spiralling.
    if (physicsDebt_ > physicsStep_) physicsDebt_ = physicsStep_;
}

void Runtime::frame(double realDelta) {
    double started = profile ? profileClock() : 0;
    realDelta = std::clamp(realDelta, 0.0, kMaxFrame);
    stepWatch();
    ++frame_;
    input_.beginFrame();
    realDelta_ = static_cast<float>(realDelta);
    // Time scale 0.5 turns a frame of 0.016 into 0.008 of game time. At 0 the game clock stands
    // still while the real clock runs on.
    gameDelta_ = static_cast<float>(realDelta * timeScale_);
    gameClock_ += realDelta * timeScale_;
    realClock_ += realDelta;
    // The scheduler gets this frame's times before any component is called, so that work scheduled
    // by a call-in counts from now.
    scheduler_.gameNow = gameClock_;
    scheduler_.realNow = realClock_;
    scheduler_.frameNow = frame_.load();

    answers_.deliver(frame_.load());
    if (SettingsStore* store = SettingsStore::current()) store->retryWaiting();
    for (auto& pump : hooks_.framePumps) pump();
    if (hooks_.pointerInput) hooks_.pointerInput();
    // Physics comes before the starts, so a component started in this frame has its first physics
    // step in a later one, but its first update right away.
    runPhysicsSteps();
    runStarts();
    runUpdates(false);
    scheduler_.runDue(gameClock_, realClock_, frame_.load());
    runUpdates(true);
    if (hooks_.render) hooks_.render();
    // Last, after the updates and the picture, so that no scene is torn down while its components
    // are being called.
    performPendingLoad();
    if (profile) {
        frameSeconds += profileClock() - started;
        ++profiledFrames;
    }
}

}  // namespace straddle
