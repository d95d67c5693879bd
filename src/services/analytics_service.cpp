#include "services/analytics_service.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime.h"
#include "platform/analytics.h"
#include "services/background_job.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace straddle {

namespace fs = std::filesystem;

namespace {

/// Shared between the frame loop and the check threads, hence the lock.
struct State {
    std::mutex mutex;
    std::string dataDir;
    bool checked = false;  ///< a check has found the service usable (set on the frame loop)
    std::atomic<bool> collecting{false};
    std::vector<std::shared_ptr<BackgroundJob>> checks;

    ~State() { join(); }
    void join() {
        std::vector<std::shared_ptr<BackgroundJob>> running;
        {
            std::lock_guard<std::mutex> lock(mutex);
            running.swap(checks);
        }
        for (auto& job : running) job->wait();
    }
};
State& state() {
    static State s;
    return s;
}

std::string logPathLocked(const State& s) {
    return s.dataDir.empty() ? std::string() : (fs::path(s.dataDir) / "analytics" / "events.jsonl").string();
}

/// The service needs somewhere to keep its events.
Analytics::DependencyStatus check() {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        path = logPathLocked(state());
    }
    if (path.empty()) return Analytics::DependencyStatus::Unavailable;
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream probe(path, std::ios::app);
    return probe ? Analytics::DependencyStatus::Available : Analytics::DependencyStatus::Unavailable;
}

}  // namespace

namespace AnalyticsService {

void attach(const std::string& dataDir) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().dataDir = dataDir;
    state().checked = false;
}

void detach() {
    joinChecks();
    std::lock_guard<std::mutex> lock(state().mutex);
    state().dataDir.clear();
    state().checked = false;
    state().collecting = false;
}

void joinChecks() { state().join(); }

std::string eventLogPath() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return logPathLocked(state());
}

}  // namespace AnalyticsService

namespace Analytics {

void checkAndFixDependencies(std::function<void(DependencyStatus)> done) {
    auto status = std::make_shared<DependencyStatus>(DependencyStatus::Unavailable);
    auto finish = [status, done = std::move(done)] {
        {
            std::lock_guard<std::mutex> lock(state().mutex);
            state().checked = *status == DependencyStatus::Available;
        }
        if (done) done(*status);
    };
    Runtime* rt = Runtime::current();
    auto job = std::make_shared<BackgroundJob>([status, finish = rt ? std::function<void()>() : finish] {
        // The browser runs the job on the frame loop, where the sleep would be a 20 ms busy wait
        // in one frame; its answer reaches the game a frame later anyway (at the fixed frame when
        // scripted).
#ifndef __EMSCRIPTEN__
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // an answer is never immediate
#endif
        *status = check();
        if (finish) finish();  // no frame loop to hand it to
    });
    // The answer reaches the game on the frame loop, at a fixed frame in a scripted run.
    if (rt) rt->answers().expect(answerOf(job, finish));
    std::lock_guard<std::mutex> lock(state().mutex);
    std::erase_if(state().checks, [](auto& j) { return j->done(); });
    state().checks.push_back(std::move(job));
}

void setCollectionEnabled(bool enabled) { state().collecting = enabled; }
bool collectionEnabled() { return state().collecting; }

std::string defaultAppInstance() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().checked ? "straddle-default" : "";
}

void logEvent(std::string_view name) {
    if (!state().collecting) return;
    std::lock_guard<std::mutex> lock(state().mutex);
    std::string path = logPathLocked(state());
    if (path.empty()) return;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    nlohmann::json line = {{"event", std::string(name)},
                           {"time", std::chrono::duration_cast<std::chrono::milliseconds>(now).count()}};
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::app);
    // dump() with replacement keeps a line valid JSON whatever bytes the name holds.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
#ifdef __EMSCRIPTEN__
    // The browser's console shows them too, beside the log lines (which they do not look like).
    emscripten_log(EM_LOG_CONSOLE, "analytics %s", line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
#endif
}

}  // namespace Analytics

}  // namespace straddle
