#pragma once
// The remote-configuration client: fetches a JSON object of typed values (http, https or a
// file) on a worker thread, keeps the last good answer (its bytes as they came) in
// DATA_DIR/remote-config.json, and hands the outcome to the frame loop through the answer gate
// (fixed frames in scripted runs). Anything wrong with an answer as a whole (transport
// failure, HTTP error, too big, too slow, not JSON, not an object) makes it a failed fetch: the
// cache is used (Cached) or nothing (Default), with an error line saying why. A key whose value
// is not a plain value, or not of its declared type, reads as absent (the reader's default),
// with an error line naming it; the rest of the answer is used.

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/answer_gate.h"
#include "platform/remote_config.h"
#include "services/background_job.h"

namespace straddle {

struct RemoteTimeouts {
    long connectSeconds = 5;   ///< to open the connection
    long totalSeconds = 10;    ///< for the whole fetch
    long stallSeconds = 5;     ///< a transfer that moves no byte for this long is aborted
    size_t maxBytes = 64 * 1024;  ///< larger answers are refused
};

/// What a fetch found, worked out on the worker thread.
struct FetchOutcome {
    RemoteConfig::Origin origin = RemoteConfig::Origin::Default;
    nlohmann::json values = nlohmann::json::object();
    std::string error;  ///< why the fresh answer was not used ("" when it was)
    std::vector<std::string> absentKeys;  ///< keys of the answer in use that read as absent, and why
    std::string cacheError;  ///< why a fresh answer could not be kept in the cache ("" when it was)
};

using TypeDeclarations = std::map<std::string, RemoteConfig::ValueType, std::less<>>;

/// Checks an answer's text: a JSON object within the limits. Returns the object without the keys
/// that are not booleans, numbers or strings or not of their declared types (each is named in
/// `absentKeys`), or nothing with the reason.
std::optional<nlohmann::json> validateAnswer(const std::string& text, const TypeDeclarations& types,
                                             size_t maxBytes, std::string& why,
                                             std::vector<std::string>* absentKeys = nullptr);

class RemoteConfigClient {
public:
    /// Answers reach the game through `gate`, which must outlive the client.
    RemoteConfigClient(std::string source, std::string dataDir, RemoteTimeouts timeouts, AnswerGate& gate);
    /// Aborts a running fetch and waits for its thread (promptly: transfers watch an abort flag).
    ~RemoteConfigClient();
    RemoteConfigClient(const RemoteConfigClient&) = delete;
    RemoteConfigClient& operator=(const RemoteConfigClient&) = delete;

    static RemoteConfigClient* current();

    /// Starts a fetch unless one is already running (that one's answer serves both).
    void fetch();
    /// True from a fetch until its answer has reached the subscribers.
    bool fetching() const { return ticket_ != 0; }

    std::string cachePath() const;

private:
    /// On the frame loop, through the gate: hands the finished fetch to the subscribers.
    void deliver();
    FetchOutcome work(TypeDeclarations types);
    bool download(std::string& body, std::string& why);
    bool readFile(const std::string& path, std::string& body, std::string& why);
    /// The answer's bytes as they came, whole or not at all; `why` says what failed.
    void writeCache(const std::string& body, std::string& why);
    std::optional<nlohmann::json> readCache(const TypeDeclarations& types, std::string& why);

    std::string source_, dataDir_;
    RemoteTimeouts timeouts_;
    AnswerGate& gate_;
    std::atomic<bool> abort_{false};
    std::shared_ptr<BackgroundJob> job_;
    int ticket_ = 0;        ///< the gate's, while a fetch is under way
    FetchOutcome outcome_;  ///< written by the job, read once it is done
};

}  // namespace straddle
