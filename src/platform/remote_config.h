#pragma once
// The remote-configuration client as the game sees it: ask for a fetch, hear once on the frame
// loop where the answer came from, then read typed values by key with a default.
//
// Where the answer comes from:
//   Remote  a fresh answer from the configured source
//   Cached  the fetch failed; the last good answer of an earlier run is in use
//   Default the fetch failed and nothing was cached: every read gives its default
// Without a running client (tests without services) a fetch never answers.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace straddle::RemoteConfig {

enum class Origin { Default = 0, Cached = 1, Remote = 2 };

/// The attribute records sent along with a fetch (name → value).
struct Attributes {
    std::vector<std::pair<std::string, std::string>> fields;
};

struct FetchResponse {
    Origin origin = Origin::Default;
};

using FetchCompleted = std::function<void(const FetchResponse&)>;

/// Subscribes to the fetch-completed notification; the number unsubscribes again.
int subscribeFetchCompleted(FetchCompleted handler);
void unsubscribeFetchCompleted(int subscription);

/// The type a key must have in an answer. A declared key that holds another type reads as
/// absent (the reader's default), with an error line naming it; the rest of the answer is used.
enum class ValueType { Bool, Int, Float, String };
void declare(std::string_view key, ValueType type);

/// Starts a fetch; it runs on in the background and nothing waits for it.
void fetch(const Attributes& user, const Attributes& app);

/// Typed values of the answer in use; a missing key or one of another type gives `fallback`.
namespace AppConfig {
bool has(std::string_view key);
bool getBool(std::string_view key, bool fallback = false);
std::int32_t getInt(std::string_view key, std::int32_t fallback = 0);
float getFloat(std::string_view key, float fallback = 0.0f);
std::string getString(std::string_view key, std::string_view fallback = "");
}  // namespace AppConfig

}  // namespace straddle::RemoteConfig
