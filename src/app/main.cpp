// straddle: command line, then a window or a headless run of the same game.
//
//   app -> engine (runtime, loader, script, window) -> platform <- game (state ... ads)
//   The game's behaviours register themselves; main only picks how frames are driven.

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene_loader.h"
#include "engine/script.h"
#include "services/services.h"
#include "engine/settings_store.h"
#include "engine/ui_layout.h"
#include "engine/window.h"
#include "platform/engine.h"

using namespace straddle;
namespace fs = std::filesystem;

namespace {

const char* kUsage =
    "usage: straddle [--headless] [--scene NAME|INDEX] [--script FILE|-] [--frames N] [--data-dir DIR]\n"
    "                [--log FILE] [--remote-config URL|PATH] [--ads FILE] [--screenshot FILE]\n"
    "                [--assets DIR] [--size WxH] [--check-scenes] [--stats] [--help] [--version]\n";

struct Options {
    bool headless = false, checkScenes = false, stats = false;
    std::string scene, script, dataDir, logFile, remoteConfig, ads, screenshot, assets;
    long long frames = -1;
    int width = 1280, height = 720;
};

int usageError(const std::string& message) {
    std::fprintf(stderr, "straddle: %s\n%s", message.c_str(), kUsage);
    return 2;
}

std::optional<int> parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (a == "--help") { std::printf("%s", kUsage); return 0; }
        if (a == "--version") { std::printf("straddle %s\n", STRADDLE_VERSION); return 0; }
        if (a == "--headless") o.headless = true;
        else if (a == "--check-scenes") o.checkScenes = true;
        else if (a == "--stats") o.stats = true;
        else if (a == "--frames") {
            std::string v;
            char* end = nullptr;
            if (!value(v)) return usageError("--frames needs a number");
            o.frames = std::strtoll(v.c_str(), &end, 10);
            if (*end || o.frames < 0) return usageError("--frames needs a whole number, found " + v);
        } else if (a == "--size") {
            std::string v;
            if (!value(v)) return usageError("--size needs WxH");
            int w = 0, h = 0;
            char tail = 0;
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192)
                return usageError("--size needs WxH between 64 and 8192 pixels, found " + v);
            o.width = w;
            o.height = h;
        } else {
            std::string* target = a == "--scene" ? &o.scene : a == "--script" ? &o.script
                                : a == "--data-dir" ? &o.dataDir : a == "--log" ? &o.logFile
                                : a == "--remote-config" ? &o.remoteConfig : a == "--ads" ? &o.ads
                                : a == "--screenshot" ? &o.screenshot : a == "--assets" ? &o.assets : nullptr;
            if (!target) return usageError("unknown option " + a);
            if (!value(*target)) return usageError(a + " needs a value");
        }
    }
    return std::nullopt;
}

std::string findAssets(const std::string& given, const char* argv0) {
    if (!given.empty()) return given;
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    for (fs::path dir : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"})
        if (fs::is_directory(dir / "scenes", ec)) return dir.string();
    return STRADDLE_SOURCE_ASSETS;
}

std::string defaultDataDir() {
    char* pref = SDL_GetPrefPath("straddle", "straddle");
    std::string dir = pref ? pref : "";
    SDL_free(pref);
    return dir;
}

bool readScript(const std::string& path, std::string& text) {
    if (path == "-") {
        std::stringstream s;
        s << std::cin.rdbuf();
        text = s.str();
        return true;
    }
    std::ifstream in(path);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

int checkScenes(const std::string& assets) {
    Runtime probe({assets, "", true});
    std::vector<std::string> errors = probe.scanBuild();
    SceneLoader loader(assets);
    for (auto& e : loader.checkAll()) errors.push_back(e);
    for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!errors.empty()) {
        std::fprintf(stderr, "straddle: %zu scene error(s)\n", errors.size());
        return 2;
    }
    std::printf("scenes ok\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (auto code = parseArgs(argc, argv, o)) return *code;
    std::string assets = findAssets(o.assets, argv[0]);
    if (o.checkScenes) return checkScenes(assets);

    // A broken scene stops the game before it starts, with the same report as --check-scenes.
    {
        Runtime probe({assets, "", true});
        std::vector<std::string> errors = probe.scanBuild();
        for (auto& e : SceneLoader(assets).checkAll()) errors.push_back(e);
        if (!errors.empty()) {
            for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            std::fprintf(stderr, "straddle: the scenes have errors; not starting\n");
            return 2;
        }
    }
#if defined(__GLIBC__)
    // The check built every scene once; hand that memory back before the game begins.
    malloc_trim(0);
#endif

    std::string scriptText;
    ParsedScript script;
    if (!o.script.empty()) {
        if (!readScript(o.script, scriptText)) return usageError("cannot read script " + o.script);
        script = parseScript(scriptText);
        if (!script.errors.empty()) {
            for (auto& e : script.errors) std::fprintf(stderr, "%s\n", e.c_str());
            return 2;
        }
    }
    if (!o.logFile.empty() && !LogSink::get().openFile(o.logFile)) return usageError("cannot open log file " + o.logFile);

    std::string dataDir = o.dataDir.empty() ? defaultDataDir() : o.dataDir;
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
    Runtime rt(ro);
    rt.input().setScreenSize(o.width, o.height);
    SettingsStore settings(dataDir);
    rt.scanBuild();
    rt.hooks().pointerInput = dispatchPointerToButtons;
    Services services(rt, {o.remoteConfig, o.ads, dataDir});
    if (window) {
        rt.hooks().render = [&] { window->render(rt); };
        rt.hooks().screenshot = [&](const std::string& p) { return window->screenshot(p); };
        rt.hooks().openUrl = [&](std::string_view a) { window->openUrl(a); };
    }

    bool started = o.scene.empty() ? rt.loadSceneNow(0)
                   : std::all_of(o.scene.begin(), o.scene.end(), ::isdigit) ? o.scene.size() <= 9 && rt.loadSceneNow(std::stoi(o.scene))
                                                                            : rt.loadSceneNow(o.scene);
    if (!started) return usageError("cannot start scene " + (o.scene.empty() ? std::string("0") : o.scene));

    ScriptRunner runner(rt, script.commands);
    bool scripted = !o.script.empty();
    long long framesLeft = o.frames;
    long long owed = 0;  // frames the script asked for
    auto last = std::chrono::steady_clock::now();
    while (!rt.quitRequested()) {
        if (scripted && owed == 0) {
            owed = runner.next();
            if (owed < 0 || rt.quitRequested()) break;
        }
        if (framesLeft == 0) break;
        if (window && !window->pumpEvents(rt)) break;
        // A script runs at exactly 1/60 s per frame even in a window, so that it means the same
        // thing wherever it runs; only free play follows the clock.
        double dt = 1.0 / 60.0;
        if (!o.headless && !scripted) {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        rt.frame(dt);
        if (owed > 0) --owed;
        if (framesLeft > 0) --framesLeft;
        if (window && rt.targetFrameRate > 0) {
            auto budget = std::chrono::duration<double>(1.0 / rt.targetFrameRate);
            auto spent = std::chrono::steady_clock::now() - last;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    if (!o.screenshot.empty()) {
        if (!window) Log::error("--screenshot needs a window; none was written");
        else if (!window->screenshot(o.screenshot)) Log::error("cannot write screenshot " + o.screenshot);
    }
    if (o.stats && window) std::printf("%s\n", window->stats().c_str());
    return runner.failures() > 0 ? 1 : 0;
}
