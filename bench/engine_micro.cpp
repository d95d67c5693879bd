// Engine costs that the frame loop pays: the scheduler with many pending waits, saved-settings
// reads and durable writes, and an empty headless frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/settings_store.h"
#include "platform/registry.h"
#include "platform/settings.h"

namespace straddle {

/// Holds timed sequences for the scheduler benchmark.
class BenchWaiter : public Component {
    STRADDLE_COMPONENT(BenchWaiter)
    Sequence waitFor(double seconds) { co_await wait(seconds); }
};
// Headless looks this type up in the registry by the string "BenchWaiter", so the class name and
// that string must stay the same.
STRADDLE_REGISTER(BenchWaiter) {}

namespace {

// Both frame benchmarks start from this fixture. Its constructor already runs one frame, so
// first-frame work stays out of the timed loops.
struct Headless {
    Headless() : rt({"", "", true}) {
        LogSink::get().setEcho(false);
        auto scene = std::make_unique<Scene>("bench", 0);
        GameObject* o = scene->add(std::make_unique<GameObject>("waiter", scene.get()));
        const TypeInfo* type = Registry::get().find("BenchWaiter");
        // The cast holds because the type found under this name creates a BenchWaiter. The pointer
        // owns nothing: the object belongs to the scene, which moves into rt below.
        waiter = static_cast<BenchWaiter*>(o->attach(type->create(), type));
        rt.adoptScene(std::move(scene));
        rt.frame(1.0 / 60.0);
    }
    Runtime rt;
    BenchWaiter* waiter = nullptr;
};

/// 100 waits fall due every frame; `state.range(0)` more wait far in the future.
void SchedulerDueAmongPending(benchmark::State& state) {
    Headless h;
    // 1e9 seconds is over thirty years, so none of these waits ends while the benchmark runs.
    for (long i = 0; i < state.range(0); ++i) h.waiter->startSequence("far", h.waiter->waitFor(1e9));
    for (auto _ : state) {
        // Starting the 100 sequences is inside the timed loop, so the result covers both start and
        // resumption.
        for (int i = 0; i < 100; ++i) h.waiter->startSequence("due", h.waiter->waitFor(0));
        h.rt.frame(1.0 / 60.0);
    }
    state.counters["pending"] = static_cast<double>(h.rt.scheduler().pending());
}
BENCHMARK(SchedulerDueAmongPending)->Arg(0)->Arg(100000);

void SettingsRead(benchmark::State& state) {
    SettingsStore store("");
    Settings::setInt("level_numberUnlock", 12);
    for (auto _ : state) benchmark::DoNotOptimize(Settings::getInt("level_numberUnlock"));
}
BENCHMARK(SettingsRead);

void SettingsDurableWrite(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "straddle-bench-settings";
    std::filesystem::remove_all(dir);
    {
        // The inner scope destroys the store before its directory is removed.
        SettingsStore store(dir.string());
        int i = 0;
        // Counting up gives each write a new value, so none repeats what is already stored.
        for (auto _ : state) Settings::setInt("level_numberUnlock", ++i);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(SettingsDurableWrite)->Unit(benchmark::kMicrosecond);

void EmptyHeadlessFrame(benchmark::State& state) {
    Headless h;
    for (auto _ : state) h.rt.frame(1.0 / 60.0);
}
BENCHMARK(EmptyHeadlessFrame);

}  // namespace
}  // namespace straddle
