// The analytics stand-in: its check runs on another thread and answers on the frame loop;
// events are JSON lines.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/analytics.h"
#include "services/analytics_service.h"
#include "services/services.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

// check() turns the callback into a plain return value by stepping frames until the answer has
// been stored, so the tests can compare status, thread and frame side by side.
class AnalyticsTest : public testing::RuntimeTest {
protected:
    /// Asks for the check on this frame; returns the answer and the frame it arrived at.
    std::pair<Analytics::DependencyStatus, long long> check(std::thread::id& where) {
        // Empty means that no answer has come yet, which no status value could express. The
        // callback writes to these locals by reference.
        std::optional<Analytics::DependencyStatus> status;
        long long arrived = -1;
        Analytics::checkAndFixDependencies([&](Analytics::DependencyStatus s) {
            where = std::this_thread::get_id();
            status = s;
            arrived = Time::frame();
        });
        // The limit of 600 frames keeps a check that never answers from hanging the test.
        for (int i = 0; i < 600 && !status; ++i) {
            frames(1);
            // With fixed timing the frame count alone decides the arrival. In free play the frames
            // could run out before the other thread is done, so each one gives it a millisecond.
            if (!rt_.answers().fixedTiming()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        AnalyticsService::joinChecks();
        // Without an answer the result is Unavailable with frame -1, a frame no real answer can
        // have.
        return {status.value_or(Analytics::DependencyStatus::Unavailable), arrived};
    }
};

TEST_F(AnalyticsTest, TheCheckAnswersOnTheFrameLoopAtAFixedFrameAndEventsBecomeJsonLines) {
    Services services(rt_, {"", "", (temp_.path() / "data").string()});
    EXPECT_EQ(Analytics::defaultAppInstance(), "");
    // Moves off frame 0, so the expected arrival of 3 plus the fixed delay shows that the delay
    // counts from the request.
    frames(3);
    std::thread::id where;
    auto [status, arrived] = check(where);
    EXPECT_EQ(status, Analytics::DependencyStatus::Available);
    // The callback must run on the thread that steps the frames, not on the one doing the check.
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_EQ(arrived, 3 + AnswerGate::kFixedDelayFrames);  // however long the check took
    EXPECT_NE(Analytics::defaultAppInstance(), "");

    // Collection is still off, so this event must be dropped; the list compared at the end does
    // not contain it.
    Analytics::logEvent("before collection");
    Analytics::setCollectionEnabled(true);
    EXPECT_TRUE(Analytics::collectionEnabled());
    Analytics::logEvent("menu_open");
    // The newline has to be escaped in the file. Written raw, it would split the event over two
    // lines and neither would parse.
    Analytics::logEvent("quote \" and \n newline");
    std::ifstream in(AnalyticsService::eventLogPath());
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        // The last argument turns exceptions off: a bad line comes back as discarded and fails the
        // test with its text.
        auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << line;
        names.push_back(j.at("event").get<std::string>());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"menu_open", "quote \" and \n newline"}));
}

TEST_F(AnalyticsTest, InFreePlayTheCheckArrivesWhenItIsReady) {
    rt_.answers().setFixedTiming(false);
    Services services(rt_, {"", "", (temp_.path() / "data").string()});
    std::thread::id where;
    auto [status, arrived] = check(where);
    EXPECT_EQ(status, Analytics::DependencyStatus::Available);
    EXPECT_EQ(where, std::this_thread::get_id());
    // The frame depends on the machine here, so only a lower bound is checked; it also rejects the
    // -1 of a missing answer.
    EXPECT_GE(arrived, 1);
}

TEST_F(AnalyticsTest, WithoutADataDirTheCheckStillAnswersUnavailable) {
    std::thread::id where;
    EXPECT_EQ(check(where).first, Analytics::DependencyStatus::Unavailable);
    Analytics::setCollectionEnabled(true);
    EXPECT_NO_THROW(Analytics::logEvent("nowhere"));
    // The switch is set through static calls and not through an object of this test, so it is
    // turned off again for the tests that follow.
    Analytics::setCollectionEnabled(false);
}

}  // namespace
}  // namespace straddle
