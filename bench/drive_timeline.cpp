/*
 * Steps a parsed drive script through a real Runtime at 60 frames a second, samples two static
 * control values after each frame, and saves or reloads the samples as text. The recorder checks
 * the script and makes its folder before it builds the game, then lets the ScriptRunner say how
 * many frames to step at a time. The writer and reader share only the text format. Failures return
 * false with the reason in why.
 */
#include "drive_timeline.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "car/Controlshorizontal.h"
#include "car/Controlsvertical.h"
#include "engine/runtime.h"
#include "engine/script.h"
#include "engine/settings_store.h"
#include "engine/ui_layout.h"
#include "services/services.h"

namespace straddle {
namespace {

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

bool controlsShown(Runtime& rt) {
    if (!rt.scene()) return false;
    for (auto& o : rt.scene()->objects())
        if (o->name() == "GameControls") return o->activeInHierarchy();
    return false;
}

/// A data folder of its own, as each scenario test gets one: nothing saved by an earlier run
/// (unlocked levels, settings) changes the drive.
std::string freshDataDir() {
    // mkdtemp overwrites the six X's in place, so it needs this writable string; an empty result
    // tells recordDrive that it failed.
    std::string pattern = (std::filesystem::temp_directory_path() / "straddle-drive-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

// Pass why in empty: the final result is why.empty(), so old text would turn a good drive into a
// failure.
bool recordDrive(const std::string& assets, const std::string& scriptPath, std::vector<DriveFrame>& frames,
                 std::string& why) {
    std::string text;
    if (!readFile(scriptPath, text)) return why = "cannot read " + scriptPath, false;
    ParsedScript script = parseScript(text);
    if (!script.errors.empty()) return why = scriptPath + ": " + script.errors.front(), false;
    std::string dataDir = freshDataDir();
    if (dataDir.empty()) return why = "cannot make a data folder", false;
    {
        RuntimeOptions options{assets, dataDir, true};
        options.scripted = true;
        Runtime rt(options);
        SettingsStore settings(dataDir);
        rt.scanBuild();
        rt.hooks().pointerInput = dispatchPointerToButtons;
        Services services(rt, {"", "", dataDir});
        if (!rt.loadSceneNow(0)) return why = "cannot load the start-up scene", false;
        ScriptRunner runner(rt, script.commands);
        frames.clear();
        // A negative count ends the script; zero steps nothing and asks the runner again.
        for (long long owed = runner.next(); owed >= 0 && !rt.quitRequested(); owed = runner.next())
            for (; owed > 0 && !rt.quitRequested(); --owed) {
                rt.frame(1.0 / 60.0);
                // Once one frame is stored the controls are no longer checked, so hiding them
                // later leaves no gap: first shown after frame 90 of 300, they give 211 entries.
                if (!frames.empty() || controlsShown(rt))
                    frames.push_back({Controlsvertical::SteeringEular, Controlshorizontal::SteeringEular});
            }
        if (runner.failures()) why = scriptPath + ": the drive failed (" + std::to_string(runner.failures()) + " expectations)";
        else if (frames.empty()) why = scriptPath + ": the game controls never showed";
    }
    // The block above has closed, so the runtime, settings and services are destroyed before their
    // folder goes.
    std::filesystem::remove_all(dataDir);
    return why.empty();
}

bool writeTimeline(const std::string& path, const std::vector<DriveFrame>& frames, std::string& why) {
    std::ofstream out(path);
    // Nine digits: a float read back is the same float.
    char line[64];
    for (const DriveFrame& f : frames) {
        std::snprintf(line, sizeof line, "%.9g %.9g\n", f.pedal, f.steer);
        out << line;
    }
    if (!out) return why = "cannot write " + path, false;
    return true;
}

bool readTimeline(const std::string& path, std::vector<DriveFrame>& frames, std::string& why) {
    std::ifstream in(path);
    if (!in) return why = "cannot read " + path, false;
    frames.clear();
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        DriveFrame f;
        std::string rest;
        // A third field is an error but trailing blanks are not: "1 0.1 " passes, "1 0.1 x" and an
        // empty line fail.
        if (!(fields >> f.pedal >> f.steer) || (fields >> rest))
            return why = path + ":" + std::to_string(number) + ": wanted two numbers (pedal steer), got \"" + line + "\"", false;
        frames.push_back(f);
    }
    if (frames.empty()) return why = path + ": no frames", false;
    return true;
}

}  // namespace straddle
