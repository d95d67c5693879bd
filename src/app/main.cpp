// straddle: command line, then a window or a headless run of the same game.
//
//   app -> engine (runtime, loader, script, window) -> platform <- game (state ... ads)
//   The game's behaviours register themselves; main only picks how frames are driven.

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/arguments.h"
#include "app/session.h"
#include "engine/bounded_read.h"
#include "engine/atomic_file.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene_loader.h"
#include "engine/script.h"
#include "engine/window.h"
#include "platform/engine.h"

using namespace straddle;
namespace fs = std::filesystem;

namespace {

std::string findAssets(const std::string& given, const char* argv0) {
    if (!given.empty()) return given;
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    for (fs::path dir : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"})
        if (fs::is_directory(dir / "scenes", ec)) return dir.string();
    return STRADDLE_SOURCE_ASSETS;
}

/// The per-user data folder, or "" with the reason when there is none to use.
std::string defaultDataDir(std::string& why) {
    char* pref = SDL_GetPrefPath("straddle", "straddle");
    std::string dir = pref ? pref : "";
    if (!pref) why = SDL_GetError();
    SDL_free(pref);
    return dir;
}

/// The whole script, or false with the reason: a folder, a missing file, a closed standard
/// input and one past the size cap are refused, so that a run pointed at the wrong place never
/// passes by running nothing, nor runs out of memory reading a device.
bool readScript(const std::string& path, std::string& text, std::string& why) {
    if (path != "-") {
        if (readFileBounded(path, kMaxScriptBytes, text, why)) return true;
        why = path + ": " + why;
        return false;
    }
    if (::fcntl(STDIN_FILENO, F_GETFD) == -1) { why = "-: standard input is closed"; return false; }
    if (readBounded(stdin, kMaxScriptBytes, text, why)) return true;
    why = "standard input: " + why;
    return false;
}

int checkScenes(const std::string& assets) {
    Runtime probe({assets, "", true});
    std::vector<std::string> errors = probe.scanBuild();
    SceneLoader loader(assets);
    // The build table and the full check find a broken header alike; it is said once.
    for (auto& e : loader.checkAll())
        if (std::find(errors.begin(), errors.end(), e) == errors.end()) errors.push_back(e);
    for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!errors.empty()) {
        std::fprintf(stderr, "straddle: %zu scene error(s)\n", errors.size());
        return 2;
    }
    std::printf("scenes ok\n");
    return 0;
}

/// Loads the scene the game starts in; 0 when it runs, else the exit code after the reasons.
int startScene(Runtime& rt, const std::string& wanted, const std::vector<std::string>& tableErrors) {
    std::string shown = wanted.empty() ? "0" : wanted;
    int index = wanted.empty() ? 0 : -1;
    if (auto number = sceneNumber(wanted)) index = *number;
    else if (!wanted.empty()) index = rt.buildIndexOf(wanted);
    if (index < 0 || rt.sceneFile(index).empty()) {
        if (tableErrors.empty()) return usageError("cannot start scene " + shown + ": no such scene in the build");
        // A scene file whose name or index cannot be read is missing from the build: say why.
        for (auto& e : tableErrors) std::fprintf(stderr, "%s\n", e.c_str());
        std::fprintf(stderr, "straddle: cannot start scene %s: not in the build (see the errors above); not starting\n",
                     shown.c_str());
        return 2;
    }
    if (rt.loadSceneNow(index)) return 0;
    for (auto& e : rt.lastLoadErrors()) std::fprintf(stderr, "%s\n", e.c_str());
    std::fprintf(stderr, "straddle: cannot start scene %s: %s has errors; not starting\n", shown.c_str(),
                 rt.sceneFile(index).c_str());
    return 2;
}

/// What a take's script says about itself and how to play it again.
std::string takeHead(const Arguments& o, Runtime& rt) {
    std::string scene = o.scene.empty() ? "" : " --scene " + o.scene;
    return "# straddle " STRADDLE_VERSION ": a recorded session, played again by\n"
           "#   straddle --headless --size " + std::to_string(o.width) + "x" + std::to_string(o.height) + scene +
           " --data-dir DIR --script THIS_FILE\n"
           "# with DIR as the data dir was when it began (a fresh one if it was fresh).\n" +
           rt.input().screenLine() + "\n";
}

void writeTake(const std::string& path, const std::string& script) {
    std::string why;
    if (writeFileAtomically(path, script, why)) std::fprintf(stderr, "straddle: recorded the session to %s\n", path.c_str());
    else std::fprintf(stderr, "straddle: cannot write the recording: %s\n", why.c_str());
}

/// The record key: the first press starts a take from the running scene's load (the scene's
/// own take holds it so far), the second writes it to DIR/recordings/take-<frame>.txt.
void toggleTake(Runtime& rt, const std::string& dataDir) {
    InputRecorder& take = rt.sessionTake();
    if (!take.recording()) {
        take.startFrom(rt.sceneTake());
        rt.answers().setFixedTiming(true);
        std::fprintf(stderr, "straddle: recording from this scene's start (F9 again to stop)\n");
        return;
    }
    writeTake((fs::path(dataDir) / "recordings" / ("take-" + std::to_string(rt.frameNumber()) + ".txt")).string(),
              take.stop());
    rt.answers().setFixedTiming(rt.options().headless || rt.options().scripted);
}

}  // namespace

