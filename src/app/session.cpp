/*
 * Wires a runtime to its settings, services and script, then steps it. Setup comes first, with
 * runScript before any scripted stepping because next() uses the runner it creates. After that the
 * caller alternates next(), which decides whether a frame may run, with frame(), which runs it and
 * counts it off.
 */
#include "app/session.h"

#include "engine/ui_layout.h"
#include "engine/window.h"
#include "platform/engine.h"

namespace straddle {

Session::Session(const RuntimeOptions& options) : rt_(options) {}

void Session::openSettings(const std::string& dataDir, bool lock) {
    auto access = SettingsStore::Access::ReadWrite;
    if (lock) {
        lock_.emplace(dataDir);
        if (lock_->takenByAnother()) {
            Log::error("settings: another game is running on " + dataDir + "; this one plays without saving progress");
            access = SettingsStore::Access::ReadOnly;
        }
    }
    settings_ = std::make_unique<SettingsStore>(dataDir, access);
}

void Session::connect(const ServiceOptions& services, Window* window) {
    rt_.hooks().pointerInput = dispatchPointerToButtons;
    services_ = std::make_unique<Services>(rt_, services);
    if (!window) return;
    rt_.hooks().render = [this, window] { window->render(rt_); };
    rt_.hooks().screenshot = [window](const std::string& p) { return window->screenshot(p); };
    rt_.hooks().openUrl = [window](std::string_view a) { window->openUrl(a); };
}

void Session::runScript(std::vector<ScriptCommand> commands, bool scripted, long long frames) {
    runner_ = std::make_unique<ScriptRunner>(rt_, std::move(commands));
    scripted_ = scripted;
    framesLeft_ = frames;
}

Session::Step Session::next(bool waitForAnswers) {
    if (rt_.quitRequested()) return Step::Done;
    if (scripted_ && owed_ == 0) {
        // Asked only once the previous frames are used up; a negative answer ends the session.
        owed_ = runner_->next();
        if (owed_ < 0 || rt_.quitRequested()) return Step::Done;
    }
    if (framesLeft_ == 0) return Step::Done;
    // Returning Wait leaves both counters alone, so the caller can ask again without advancing the
    // script.
    if (waitForAnswers && rt_.answers().holds(rt_.frameNumber() + 1)) return Step::Wait;
    return Step::Go;
}

void Session::frame(double dt) {
    rt_.frame(dt);
    if (owed_ > 0) --owed_;
    // Only positive budgets count down, so -1 never reaches the 0 that ends the session.
    if (framesLeft_ > 0) --framesLeft_;
}

int Session::exitCode() const { return runner_ && runner_->failures() > 0 ? 1 : 0; }

}  // namespace straddle
