// The answer gate on its own, with answers made ready by hand: on which frame each one reaches
// the game, with fixed timing and in free play, and what a loop that must not block is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/answer_gate.h"

namespace straddle {
namespace {

/// An answer under the test's control: ready from frame `readyAt` (never when negative).
struct FakeAnswer {
    std::string name;
    long long readyAt;
    bool canWait = true;
};

struct Deliveries {
    std::vector<std::string> delivered;  ///< "name@frame"
    std::vector<std::string> waits;      ///< names the gate blocked on
};

/// Asks for the answers on frame `askedAt`, then runs frames up to `lastFrame`.
Deliveries deliveries(bool fixed, long long askedAt, const std::vector<FakeAnswer>& answers, long long lastFrame) {
    AnswerGate gate;
    gate.setFixedTiming(fixed);
    Deliveries out;
    long long now = 0;
    std::vector<bool> forcedReady(answers.size(), false);
    for (long long frame = 0; frame <= lastFrame; ++frame) {
        now = frame;
        if (frame > 0) gate.deliver(frame);
        if (frame != askedAt) continue;
        for (size_t i = 0; i < answers.size(); ++i) {
            const FakeAnswer& a = answers[i];
            AnswerGate::Answer answer;
            answer.ready = [&, i, a] { return forcedReady[i] || (a.readyAt >= 0 && now >= a.readyAt); };
            if (a.canWait) answer.wait = [&, i, a] { out.waits.push_back(a.name); forcedReady[i] = true; };
            answer.deliver = [&, a] { out.delivered.push_back(a.name + "@" + std::to_string(now)); };
            gate.expect(std::move(answer));
        }
    }
    return out;
}

TEST(AnswerGate, WithFixedTimingEveryAnswerArrivesOnTheSixthFrameAfterItsRequest) {
    struct Case {
        const char* what;
        std::vector<FakeAnswer> answers;
        std::vector<std::string> delivered, waits;
    };
    const Case cases[] = {
        {"ready at once", {{"a", 0}}, {"a@9"}, {}},
        {"ready just before its frame", {{"a", 8}}, {"a@9"}, {}},
        {"ready later: the frame waits", {{"a", 40}}, {"a@9"}, {"a"}},
        {"never ready by itself: waited for", {{"a", -1}}, {"a@9"}, {"a"}},
        {"in request order, whatever order they got ready in", {{"a", 30}, {"b", 0}, {"c", 5}},
         {"a@9", "b@9", "c@9"}, {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Deliveries r = deliveries(true, 3, c.answers, 60);
        EXPECT_EQ(r.delivered, c.delivered);
        EXPECT_EQ(r.waits, c.waits);
    }
}

TEST(AnswerGate, InFreePlayAnAnswerArrivesOnTheFirstFrameAfterItIsReadyAndNothingWaits) {
    Deliveries r = deliveries(false, 3, {{"slow", 40}, {"quick", 4}, {"now", 3}, {"never", -1}}, 60);
    EXPECT_EQ(r.delivered, (std::vector<std::string>{"quick@4", "now@4", "slow@40"}));  // request order
    EXPECT_TRUE(r.waits.empty());
}

TEST(AnswerGate, ALoopThatCannotBlockIsToldToHoldTheFrame) {
    AnswerGate gate;
    bool ready = false;
    int delivered = 0;
    gate.expect({[&] { return ready; }, nullptr, [&] { ++delivered; }});
    const long long due = AnswerGate::kFixedDelayFrames;
    EXPECT_FALSE(gate.holds(due - 1));
    EXPECT_TRUE(gate.holds(due));
    gate.deliver(due);  // a loop that ran the frame anyway: nothing is handed over early
    EXPECT_EQ(delivered, 0);
    ready = true;
    EXPECT_FALSE(gate.holds(due));
    gate.deliver(due);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(gate.waiting(), 0u);
    gate.setFixedTiming(false);
    gate.expect({[] { return false; }, nullptr, [] {}});
    EXPECT_FALSE(gate.holds(1000));  // free play never holds a frame
}

TEST(AnswerGate, AWithdrawnAnswerNeverArrivesAndOneAskedForByAHandlerWaitsItsOwnTurn) {
    AnswerGate gate;
    std::vector<std::string> delivered;
    long long now = 0;
    int second = 0;
    gate.expect({[] { return true; }, nullptr, [&] {
                     delivered.push_back("first@" + std::to_string(now));
                     gate.withdraw(second);  // its asker went away while the first was handled
                     gate.expect({[] { return true; }, nullptr,
                                  [&] { delivered.push_back("again@" + std::to_string(now)); }});
                 }});
    second = gate.expect({[] { return true; }, nullptr, [&] { delivered.push_back("second"); }});
    for (now = 1; now <= 20; ++now) gate.deliver(now);
    EXPECT_EQ(delivered, (std::vector<std::string>{"first@6", "again@12"}));
}

}  // namespace
}  // namespace straddle
