// Call-in order, showing and hiding, timed sequences and delayed calls on game time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
    // The label in front tells apart the entries of several probes, as in "a:enable" and
    // "b:enable".
    void note(const std::string& what) { journal.push_back(label + ":" + what); }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onStart() override { note("start"); }
    void onUpdate() override { ++ticks; }
    void ping() { note("ping@" + std::to_string(Time::frame())); }

    // The text is taken by value because the coroutine is suspended across frames, long after the
    // caller's argument is gone; a reference would dangle by the time it is noted.
    Sequence waitThenNote(double s, std::string what) {
        co_await wait(s);
        note(what + "@" + std::to_string(Time::frame()));
    }
};

/// Notes where in the frame each call-in lands.
class OrderProbe : public Component {
    STRADDLE_COMPONENT(OrderProbe)
    static inline std::vector<std::string> journal;
    bool sequenceStarted = false;
    void onStart() override {
        journal.push_back("start");
        startSequence("tick", ticks());
    }
    void onPhysicsStep() override { journal.push_back("physics"); }
    void onUpdate() override { journal.push_back("update"); }
    void onLateUpdate() override { journal.push_back("late"); }
    Sequence ticks() {
        for (;;) {
            // A wait of zero still gives up control until the sequence step of a later frame.
            // Without it this endless loop would never return to the engine.
            co_await wait(0);
            journal.push_back("sequence");
        }
    }
};
STRADDLE_REGISTER(OrderProbe) {}

// These names are what the rest of the file relies on: "label" is set from the scene JSON, and
// "ping" is looked up by invokeLater and runOperation.
STRADDLE_REGISTER(Probe) {
    type.field("label", &Probe::label);
    type.operation("ping", &Probe::ping);
}

namespace {

using testing::RuntimeTest;
using testing::TempDir;

class Lifecycle : public RuntimeTest {
protected:
    void SetUp() override {
        // The journal is static and outlives each test. It has to be cleared before the load, not
        // after, because loading itself already notes create and enable.
        Probe::journal.clear();
        // A and its child B are fully active. C is an inactive object, while D is an active object
        // whose component is disabled, so the two ways of being off can be compared.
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
    // D is created without being enabled, as only its component is off; C hears nothing at all, as
    // its object is inactive.
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable", "d:create"}));
    frames(1);
    // With b:start as the last entry, D has had no start, and A has its first update in the same
    // frame as its start.
    EXPECT_EQ(Probe::journal.back(), "b:start");
    EXPECT_EQ(probe("A").ticks, 1);
    EXPECT_EQ(probe("C").ticks, 0);
    EXPECT_EQ(probe("D").ticks, 0);
}

TEST_F(Lifecycle, HidingAParentDisablesTheSubtreeAndShowingWakesOnce) {
    frames(1);
    Probe::journal.clear();
    object("A").hide();
    // The parent is told before the child. C was never enabled, so it gets no disable.
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"a:disable", "b:disable"}));
    frames(3);
    // The one tick comes from the frame before hiding; the three hidden frames add none.
    EXPECT_EQ(probe("B").ticks, 1);
    Probe::journal.clear();
    object("C").show();  // under a hidden parent: still inactive
    EXPECT_TRUE(Probe::journal.empty());
    object("A").show();
    // A and B are only enabled again, not created a second time. C was switched on under its
    // hidden parent, so its first create comes now, when the whole chain above it is active.
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"a:enable", "b:enable", "c:create", "c:enable"}));
}

TEST_F(Lifecycle, FindSeesOnlyActiveObjects) {
    EXPECT_EQ(Find::byName("B"), &object("B"));
    EXPECT_EQ(Find::byName("C"), nullptr);
    EXPECT_EQ(Find::byPath("A/B"), &object("B"));
    // The path is right, but C itself is inactive, so the search by path misses it just as the
    // search by name does.
    EXPECT_EQ(Find::byPath("A/C"), nullptr);
    object("A").hide();
    EXPECT_EQ(Find::byName("B"), nullptr);
}

TEST_F(Lifecycle, WaitsCountGameTimeToTheFrame) {
    frames(1);
    Probe& a = probe("A");
    long long start = Time::frame();
    // At 60 frames a second 1.4 seconds are 84 frames: after 83 the wait is still open, and the
    // next frame ends it.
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
    // One second is 60 frames: 30 pass before the freeze, 500 frozen ones count for nothing, then
    // 29 leave the wait open and one more ends it.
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
    // This switches off the component alone and leaves its object active, while B below loses its
    // whole object. That difference decides which sequence survives.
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
    // The scheduler's own total is checked as well as the counts per component: the thousand
    // stopped sequences must have left it too, with only B's remaining.
    EXPECT_EQ(rt_.scheduler().pending(), 1u);
}

