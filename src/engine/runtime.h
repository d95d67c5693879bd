#pragma once
// The runtime: one scene at a time, the objects kept across scenes, the frame loop and the
// clocks. One runtime is current per process (tests make their own); the platform functions of
// engine.h route to it.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/answer_gate.h"
#include "engine/input_recorder.h"
#include "engine/input_state.h"
#include "engine/scheduler.h"
#include "platform/object.h"

namespace straddle {

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    /// Objects in load order; roots and children alike.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    GameObject* add(std::unique_ptr<GameObject> object);
    /// Destroys every object added after the first `kept`, each let go by its parent first (a
    /// build that failed half-way takes back all it built).
    void discardFrom(size_t kept);
    std::vector<GameObject*> roots() const;
    /// Hands over the objects of a subtree (to the runtime's persistent set).
    std::vector<std::unique_ptr<GameObject>> take(GameObject* root);
    GameObject* byId(std::string_view id) const;

private:
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

struct RuntimeOptions {
    std::string assetsDir;       ///< holds scenes/, prefabs/, audio/, images/, fonts/
    std::string dataDir;         ///< settings.db and caches
    bool headless = true;
    int maxPhysicsStepsPerFrame = 4;
    bool scripted = false;       ///< driven by a script (in a window too): services answer on fixed frames
    bool debugKeys = false;      ///< the vehicle kit's switch and reset keys work even where a scene turned them off
};

/// Hooks the runtime calls into subsystems that live elsewhere in the engine.
struct RuntimeHooks {
    std::function<void()> render;                          ///< after late-frame call-ins
    std::function<void(std::string_view)> openUrl;         ///< after the address was checked
    std::function<void()> pointerInput;                    ///< after input poll: UI buttons
    /// Run every frame after the input poll: services deliver their notifications here.
    std::vector<std::function<void()>> framePumps;
    std::function<bool(const std::string&)> screenshot;    ///< writes the last frame as PNG
    std::function<void()> recordKey;                       ///< the window's record key (F9) went down
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The runtime the platform functions use; null when none exists. Inline: every key, pad
    /// and clock read of every behaviour asks for it, dozens of times a frame.
    static Runtime* current() { return current_; }

    const RuntimeOptions& options() const { return options_; }
    void setDebugKeys(bool on) { options_.debugKeys = on; }
    RuntimeHooks& hooks() { return hooks_; }
    InputState& input() { return input_; }
    Scheduler& scheduler() { return scheduler_; }
    /// Where the outside services' answers reach the game (fixed timing when headless or scripted).
    AnswerGate& answers() { return answers_; }
    /// The session's take (--record, the record key): every input from where it was started.
    InputRecorder& sessionTake() { return sessionTake_; }
    /// The running scene's take: started afresh at every scene load with the saved settings
    /// of that moment, so that it plays this scene's run again from its load.
    InputRecorder& sceneTake() { return sceneTake_; }
    /// Writes a line that reached the game to both takes (a script's own commands).
    void noteInput(const std::string& line);
    /// The saved settings as script lines that set them (what a scene's take starts with).
    static std::string settingsLines();

    /// Plays `script` on from the next frame (a kept run, watched): the saved settings are set
    /// aside until it ends, then the scene `after` loads. False with the reason when it does not parse.
    bool watch(const std::string& script, std::string after, std::string& why);
    bool watching() const { return watchRunner_ != nullptr; }
    /// Ends the run being watched (the player's back key) as if it had played out.
    void stopWatching();

    /// Reads the build table from assets/scenes. Returns the errors found (empty when fine).
    std::vector<std::string> scanBuild();
    /// Scene file for a build index or a name; empty if unknown.
    std::string sceneFile(int buildIndex) const;
    int buildIndexOf(std::string_view name) const;

    /// Loads a scene now (start-up and tests); false with an error line when it fails.
    bool loadSceneNow(int buildIndex);
    bool loadSceneNow(std::string_view name);
    /// Why the last loadSceneNow failed (the error lines it logged); empty after a success.
    const std::vector<std::string>& lastLoadErrors() const { return loadErrors_; }
    /// Installs an already built scene (tests) and wakes its objects.
    void adoptScene(std::unique_ptr<Scene> scene);
    void requestLoad(int buildIndex);
    void requestLoad(std::string name);

    Scene* scene() const { return scene_.get(); }
    const std::vector<std::unique_ptr<GameObject>>& persistentObjects() const { return persistent_; }

