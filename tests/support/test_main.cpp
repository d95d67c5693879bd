#include <gtest/gtest.h>

#include "engine/log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Log lines are still remembered for assertions; printing them would drown the report.
    if (!getenv("STRADDLE_TEST_LOG")) straddle::LogSink::get().setEcho(false);
    return RUN_ALL_TESTS();
}