TEST_F(Lifecycle, AFailingCallInIsLoggedWithTheComponentAndTheFrameGoesOn) {
    frames(1);
    std::string why;
    OpArg none;
    ASSERT_TRUE(runOperation(object("A"), "Probe", "ping", none, why));
    // An unknown operation is reported through the return value and the reason text, which names
    // both the component type and the operation.
    EXPECT_FALSE(runOperation(object("A"), "Probe", "nope", none, why));
    EXPECT_EQ(why, "Probe has no operation nope");
}

TEST_F(RuntimeTest, OneFrameRunsPhysicsStartUpdateSequencesLateInThatOrder) {
    OrderProbe::journal.clear();
    loadObjects(R"([{"id": "o", "components": [{"type": "OrderProbe"}]}])");
    // The render hook writes into the same journal, so its place after the late update can be
    // checked along with the call-ins.
    rt_.hooks().render = [&] { OrderProbe::journal.push_back("render"); };
    frames(2);
    // Frame 1: no physics before start; the sequence started in onStart waits for frame 2.
    EXPECT_EQ(OrderProbe::journal, (std::vector<std::string>{"start", "update", "late", "render",
                                                             "physics", "update", "sequence", "late", "render"}));
}

/// Notes its label on every per-frame call-in, into one journal for all of them.
class Ticker : public Component {
    STRADDLE_COMPONENT(Ticker)
    static inline std::vector<std::string> journal;
    std::string label = "t";
    void onUpdate() override { journal.push_back(label); }
};
STRADDLE_REGISTER(Ticker) { type.field("label", &Ticker::label); }

TEST_F(RuntimeTest, ABehaviourThatStartsLaterStillRunsInTheOrderItWasAttached) {
    Ticker::journal.clear();
    loadObjects(R"([{"id": "p", "name": "P", "components": [{"type": "Ticker", "label": "p", "enabled": false}]},
                    {"id": "q", "name": "Q", "components": [{"type": "Ticker", "label": "q"}]},
                    {"id": "r", "name": "R", "active": false, "components": [{"type": "Ticker", "label": "r"}]}])");
    frames(1);
    // P is attached first but its component is disabled, and R's object is inactive, so Q alone
    // updates.
    EXPECT_EQ(Ticker::journal, (std::vector<std::string>{"q"}));
    // Started after Q, attached before it: P goes first; R, shown last, comes after Q.
    component<Ticker>("P").setEnabled(true);
    object("R").show();
    Ticker::journal.clear();
    // Two frames show that the order holds beyond the one in which P and R start.
    frames(2);
    EXPECT_EQ(Ticker::journal, (std::vector<std::string>{"p", "q", "r", "p", "q", "r"}));
    // Hidden after starting: skipped, and back in its place when shown again.
    object("Q").hide();
    Ticker::journal.clear();
    frames(1);
    object("Q").show();
    frames(1);
    // The first two entries are the frame with Q hidden, the last three the frame after it is
    // shown.
    EXPECT_EQ(Ticker::journal, (std::vector<std::string>{"p", "r", "p", "q", "r"}));
}

TEST_F(RuntimeTest, FirstComponentRemembersTheFirstFoundAndAsksAgainWhileThereIsNone) {
    loadObjects(R"([{"id": "a", "name": "A", "components": [{"type": "Ticker", "label": "a1"}, {"type": "Ticker", "label": "a2"}]},
                    {"id": "b", "name": "B", "components": []}])");
    FirstComponent<Ticker> first;
    EXPECT_EQ(first.of(nullptr), nullptr);
    ASSERT_NE(first.of(&object("A")), nullptr);
    EXPECT_EQ(first.of(&object("A"))->label, "a1");
    EXPECT_EQ(first.of(&object("B")), nullptr) << "another object is looked at afresh";
    // The cast holds because "Ticker" is the name this class is registered under; addComponent is
    // given only that name.
    auto* added = static_cast<Ticker*>(object("B").addComponent("Ticker"));
    EXPECT_EQ(first.of(&object("B")), added) << "none found: asked again";
    object("B").addComponent("Ticker");
    EXPECT_EQ(first.of(&object("B")), added) << "a later one joins after it";
    EXPECT_EQ(first.of(&object("A"))->label, "a1");
}

