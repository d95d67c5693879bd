#pragma once
// One entry point per fuzz target (fuzz/); the regression test replays saved inputs through them.

#include <cstddef>
#include <cstdint>

namespace straddle::fuzz {
void sceneLoader(const std::uint8_t* data, std::size_t size);
void script(const std::uint8_t* data, std::size_t size);
void remoteConfig(const std::uint8_t* data, std::size_t size);
}  // namespace straddle::fuzz
