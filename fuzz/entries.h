#pragma once
// One entry point per fuzz target; the regression test (tests/engine) replays saved inputs through
// them. They live here, not in the engine, because they reach the services as well.

#include <cstddef>
#include <cstdint>

namespace straddle::fuzz {
void sceneLoader(const std::uint8_t* data, std::size_t size);
void script(const std::uint8_t* data, std::size_t size);
void remoteConfig(const std::uint8_t* data, std::size_t size);
}  // namespace straddle::fuzz
