// straddle in a browser: the same runtime, scenes and behaviours as the desktop, driven by the
// browser's animation frame instead of a loop of our own.
//
// The page (web/page) turns its address into the command line once web/page/address.js has
// vetted it: ?script=PATH and ?ads=PATH (files of the site, fetched into the page's file
// system), ?headless=1, ?scene=NAME|INDEX, ?frames=N; --remote-config comes from the site's
// own setting in index.html, never from the address. Saved settings live in /data, which the
// page mounts on IndexedDB before main runs; each change is written back to IndexedDB at the
// end of the frame that made it.

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/arguments.h"
#include "app/session.h"
#include "engine/data_fingerprint.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/script.h"
#include "engine/window.h"
#include "platform/engine.h"
#include "platform/ui.h"

using namespace straddle;
namespace fs = std::filesystem;

namespace {

constexpr const char* kAssets = "/assets";
constexpr const char* kDataDir = "/data";
/// A run that does not draw advances as many frames as fit in this much of each animation frame.
constexpr double kHeadlessSliceMs = 24.0;

/// The desktop's options, read by the same parser; the page gives only --headless, --scene,
/// --script, --remote-config, --ads and --frames.
using Options = Arguments;

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

RuntimeOptions runtimeOptions(const Options& o, bool headless) {
    RuntimeOptions ro{kAssets, kDataDir, headless};
    ro.scripted = !o.script.empty();  // services answer on fixed frames, as on the desktop
    return ro;
}

class WebGame {
public:
    WebGame(Options o, ParsedScript script, std::unique_ptr<Window> window)
        : options_(std::move(o)), window_(std::move(window)), session_(runtimeOptions(options_, !window_)),
          rt_(session_.runtime()) {
        session_.openSettings(kDataDir, false);
        rt_.scanBuild();
        session_.connect({options_.remoteConfig, options_.ads, kDataDir}, window_.get());
        session_.runScript(std::move(script.commands), !options_.script.empty(), options_.frames);
        fixedFrames_ = !options_.script.empty() || !window_;
        synced_ = dataFingerprint(kDataDir);
        // The log line says why; the page tells the player, once (web/page/notice.js).
        if (session_.settings().startedAfresh()) EM_ASM({ if (Module.onSavedProgressReset) Module.onSavedProgressReset(); });
    }

    bool start() {
        const std::string& s = options_.scene;
        if (s.empty()) return rt_.loadSceneNow(0);
        if (auto number = sceneNumber(s)) return *number >= 0 && rt_.loadSceneNow(*number);
        return rt_.loadSceneNow(s);
    }

    /// One animation frame: one game frame when drawing, as many as fit when not.
    void animationFrame() {
        if (finished_) return;
        double begin = emscripten_get_now();
        Session::Step last;
        do last = step();
        while (last == Session::Step::Go && !window_ && emscripten_get_now() - begin < kHeadlessSliceMs);
        // Counted before the end is announced: whoever waits for "straddle exit" reads the totals.
        report(begin);
        if (last == Session::Step::Done) finish();
        else syncIfChanged();
    }

    /// The page is going away (or into the back-forward cache): what a window losing focus does,
    /// and the saved settings written back now.
    void pageHidden() {
        if (window_) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_HIDDEN;
            if (SDL_Window* w = SDL_GL_GetCurrentWindow()) e.window.windowID = SDL_GetWindowID(w);
            SDL_PushEvent(&e);
        }
        syncIfChanged(true);
    }

private:
    /// One game frame, if one is due. A scripted frame that is due to hear a service's answer
    /// waits for it: the browser's loop must not block.
    Session::Step step() {
        Session::Step due = session_.next(true);
        if (due != Session::Step::Go) return due;
        if (window_ && !window_->pumpEvents(rt_)) return Session::Step::Done;
        double now = emscripten_get_now();
        double dt = fixedFrames_ || last_ < 0 ? 1.0 / 60.0 : (now - last_) / 1000.0;
        last_ = now;
        session_.frame(dt);
        if (window_ && !firstFrameShown_) {
            firstFrameShown_ = true;  // for the page's start-up measurement (ms since navigation)
            EM_ASM({ if (window.straddle) window.straddle.firstFrameMs = performance.now(); });
        }
        return Session::Step::Go;
    }

