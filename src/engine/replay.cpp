// Replay: the scene's take, best runs kept in DATA_DIR/best-runs/, and watching one again.
#include "platform/replay.h"

#include <filesystem>
#include <map>

#include "engine/atomic_file.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "platform/engine.h"

namespace straddle::Replay {

namespace {

namespace fs = std::filesystem;

Runtime& rt() { return *Runtime::current(); }

/// Where a level's best run lives; empty when the data dir is (the store lives in memory then).
std::string bestFile(int level, const char* extension) {
    const std::string& dir = rt().options().dataDir;
    if (dir.empty()) return "";
    return (fs::path(dir) / "best-runs" / ("level-" + std::to_string(level) + extension)).string();
}

/// Best runs of a run without a data dir, kept for as long as the process lives.
std::map<int, std::pair<std::string, std::string>>& inMemory() {
    static std::map<int, std::pair<std::string, std::string>> runs;
    return runs;
}

}  // namespace

std::string sceneTake() { return rt().sceneTake().sofar(); }

bool keepBest(int level, std::string_view script, std::string_view ghost) {
    if (rt().watching()) return false;
    std::string scriptFile = bestFile(level, ".txt");
    if (scriptFile.empty()) {
        inMemory()[level] = {std::string(script), std::string(ghost)};
        return true;
    }
    // The track first: a run whose script is there always has its ghost beside it.
    std::string why;
    if (!writeFileAtomically(bestFile(level, ".ghost"), std::string(ghost), why) ||
        !writeFileAtomically(scriptFile, std::string(script), why)) {
        straddle::Log::error("cannot keep the best run of level " + std::to_string(level) + ": " + why);
        return false;
    }
    return true;
}

bool best(int level, std::string* script, std::string* ghost) {
    std::string scriptFile = bestFile(level, ".txt");
    if (scriptFile.empty()) {
        auto it = inMemory().find(level);
        if (it == inMemory().end()) return false;
        if (script) *script = it->second.first;
        if (ghost) *ghost = it->second.second;
        return true;
    }
    std::error_code ec;
    if (!fs::exists(scriptFile, ec)) return false;
    std::string text, track, why;
    if (!readWholeFile(scriptFile, text, why) || !readWholeFile(bestFile(level, ".ghost"), track, why)) {
        straddle::Log::error("cannot read the best run of level " + std::to_string(level) + ": " + why);
        return false;
    }
    if (script) *script = std::move(text);
    if (ghost) *ghost = std::move(track);
    return true;
}

bool hasBest(int level) {
    std::string scriptFile = bestFile(level, ".txt");
    std::error_code ec;
    return scriptFile.empty() ? inMemory().count(level) > 0 : fs::exists(scriptFile, ec);
}

bool watch(int level, std::string_view after) {
    std::string script, why;
    if (!best(level, &script, nullptr)) {
        straddle::Log::error("no best run of level " + std::to_string(level) + " to watch");
        return false;
    }
    if (!rt().watch(script, std::string(after), why)) {
        straddle::Log::error("the best run of level " + std::to_string(level) + " cannot be played: " + why);
        return false;
    }
    straddle::Log::info("watching the best run of level " + std::to_string(level));
    return true;
}

bool watching() { return rt().watching(); }

}  // namespace straddle::Replay