    /// One frame of `realDelta` seconds (capped at 0.25).
    void frame(double realDelta);

    // Clocks.
    long long frameNumber() const { return frame_.load(std::memory_order_relaxed); }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    float delta() const { return inPhysicsStep_ ? (timeScale_ > 0 ? physicsStep_ : 0.0f) : gameDelta_; }
    float realDelta() const { return realDelta_; }
    float physicsStep() const { return physicsStep_; }
    double sinceSceneStart() const { return gameClock_ - sceneStartClock_; }
    double gameClock() const { return gameClock_; }
    double realClock() const { return realClock_; }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    int targetFrameRate = -1;
    /// Seconds spent in whole frames and in physics steps (simulation and its call-ins) on the
    /// monotonic clock, counted only while `profile` is set; for benchmarks. Not the thread's CPU
    /// clock: reading that is a system call, on some machines dearer than a headless frame.
    bool profile = false;
    double frameSeconds = 0, physicsSeconds = 0;
    long long profiledFrames = 0, physicsSteps = 0;

    /// When set, App::platform() reports it (tests of the Android-only paths on a desktop).
    std::string platformOverride;

    // Object lifecycle, called by GameObject and Component.
    void activationChanged(GameObject& object, bool nowActive);
    void componentEnabledChanged(Component& component);
    void componentAttached(Component& component);
    void makePersistent(GameObject& root);
    /// Wakes a freshly built subtree: creation and enabling call-ins for its active objects.
    void wake(GameObject& root);

    /// Runs a call-in, turning any failure into an error line that names the component.
    template <class F> void guarded(Component& c, const char* callIn, F&& f);
    void reportFailure(Component& c, const char* callIn, const char* what);

    /// What the scene does when the app goes to the background (App::onBackground).
    std::function<void()> backgroundHandler;

    /// Buttons pressed by a pointer that has not been lifted yet (pointer id, button).
    std::vector<std::pair<int, Component*>> heldButtons;

    /// Physics-step call-ins, the simulation step and contact call-ins for one step.
    std::function<void(float)> physicsStepper;
    /// Called when a scene's objects are about to be destroyed.
    std::function<void()> beforeSceneUnload;

private:
    static inline Runtime* current_ = nullptr;
    void runPhysicsSteps();
    void runStarts();
    void runUpdates(bool late);
    void refreshStartedLists();
    void performPendingLoad();
    void unloadScene();
    void forEachComponentInSubtree(GameObject& root, const std::function<void(Component&)>& f);

    RuntimeOptions options_;
    RuntimeHooks hooks_;
    InputState input_;
    Scheduler scheduler_;
    AnswerGate answers_;
    InputRecorder sessionTake_{[this] { return frameNumber(); }};
    InputRecorder sceneTake_{[this] { return frameNumber(); }};
    std::unique_ptr<class ScriptRunner> watchRunner_;
    long long watchOwed_ = 0;
    std::string watchAfter_;
    void stepWatch();
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<GameObject>> persistent_;
    std::vector<std::pair<int, std::string>> build_;  // index, file
    std::vector<std::pair<std::string, int>> names_;  // scene name, index
    std::vector<std::string> loadErrors_;

    std::vector<Component*> updates_, lateUpdates_, physicsSteps_, starts_;
    /// The started components of the three call-in lists, in the same order (duplicates kept):
    /// the frame walks these instead of every dormant behaviour of the scene (the gameplay scene
    /// holds every level's objects, one level's awake). Refiltered when a start or an unload
    /// changes them; only runStarts starts a component.
    std::vector<Component*> startedUpdates_, startedLateUpdates_, startedPhysicsSteps_;
    bool startedListsStale_ = false;

    int pendingIndex_ = -1;
    std::string pendingName_;
    bool pendingLoad_ = false;
    bool quitRequested_ = false;

    std::atomic<long long> frame_{0};  ///< read by the log from the analytics completion thread
    float timeScale_ = 1.0f;
    float gameDelta_ = 0, realDelta_ = 0;
    float physicsStep_ = 1.0f / 60.0f;
    double physicsDebt_ = 0;
    bool inPhysicsStep_ = false;
    double gameClock_ = 0, realClock_ = 0, sceneStartClock_ = 0;
};

template <class F> void Runtime::guarded(Component& c, const char* callIn, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        reportFailure(c, callIn, e.what());
    } catch (...) {
        reportFailure(c, callIn, "unknown failure");
    }
}

}  // namespace straddle
