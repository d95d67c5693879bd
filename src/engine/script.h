#pragma once
// The automation script: one command a line, run between headless frames.

#include <string>
#include <vector>

namespace straddle {

class Runtime;

struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::vector<std::string> errors;  ///< "script:<line>: ..." for unknown commands and bad arguments
};

/// Larger scripts are refused unread: room for millions of lines, not for a device without end.
constexpr size_t kMaxScriptBytes = 64u << 20;

/// Splits and checks a script; every problem is reported, not just the first.
ParsedScript parseScript(const std::string& text);

class ScriptRunner {
public:
    ScriptRunner(Runtime& runtime, std::vector<ScriptCommand> commands);
    /// Runs commands until one asks for frames; returns how many frames to advance, or -1 at the end.
    long long next();
    bool finished() const { return pc_ >= commands_.size(); }
    int failures() const { return failures_; }

private:
    void fail(const ScriptCommand& c, const std::string& what);
    long long run(const ScriptCommand& c);

    Runtime& rt_;
    std::vector<ScriptCommand> commands_;
    size_t pc_ = 0;
    int failures_ = 0;
};

}  // namespace straddle