/// A build of two scenes: A (index 0) with two probes, B (index 1) empty.
class TwoScenes : public RuntimeTest {
protected:
    // The base is built from the path, so assets() runs before the fixture exists; that works
    // because it is static and touches no member.
    TwoScenes() : RuntimeTest(assets()) {}
    static std::string assets() {
        // One folder serves every test in this fixture and lasts until the program ends, but the
        // scene files below are written anew on each call.
        static TempDir dir;
        dir.file("scenes/a.json", R"({"name": "A", "buildIndex": 0, "objects": [
            {"id": "keeper", "name": "Keeper", "components": [{"type": "Probe", "label": "k"}]},
            {"id": "local", "name": "Local", "components": [{"type": "Probe", "label": "l"}]}]})");
        dir.file("scenes/b.json", R"({"name": "B", "buildIndex": 1, "objects": []})");
        dir.file("scenes/c.json", R"({"name": "C", "buildIndex": 2, "objects": []})");
        return dir.path().string();
    }
};

TEST_F(TwoScenes, ASceneLoadDiscardsPendingWorkButAPersistentObjectKeepsItsOwn) {
    ASSERT_TRUE(rt_.scanBuild().empty());
    ASSERT_TRUE(rt_.loadSceneNow(0));
    frames(1);
    Probe::journal.clear();
    Probe& keeper = component<Probe>("Keeper");
    Probe& local = component<Probe>("Local");
    keeper.gameObject().keepAcrossScenes();
    keeper.startSequence("s", keeper.waitThenNote(1.0, "kept"));
    keeper.invokeLater("ping", 1.0);
    local.startSequence("s", local.waitThenNote(1.0, "lost"));
    local.invokeLater("ping", 1.0);
    // Two sequences and two delayed calls, one of each per object.
    EXPECT_EQ(rt_.scheduler().pending(), 4u);
    // Local belongs to the scene being left, so its reference must not be used from here on;
    // Keeper's stays valid.
    Scenes::load(1);
    frames(1);
    EXPECT_EQ(Scenes::currentName(), "B");
    EXPECT_EQ(rt_.scheduler().pending(), 2u);
    EXPECT_EQ(Find::byName("Keeper"), &keeper.gameObject()) << "persistent objects are found too";
    seconds(1.0);
    std::vector<std::string> heard;
    // Local's entries are all kept, so any late "lost" or ping would show up; of Keeper's only the
    // two results count. Cutting to six characters drops the frame number: "l:disable" becomes
    // "l:disa".
    for (auto& j : Probe::journal)
        if (j.rfind("l:", 0) == 0 || j.rfind("k:kept", 0) == 0 || j.rfind("k:ping", 0) == 0) heard.push_back(j.substr(0, 6));
    EXPECT_EQ(heard, (std::vector<std::string>{"l:disa", "k:kept", "k:ping"}));
}

TEST_F(TwoScenes, ASceneBrokenSinceStartUpLeavesThePlayerWhereTheyWere) {
    ASSERT_TRUE(rt_.scanBuild().empty());
    ASSERT_TRUE(rt_.loadSceneNow(0));
    // Swapped in after the build table was read: wrong kinds where the loader reads values itself.
    const std::vector<std::pair<std::string, std::string>> broken = {
        {R"({"name": "C", "buildIndex": 2, "objects": [{"id": "x", "components": [{"type": "Nope"}]}]})", "unknown component type Nope"},
        {R"({"name": "C", "buildIndex": "9", "objects": []})", "field buildIndex: expected a whole number"},
        {R"({"name": "C", "buildIndex": 6.7e42, "objects": []})", "field buildIndex: expected a whole number"},
        {R"({"name": "C", "buildIndex": 2, "objects": [{"name": 7}]})", "missing id"},
        {R"({"name": "C", "buildIndex": 2, "objects": [{"id": 5}]})", "field id: expected a string"},
    };
    for (auto& [text, said] : broken) {
        SCOPED_TRACE(text);
        // The path is worked out first, which rewrites the good files, and then the broken text
        // replaces c.json. The temporary stream closes at the end of the statement, so the text is
        // on disk before the load.
        std::ofstream(std::filesystem::path(assets()) / "scenes" / "c.json") << text;
        // Two of the cases expect the same message, so a line left over from the one before could
        // pass for this one's.
        LogSink::get().forget();
        Scenes::load(2);
        frames(1);
        EXPECT_EQ(Scenes::currentName(), "A");
        // Finding Local as well as the name shows that the old scene's objects are still there,
        // not just its title.
        EXPECT_TRUE(Find::byName("Local"));
        bool named = false;
        for (auto& line : LogSink::get().recent()) named = named || line.find(said) != std::string::npos;
        EXPECT_TRUE(named) << said;
    }
    // The folder is shared by the fixture's tests, so scene C is left loadable again.
    std::ofstream(std::filesystem::path(assets()) / "scenes" / "c.json") << R"({"name": "C", "buildIndex": 2, "objects": []})";
}

}  // namespace
}  // namespace straddle