int main(int argc, char** argv) {
    Arguments o;
    if (auto code = parseArguments(argc, argv, o)) return *code;
    std::string assets = findAssets(o.assets, argv[0]);
    if (o.checkScenes) return checkScenes(assets);

    std::string scriptText;
    ParsedScript script;
    if (!o.script.empty()) {
        std::string why;
        if (!readScript(o.script, scriptText, why)) return usageError("cannot read script " + why);
        script = parseScript(scriptText);
        if (!script.errors.empty()) {
            for (auto& e : script.errors) std::fprintf(stderr, "%s\n", e.c_str());
            return 2;
        }
    }
    if (!o.logFile.empty() && !LogSink::get().openFile(o.logFile)) return usageError("cannot open log file " + o.logFile);

    std::string noDataDir;
    std::string dataDir = o.dataDir.empty() ? defaultDataDir(noDataDir) : o.dataDir;
    std::unique_ptr<Window> window;
    if (!o.headless) {
        std::string why;
        window = Window::open({o.width, o.height, false, "straddle", assets}, why);
        if (!window) {
            std::fprintf(stderr, "straddle: no window (%s); running headless%s\n", why.c_str(),
                         o.frames < 0 && o.script.empty() ? " until the game quits (Ctrl-C ends it)" : "");
            o.headless = true;
        }
    }

    RuntimeOptions ro{assets, dataDir, o.headless};
    // A recorded session answers as a scripted one does, on fixed frames, so that it replays.
    ro.scripted = !o.script.empty() || !o.record.empty();
    ro.debugKeys = o.debugKeys;
    Session session(ro);
    Runtime& rt = session.runtime();
    rt.input().setScreenSize(o.width, o.height);
    if (dataDir.empty())
        Log::error("settings: no per-user data folder (" + noDataDir + "); progress is kept in memory only");
    session.openSettings(dataDir, true);
    // Only the build table is read here; each scene is checked whole when it is loaded, and a
    // scene whose header is broken is missing from the table (said once, here).
    std::vector<std::string> tableErrors = rt.scanBuild();
    for (auto& e : tableErrors) Log::error(e);
    session.connect({o.remoteConfig, o.ads, dataDir}, window.get());
    if (window) rt.hooks().recordKey = [&] { toggleTake(rt, dataDir); };
    if (!o.record.empty()) rt.sessionTake().start(takeHead(o, rt));

    if (int code = startScene(rt, o.scene, tableErrors)) return code;

    bool scripted = !o.script.empty();
    session.runScript(script.commands, scripted, o.frames);
    auto last = std::chrono::steady_clock::now();
    while (session.next() == Session::Step::Go) {
        if (window && !window->pumpEvents(rt)) break;
        // A script runs at exactly 1/60 s per frame even in a window, so that it means the same
        // thing wherever it runs; so does a recorded session and a scene that asks for 60 frames
        // a second (the driving scene: its runs are kept to be watched again). Only free play
        // elsewhere follows the clock.
        bool fixedStep = scripted || rt.sessionTake().recording() || rt.watching() || rt.targetFrameRate == 60;
        double dt = 1.0 / 60.0;
        if (!o.headless && !fixedStep) {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        session.frame(dt);
        if (window && !scripted) window->pace(fixedStep ? 60 : rt.targetFrameRate);
        // Free play that follows fixed steps measures its first frame from the last of them.
        if (fixedStep) last = std::chrono::steady_clock::now();
    }
    if (!o.record.empty()) writeTake(o.record, rt.sessionTake().stop());
    if (!o.screenshot.empty()) {
        if (!window) Log::error("--screenshot needs a window; none was written");
        else if (!window->screenshot(o.screenshot)) Log::error("cannot write screenshot " + o.screenshot);
    }
    if (o.stats && window) std::printf("%s\n", window->stats().c_str());
    // A log file asked for and left incomplete is bad data: said on stderr when it happened.
    if (!o.logFile.empty() && !LogSink::get().closeFile()) return 2;
    return session.exitCode();
}
