/*
 * Passes each libFuzzer input to remoteConfig, which traps if its accept-or-refuse rule breaks.
 */
#include "fuzz/entries.h"
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    straddle::fuzz::remoteConfig(data, size);
    return 0;
}
