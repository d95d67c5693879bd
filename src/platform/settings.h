#pragma once
// The saved settings: a persistent key–value store of 32-bit ints, floats and strings.
// Reads are served from memory; every write is durable when the call returns. A key stored as
// another kind reads as the caller's default.

#include <cstdint>
#include <string>
#include <string_view>

namespace straddle::Settings {

std::int32_t getInt(std::string_view key, std::int32_t fallback = 0);
float getFloat(std::string_view key, float fallback = 0.0f);
std::string getString(std::string_view key, std::string_view fallback = "");
void setInt(std::string_view key, std::int32_t value);
void setFloat(std::string_view key, float value);
void setString(std::string_view key, std::string_view value);

/// Not one of the six operations the game uses: for tests and the automation script.
void remove(std::string_view key);
bool has(std::string_view key);

}  // namespace straddle::Settings
