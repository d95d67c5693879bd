// The gameplay scene at each level for a whole mission's worth of frames (130 s at 60 fps),
// headless: frames per CPU second (of the whole run), frame cost over physics-step cost (timed
// inside the frames), load time, peak memory.
//
//   build/bench/bench_gameplay [--frames N] [--levels 0,1,...] [--assets DIR]

#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/settings_store.h"
#include "engine/ui_layout.h"
#include "platform/settings.h"

using namespace straddle;

namespace {

// Plays GamePlay_A22 once for each requested level and prints a row of figures for each. Every
// level gets its own Runtime and SettingsStore, and the level number goes into Settings before the
// scene loads. One frame runs, the mission is started, and only then do profiling and the CPU
// clock begin. A level that cannot be loaded is counted and skipped, and that count decides the
// exit code.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Linux gives ru_maxrss in kilobytes. It is the high-water mark of the whole process, so the
// figure printed at the end covers all the levels together.
long peakResidentKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Only the first active object that carries the component is used, and the result of its
// StartMission is returned as it is. False also stands for no scene or no such object.
bool startMission() {
    Scene* scene = Runtime::current()->scene();
    if (!scene) return false;
    for (auto& o : scene->objects()) {
        Component* c = o->getComponent("missionstart_A22");
        if (!c || !o->activeInHierarchy()) continue;
        std::string why;
        return runOperation(*o, "missionstart_A22", "StartMission", OpArg{}, why);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    long long frames = 7800;
    std::vector<int> levels;
    std::string assets = STRADDLE_SOURCE_ASSETS;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoll(argv[++i]);
        else if (!std::strcmp(argv[i], "--assets") && i + 1 < argc) assets = argv[++i];
        else if (!std::strcmp(argv[i], "--levels") && i + 1 < argc) {
            std::stringstream list(argv[++i]);
            // "0,3,7" is split at the commas and gives three runs, in that order.
            for (std::string item; std::getline(list, item, ',');) levels.push_back(std::stoi(item));
        }
    }
    if (levels.empty())
        for (int l = 0; l < 14; ++l) levels.push_back(l);
    LogSink::get().setEcho(false);

    std::printf("level  load_ms  frames_per_cpu_s  frame/physics  errors\n");
    int failures = 0;
    for (int level : levels) {
        Runtime rt({assets, "", true});
        SettingsStore settings("");
        rt.scanBuild();
        Settings::setInt("level_number", level);
        // Clearing the log here makes the errors column count this level alone, its loading
        // included.
        LogSink::get().forget();
        auto t0 = std::chrono::steady_clock::now();
        bool loaded = rt.loadSceneNow("GamePlay_A22");
        double loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!loaded) {
            std::printf("%5d  cannot load GamePlay_A22\n", level);
            ++failures;
            continue;
        }
        rt.frame(1.0 / 60.0);
        if (!startMission()) std::printf("%5d  (no mission controller: driving the scene as it is)\n", level);
        rt.profile = true;
        double cpuStarted = threadCpuSeconds();
        for (long long f = 0; f < frames; ++f) rt.frame(1.0 / 60.0);
        double fps = frames / (threadCpuSeconds() - cpuStarted);
        // The split between frame and step is timed inside the frames, on the cheap clock.
        double perFrame = rt.frameSeconds / rt.profiledFrames;
        // A run without physics steps prints a ratio of 0.00 in place of dividing by zero. With
        // 0.6 ms a frame and 0.4 ms a step it prints 1.50.
        double perStep = rt.physicsSteps ? rt.physicsSeconds / rt.physicsSteps : 0;
        std::printf("%5d  %7.1f  %16.0f  %13.2f  %6d\n", level, loadMs, fps, perStep > 0 ? perFrame / perStep : 0.0,
                    LogSink::get().errorCount());
    }
    std::printf("peak resident memory: %.1f MB\n", peakResidentKb() / 1024.0);
    return failures ? 1 : 0;
}