    /// The page's count of frames run and of the time spent running them, for tools that wait
    /// on game time and for the benchmarks.
    void report(double begin) {
        EM_ASM({ if (window.straddle) { window.straddle.frames = $0; window.straddle.busyMs += $1; } },
               static_cast<double>(rt_.frameNumber()), emscripten_get_now() - begin);
    }

    void syncIfChanged(bool force = false) {
        std::string print = dataFingerprint(kDataDir);
        if (print == synced_ && !force) return;
        synced_ = std::move(print);
        EM_ASM({ if (Module.syncStore) Module.syncStore(); });
    }

    void finish() {
        finished_ = true;
        emscripten_cancel_main_loop();
        syncIfChanged(true);
        int code = session_.exitCode();
        // As the desktop's --stats prints it (frame times, draw calls, the renderer's tier).
        if (window_) std::printf("%s\n", window_->stats().c_str());
        std::fflush(stdout);
        std::printf("straddle exit %d\n", code);
        std::fflush(stdout);
        // A tab cannot close itself: the page shows that the game has ended and offers a restart.
        EM_ASM({ if (Module.onGameExit) Module.onGameExit($0); }, code);
    }

    Options options_;
    std::unique_ptr<Window> window_;
    Session session_;
    Runtime& rt_;
    bool fixedFrames_ = false, finished_ = false, firstFrameShown_ = false;
    double last_ = -1;
    std::string synced_;
};

WebGame* gGame = nullptr;

void animationFrame() { gGame->animationFrame(); }

int fail(int code, const std::string& message) {
    std::fprintf(stderr, "straddle: %s\n", message.c_str());
    std::printf("straddle exit %d\n", code);
    std::fflush(stdout);
    EM_ASM({ if (Module.onGameExit) Module.onGameExit($0); }, code);
    return code;
}

}  // namespace

extern "C" {
/// The page calls this on pagehide.
EMSCRIPTEN_KEEPALIVE void straddle_page_hidden() {
    if (gGame) gGame->pageHidden();
}

/// Where an active object is, for tools and tests that act as a player would: its screen
/// rectangle in canvas pixels (origin top left; empty for a non-UI object), whether it is a
/// pressed button, and its world position and heading (degrees about the vertical, 0 along +z). "null" when no active object has that
/// name or path.
EMSCRIPTEN_KEEPALIVE const char* straddle_object(const char* name) {
    static std::string out;
    std::string n = name ? name : "";
    GameObject* o = n.find('/') != std::string::npos ? Find::byPath(n) : Find::byName(n);
    if (!o) return "null";
    Rect r = UI::screenRect(*o);
    Button* b = o->getComponent<Button>();
    Vec3 p = o->transform().position();
    Vec3 forward = o->transform().rotation() * Vec3{0, 0, 1};
    double heading = std::atan2(forward.x, forward.z) * 180.0 / 3.14159265358979;
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "{\"x\":%.1f,\"y\":%.1f,\"width\":%.1f,\"height\":%.1f,\"button\":%s,\"pressed\":%s,"
                  "\"interactable\":%s,\"position\":[%.3f,%.3f,%.3f],\"yaw\":%.2f}",
                  r.x, r.y, r.width, r.height, b ? "true" : "false", b && b->pressed() ? "true" : "false",
                  b && b->interactable ? "true" : "false", p.x, p.y, p.z, heading);
    out = buf;
    return out.c_str();
}
}

int main(int argc, char** argv) {
    Options options;
    if (auto code = parseArguments(argc, argv, options)) return fail(*code, "bad page address");
    ParsedScript script;
    if (!options.script.empty()) {
        std::string text;
        if (!readFile(options.script, text)) return fail(2, "cannot read script " + options.script);
        script = parseScript(text);
        if (!script.errors.empty()) {
            for (auto& e : script.errors) std::fprintf(stderr, "%s\n", e.c_str());
            return fail(2, "the script has errors");
        }
    }
    std::error_code ec;
    fs::create_directories(kDataDir, ec);

    std::unique_ptr<Window> window;
    if (!options.headless) {
        std::string why;
        window = Window::open({1280, 720, false, "straddle", kAssets}, why);
        if (!window) return fail(2, "no WebGL 2 (" + why + ")");
    }
    static WebGame game(std::move(options), std::move(script), std::move(window));
    gGame = &game;
    if (!game.start()) return fail(2, "cannot start the first scene");
    // Frames follow the browser's animation frame; main returns and the page keeps running.
    emscripten_set_main_loop(animationFrame, 0, false);
    return 0;
}
