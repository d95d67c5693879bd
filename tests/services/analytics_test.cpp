// The analytics stand-in: its check answers on another thread; events are JSON lines.
#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/analytics.h"
#include "services/analytics_service.h"
#include "services/services.h"
#include "support/runtime_fixture.h"

namespace straddle {
namespace {

class AnalyticsTest : public testing::RuntimeTest {
protected:
    Analytics::DependencyStatus check(std::thread::id& where) {
        std::mutex m;
        std::condition_variable cv;
        std::optional<Analytics::DependencyStatus> status;
        Analytics::checkAndFixDependencies([&](Analytics::DependencyStatus s) {
            std::lock_guard<std::mutex> lock(m);
            where = std::this_thread::get_id();
            status = s;
            cv.notify_one();
        });
        std::unique_lock<std::mutex> lock(m);
        cv.wait_for(lock, std::chrono::seconds(10), [&] { return status.has_value(); });
        lock.unlock();
        AnalyticsService::joinChecks();
        return status.value_or(Analytics::DependencyStatus::Unavailable);
    }
};

TEST_F(AnalyticsTest, TheCheckAnswersOnAnotherThreadAndEventsBecomeJsonLines) {
    Services services(rt_, {"", "", (temp_.path() / "data").string()});
    EXPECT_EQ(Analytics::defaultAppInstance(), "");
    std::thread::id where;
    EXPECT_EQ(check(where), Analytics::DependencyStatus::Available);
    EXPECT_NE(where, std::this_thread::get_id());
    EXPECT_NE(Analytics::defaultAppInstance(), "");

    Analytics::logEvent("before collection");
    Analytics::setCollectionEnabled(true);
    EXPECT_TRUE(Analytics::collectionEnabled());
    Analytics::logEvent("menu_open");
    Analytics::logEvent("quote \" and \n newline");
    std::ifstream in(AnalyticsService::eventLogPath());
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << line;
        names.push_back(j.at("event").get<std::string>());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"menu_open", "quote \" and \n newline"}));
}

TEST_F(AnalyticsTest, WithoutADataDirTheCheckStillAnswersUnavailable) {
    std::thread::id where;
    EXPECT_EQ(check(where), Analytics::DependencyStatus::Unavailable);
    Analytics::setCollectionEnabled(true);
    EXPECT_NO_THROW(Analytics::logEvent("nowhere"));
    Analytics::setCollectionEnabled(false);
}

}  // namespace
}  // namespace straddle
