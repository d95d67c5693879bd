#pragma once
// The remote-configuration client: fetches a JSON object of typed values (http, https or a
// file) on a worker thread, keeps the last good answer in DATA_DIR/remote-config.json, and
// hands the outcome to the frame loop. Anything wrong with an answer (transport failure, HTTP
// error, too big, too slow, not JSON, not an object of plain values, a declared key of another
// type) makes it a failed fetch: the cache is used (Cached) or nothing (Default), with an
// error line saying why.

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/remote_config.h"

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
};

using TypeDeclarations = std::map<std::string, RemoteConfig::ValueType, std::less<>>;

/// Checks an answer's text: a JSON object of booleans, numbers and strings whose declared keys
/// have their declared types. Returns the object, or nothing with the reason.
std::optional<nlohmann::json> validateAnswer(const std::string& text, const TypeDeclarations& types,
                                             size_t maxBytes, std::string& why);

class RemoteConfigClient {
public:
    RemoteConfigClient(std::string source, std::string dataDir, RemoteTimeouts timeouts);
    /// Aborts a running fetch and waits for its thread (promptly: transfers watch an abort flag).
    ~RemoteConfigClient();
    RemoteConfigClient(const RemoteConfigClient&) = delete;
    RemoteConfigClient& operator=(const RemoteConfigClient&) = delete;

    static RemoteConfigClient* current();

    /// Starts a fetch unless one is already running (that one's answer serves both).
    void fetch();
    /// On the frame loop: hands a finished fetch to the subscribers.
    void pump();
    bool fetching() const { return running_; }

    std::string cachePath() const;

private:
    FetchOutcome work(TypeDeclarations types);
    bool download(std::string& body, std::string& why);
    bool readFile(const std::string& path, std::string& body, std::string& why);
    void writeCache(const nlohmann::json& values);
    std::optional<nlohmann::json> readCache(const TypeDeclarations& types, std::string& why);

    std::string source_, dataDir_;
    RemoteTimeouts timeouts_;
    std::thread worker_;
    std::atomic<bool> abort_{false};
    bool running_ = false;  ///< frame-loop side: a fetch was started and not yet delivered
    std::mutex mutex_;
    std::optional<FetchOutcome> finished_;  ///< guarded by mutex_
};

}  // namespace straddle
