#pragma once
// The saved settings: a persistent key–value store of 32-bit ints, floats and strings.
// Reads are served from memory; every write is durable when the call returns, unless the file
// is held by another program: then it waits in memory and is written when the file allows. A
// key stored as another kind reads as the caller's default.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace straddle::Settings {

std::int32_t getInt(std::string_view key, std::int32_t fallback = 0);
float getFloat(std::string_view key, float fallback = 0.0f);
std::string getString(std::string_view key, std::string_view fallback = "");
void setInt(std::string_view key, std::int32_t value);
void setFloat(std::string_view key, float value);
void setString(std::string_view key, std::string_view value);

/// Changes a saved int by what is stored when the write is made, not by what this game read
/// before: another game on the same data dir, or another program, may have written it since.
/// `change` gets the stored value (`fallback` when there is none) and returns the value to keep;
/// it may be called again with a newer stored value while the write waits for the file.
/// Returns the value it was first applied to.
std::int32_t changeInt(std::string_view key, std::int32_t fallback,
                       const std::function<std::int32_t(std::int32_t)>& change);

/// Not one of the six operations the game uses: for tests and the automation script.
void remove(std::string_view key);
bool has(std::string_view key);

/// Moves on every write and removal and whenever a store opens or closes; while it stands
/// still, every read gives what it gave before. Never 0.
std::uint64_t generation();

/// A saved int that a behaviour reads every frame: looked up again only after the generation
/// moved, so a write anywhere is seen at the next read. The key must outlive the reader (a
/// literal or one of state/keys.h).
class IntReader {
public:
    IntReader(std::string_view key, std::int32_t fallback = 0) : key_(key), fallback_(fallback) {}
    std::int32_t get() {
        std::uint64_t now = generation();
        if (seen_ != now) {
            value_ = getInt(key_, fallback_);
            seen_ = now;
        }
        return value_;
    }

private:
    std::string_view key_;
    std::int32_t fallback_;
    std::int32_t value_ = 0;
    std::uint64_t seen_ = 0;  ///< 0: never read
};

}  // namespace straddle::Settings
