// Input as a frame sees it: the one question "did anything go down or up this frame" that lets
// the per-frame readers skip their dozen key and button reads.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/input_state.h"

namespace straddle {
namespace {

// Feeds events to a fresh input state, opens a frame with beginFrame and asks what that frame
// sees. The first test takes a list of frames and judges only the last, which tells an edge from a
// key that is merely held. The second starts from a pad press and checks which later event takes
// the controller out of use.
TEST(InputState, AnyDownOrUpIsSetExactlyOnFramesWithAnEdge) {
    using Feed = std::function<void(InputState&)>;
    // A frame with no events: after a press it shows that the edge lasts one frame while the key
    // stays down.
    auto none = [](InputState&) {};
    struct Case {
        const char* what;
        std::vector<Feed> frames;  ///< what is fed before each frame
        bool expected;              ///< after the last frame
    };
    // An edge is a change of state, not an event: a second down on a held key, or an up on a key
    // that was never down, does not count. Stick movement does not count either.
    const Case cases[] = {
        {"nothing fed", {none}, false},
        {"a key goes down", {[](InputState& s) { s.keyEvent(Key::Left, true); }}, true},
        {"a key stays held", {[](InputState& s) { s.keyEvent(Key::Left, true); }, none}, false},
        {"a held key goes down again", {[](InputState& s) { s.keyEvent(Key::Left, true); },
                                        [](InputState& s) { s.keyEvent(Key::Left, true); }}, false},
        {"a key goes up", {[](InputState& s) { s.keyEvent(Key::Left, true); },
                           [](InputState& s) { s.keyEvent(Key::Left, false); }}, true},
        {"a key that was never down goes up", {[](InputState& s) { s.keyEvent(Key::Left, false); }}, false},
        {"a pad button goes down", {[](InputState& s) { s.padButtonEvent(PadButton::X, true); }}, true},
        {"a pad button goes up", {[](InputState& s) { s.padButtonEvent(PadButton::X, true); },
                                  [](InputState& s) { s.padButtonEvent(PadButton::X, false); }}, true},
        {"a pad button stays held", {[](InputState& s) { s.padButtonEvent(PadButton::X, true); }, none}, false},
        {"a stick moves", {[](InputState& s) { s.padAxisEvent(PadAxis::LeftX, 0.8f); }}, false},
        {"the edge is gone a frame later", {[](InputState& s) { s.keyEvent(Key::Tab, true); },
                                            [](InputState& s) { s.keyEvent(Key::Tab, false); }, none}, false},
    };
    for (const Case& c : cases) {
        InputState s;
        for (const Feed& feed : c.frames) {
            // Events go in before beginFrame, which makes them part of the frame it opens.
            feed(s);
            s.beginFrame();
        }
        EXPECT_EQ(s.anyDownOrUp(), c.expected) << c.what;
    }
}

TEST(InputState, TheControllerIsInUseFromItsFirstPressUntilAKeyOrAPointerIsUsed) {
    using Feed = std::function<void(InputState&)>;
    struct Case {
        const char* what;
        Feed after;  ///< fed the frame after a pad button went down
        bool inUse;
    };
    // Here the event itself counts, not a change of state: letting go of a key that was never down
    // still ends the controller's use, though the same event is no edge in the test above. The
    // stick belongs to the controller and keeps it in use.
    const Case cases[] = {
        {"nothing more", [](InputState&) {}, true},
        {"a key", [](InputState& s) { s.keyEvent(Key::Up, true); }, false},
        {"a key let go", [](InputState& s) { s.keyEvent(Key::Up, false); }, false},
        {"a touch", [](InputState& s) { s.touchEvent(0, {5, 5}, true); }, false},
        {"the stick", [](InputState& s) { s.padAxisEvent(PadAxis::LeftX, 0.8f); }, true},
    };
    for (const Case& c : cases) {
        InputState s;
        EXPECT_FALSE(s.padInUse()) << c.what;
        s.padButtonEvent(PadButton::A, true);
        s.beginFrame();
        // Checked before the case's own event, so that a false below can only come from that event
        // or its frame.
        EXPECT_TRUE(s.padInUse()) << c.what;
        c.after(s);
        s.beginFrame();
        EXPECT_EQ(s.padInUse(), c.inUse) << c.what;
    }
}

}  // namespace
}  // namespace straddle
