#pragma once
// One game session as both entry points run it: the runtime, the saved settings, the services and
// the script runner, wired the same way, and the stepping that counts the frames a script is owed
// and the frames --frames leaves. The entry points keep only what differs: the desktop's clock,
// pacing and recorder, the browser's animation frame and its store sync.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data_dir_lock.h"
#include "engine/runtime.h"
#include "engine/script.h"
#include "engine/settings_store.h"
#include "services/services.h"

namespace straddle {

class Window;

class Session {
public:
    explicit Session(const RuntimeOptions& options);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    /// Opens the saved settings of `dataDir`. With `lock`, only the game holding the folder's lock
    /// saves; another plays on without saving (said in the log).
    void openSettings(const std::string& dataDir, bool lock);
    /// Buttons under the pointer, the services, and (with a window) drawing, screenshots and
    /// addresses opened. The window must outlive the session.
    void connect(const ServiceOptions& services, Window* window);
    /// The script to run (none: free play) and the frame budget (-1: unlimited).
    void runScript(std::vector<ScriptCommand> commands, bool scripted, long long frames);

    enum class Step { Go, Wait, Done };
    /// Before each frame: Go, Done when the game, the script or the frame budget has ended, or
    /// (with `waitForAnswers`) Wait while the next frame is due to hear a service's answer.
    Step next(bool waitForAnswers = false);
    /// One frame of `dt` seconds, counted against the script and the budget.
    void frame(double dt);

    Runtime& runtime() { return rt_; }
    SettingsStore& settings() { return *settings_; }
    /// 1 when a script command failed, else 0.
    int exitCode() const;

private:
    Runtime rt_;
    std::optional<DataDirLock> lock_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<ScriptRunner> runner_;
    bool scripted_ = false;
    long long owed_ = 0;  // frames the script asked for
    long long framesLeft_ = -1;
};

}  // namespace straddle
