#include "services/analytics_service.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/runtime.h"
#include "services/web_gate.h"
#endif

namespace straddle {

namespace fs = std::filesystem;

namespace {

/// Shared between the frame loop and the check threads, hence the lock.
struct State {
    std::mutex mutex;
    std::string dataDir;
    bool checked = false;  ///< a check has found the service usable
    std::atomic<bool> collecting{false};
    std::vector<std::thread> checks;

    ~State() { join(); }
    void join() {
        std::vector<std::thread> running;
        {
            std::lock_guard<std::mutex> lock(mutex);
            running.swap(checks);
        }
        for (auto& t : running)
            if (t.joinable()) t.join();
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
#ifdef __EMSCRIPTEN__
    // The browser has no threads: the answer comes on the next frame, through the web gate.
    long long frame = Runtime::current() ? Runtime::current()->frameNumber() : 0;
    WebGate::deliverNextFrame(frame, [done = std::move(done)] {
        DependencyStatus status = check();
        state().checked = status == DependencyStatus::Available;
        if (done) done(status);
    });
    return;
#endif
    std::thread t([done = std::move(done)] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // an answer is never immediate
        DependencyStatus status = check();
        {
            std::lock_guard<std::mutex> lock(state().mutex);
            state().checked = status == DependencyStatus::Available;
        }
        if (done) done(status);
    });
    std::lock_guard<std::mutex> lock(state().mutex);
    state().checks.push_back(std::move(t));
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
