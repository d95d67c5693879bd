// One hour of game time in the gameplay scene, headless: opponents driving, the player's car
// standing up and sitting down, pauses and restarts every few minutes. Reports resident memory
// after the first minute and at the end, the most pending waits seen, and every error line.
//
//   build/bench/soak [--minutes N] [--level L]

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/settings_store.h"
#include "engine/ui_layout.h"
#include "platform/settings.h"

using namespace straddle;

namespace {

// The resident size is the second number in statm, counted in pages. With 4096-byte pages, 25600
// pages give 25600 * 4 = 102400 KB. If the file cannot be read, the result is 0.
long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

/// What the program holds of the heap: growth here is ours, growth only in resident is the allocator's.
double heapInUseMb() { return mallinfo2().uordblks / (1024.0 * 1024.0); }

/// Calls an operation on every active object that carries the component; returns how many.
int callAll(const char* component, const char* operation) {
    Scene* scene = Runtime::current()->scene();
    if (!scene) return 0;
    int n = 0;
    for (auto& o : scene->objects()) {
        if (!o->activeInHierarchy() || !o->getComponent(component)) continue;
        std::string why;
        // A reported failure is left out of the count and its reason dropped; the loop goes on to
        // the next object.
        if (runOperation(*o, component, operation, OpArg{}, why)) ++n;
    }
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    int minutes = 60, level = 7;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--minutes") && i + 1 < argc) minutes = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--level") && i + 1 < argc) level = std::atoi(argv[++i]);
    }
    LogSink::get().setEcho(false);
    Runtime rt({STRADDLE_SOURCE_ASSETS, "", true});
    SettingsStore settings("");
    rt.scanBuild();
    Settings::setInt("level_number", level);
    if (!rt.loadSceneNow("GamePlay_A22")) return 1;

    const long long framesPerMinute = 3600;
    long long total = minutes * framesPerMinute;
    long rssAfterFirstMinute = 0;
    size_t mostPending = 0;
    for (long long f = 0; f < total; ++f) {
        long long inMinute = f % framesPerMinute;
        long long minute = f / framesPerMinute;
        if (inMinute == 1) callAll("missionstart_A22", "StartMission");
        if (inMinute == 300) callAll("ElevatorScript_A22", "bodyUp");
        if (inMinute == 600) callAll("ElevatorScript_A22", "sitDown");
        if (minute % 3 == 1 && inMinute == 900) callAll("TimeManager_A22", "Pasue");
        if (minute % 3 == 1 && inMinute == 1200) callAll("PanelsHandler_A22", "Btn_Resume");
        if (minute % 5 == 4 && inMinute == 3500) callAll("PanelsHandler_A22", "Btn_Restart");
        rt.frame(1.0 / 60.0);
        mostPending = std::max(mostPending, rt.scheduler().pending());
        if (f == framesPerMinute) rssAfterFirstMinute = residentKb();
        if (inMinute == 0 && (minute < 10 || minute % 5 == 0))
            std::printf("minute %3lld: %.1f MB resident, %.2f MB heap in use, %zu pending\n", minute,
                        residentKb() / 1024.0, heapInUseMb(), rt.scheduler().pending());
    }
    long rssEnd = residentKb();
    for (const char* line : {"HBB GamePlay", "SBB DP", "HBB Restrt"})
        std::printf("seen \"%s\": %s\n", line, LogSink::get().seen(line) ? "yes" : "no");
    double growth = rssAfterFirstMinute ? 100.0 * (rssEnd - rssAfterFirstMinute) / rssAfterFirstMinute : 0;
    std::printf("game minutes: %d\nresident after 1 min: %.1f MB\nresident at end: %.1f MB (%+.2f %%)\n"
                "most pending waits: %zu\nerror lines: %d\n",
                minutes, rssAfterFirstMinute / 1024.0, rssEnd / 1024.0, growth, mostPending,
                LogSink::get().errorCount());
    for (auto& line : LogSink::get().recent())
        if (line[0] == 'E') std::printf("  %s\n", line.c_str());
    return growth < 5.0 && LogSink::get().errorCount() == 0 ? 0 : 1;
}
