// Call-in order, showing and hiding, timed sequences and delayed calls on game time.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/registry.h"
#include "support/runtime_fixture.h"

namespace straddle {

/// Records every call-in it hears into a shared journal.
class Probe : public Component {
    STRADDLE_COMPONENT(Probe)
    static inline std::vector<std::string> journal;
    std::string label = "p";
    int ticks = 0;
    void note(const std::string& what) { journal.push_back(label + ":" + what); }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onStart() override { note("start"); }
    void onUpdate() override { ++ticks; }
    void ping() { note("ping@" + std::to_string(Time::frame())); }

    Sequence waitThenNote(double s, std::string what) {
        co_await wait(s);
        note(what + "@" + std::to_string(Time::frame()));
    }
};

STRADDLE_REGISTER(Probe) {
    type.field("label", &Probe::label);
    type.operation("ping", &Probe::ping);
}

namespace {

using testing::RuntimeTest;

class Lifecycle : public RuntimeTest {
protected:
    void SetUp() override {
        Probe::journal.clear();
        loadObjects(R"([
          {"id": "a", "name": "A", "components": [{"type": "Probe", "label": "a"}],
           "children": [{"id": "b", "name": "B", "components": [{"type": "Probe", "label": "b"}]},
                        {"id": "c", "name": "C", "active": false, "components": [{"type": "Probe", "label": "c"}]}]},
          {"id": "d", "name": "D", "components": [{"type": "Probe", "label": "d", "enabled": false}]}
        ])");
    }
    Probe& probe(const std::string& name) { return component<Probe>(name); }
};

TEST_F(Lifecycle, WakesActiveObjectsInOrderAndStartsBeforeTheFirstUpdate) {
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable", "d:create"}));
    frames(1);
    EXPECT_EQ(Probe::journal.back(), "b:start");
    EXPECT_EQ(probe("A").ticks, 1);
    EXPECT_EQ(probe("C").ticks, 0);
    EXPECT_EQ(probe("D").ticks, 0);
}

TEST_F(Lifecycle, HidingAParentDisablesTheSubtreeAndShowingWakesOnce) {
    frames(1);
    Probe::journal.clear();
    object("A").hide();
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"a:disable", "b:disable"}));
    frames(3);
    EXPECT_EQ(probe("B").ticks, 1);
    Probe::journal.clear();
    object("C").show();  // under a hidden parent: still inactive
    EXPECT_TRUE(Probe::journal.empty());
    object("A").show();
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"a:enable", "b:enable", "c:create", "c:enable"}));
}

TEST_F(Lifecycle, FindSeesOnlyActiveObjects) {
    EXPECT_EQ(Find::byName("B"), &object("B"));
    EXPECT_EQ(Find::byName("C"), nullptr);
    EXPECT_EQ(Find::byPath("A/B"), &object("B"));
    EXPECT_EQ(Find::byPath("A/C"), nullptr);
    object("A").hide();
    EXPECT_EQ(Find::byName("B"), nullptr);
}

TEST_F(Lifecycle, WaitsCountGameTimeToTheFrame) {
    frames(1);
    Probe& a = probe("A");
    long long start = Time::frame();
    a.startSequence("w", a.waitThenNote(1.4, "rise"));
    a.startSequence("z", a.waitThenNote(0, "next"));
    frames(83);
    EXPECT_EQ(Probe::journal.back(), "a:next@" + std::to_string(start + 1));
    frames(1);
    EXPECT_EQ(Probe::journal.back(), "a:rise@" + std::to_string(start + 84));
}

TEST_F(Lifecycle, FrozenTimeHoldsWaitsAndResumesWithTheSameRemainder) {
    frames(1);
    Probe& a = probe("A");
    a.startSequence("w", a.waitThenNote(1.0, "done"));
    frames(30);
    rt_.setTimeScale(0);
    frames(500);
    EXPECT_EQ(a.pendingCount(), 1);
    rt_.setTimeScale(1);
    frames(29);
    EXPECT_EQ(a.pendingCount(), 1);
    frames(1);
    EXPECT_EQ(a.pendingCount(), 0);
}

TEST_F(Lifecycle, HidingEndsSequencesButDisablingDoesNotAndDelayedCallsSurviveHiding) {
    frames(1);
    Probe& a = probe("A");
    Probe& b = probe("B");
    a.startSequence("w", a.waitThenNote(0.5, "a-done"));
    b.startSequence("w", b.waitThenNote(0.5, "b-done"));
    b.invokeLater("ping", 0.5);
    a.disable();
    object("B").hide();
    EXPECT_EQ(b.pendingCount(), 1);  // only the delayed call
    seconds(0.5);
    auto has = [](const std::string& prefix) {
        for (auto& j : Probe::journal)
            if (j.rfind(prefix, 0) == 0) return true;
        return false;
    };
    EXPECT_TRUE(has("a:a-done"));
    EXPECT_FALSE(has("b:b-done"));
    EXPECT_TRUE(has("b:ping"));
}

TEST_F(Lifecycle, StopAllSequencesEndsOnlyThatComponentsSequences) {
    frames(1);
    Probe& a = probe("A");
    Probe& b = probe("B");
    for (int i = 0; i < 1000; ++i) a.startSequence("many", a.waitThenNote(1.0, "x"));
    b.startSequence("one", b.waitThenNote(1.0, "y"));
    a.stopAllSequences();
    EXPECT_EQ(a.pendingCount(), 0);
    EXPECT_EQ(b.pendingCount(), 1);
    EXPECT_EQ(rt_.scheduler().pending(), 1u);
}

TEST_F(Lifecycle, AFailingCallInIsLoggedWithTheComponentAndTheFrameGoesOn) {
    frames(1);
    std::string why;
    OpArg none;
    ASSERT_TRUE(runOperation(object("A"), "Probe", "ping", none, why));
    EXPECT_FALSE(runOperation(object("A"), "Probe", "nope", none, why));
    EXPECT_EQ(why, "Probe has no operation nope");
}

}  // namespace
}  // namespace straddle
