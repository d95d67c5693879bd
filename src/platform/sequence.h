#pragma once
// Timed sequences: step-wise routines written as C++20 coroutines.
//
//   Sequence disableLerp() {
//       co_await wait(1.4f);      // 1.4 s of game time; stands still while the time scale is 0
//       ...
//   }
//   startSequence("disableLerp", disableLerp());
//
// A sequence runs at once up to its first wait. A wait of 0 resumes on the next frame. The engine
// ends a sequence when its component's object is hidden, when the scene unloads, or on
// stopAllSequences(); a component that is only disabled keeps its sequences running.

#include <coroutine>
#include <exception>

namespace straddle {

struct SequenceRecord;  // engine-side bookkeeping of one running sequence

class Sequence {
public:
    struct promise_type {
        SequenceRecord* record = nullptr;  // set by the engine when the sequence starts
        std::exception_ptr failure;

        Sequence get_return_object() {
            return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) { reset(); handle_ = o.handle_; o.handle_ = {}; }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() { reset(); }

    /// Gives the coroutine to the engine, which destroys it when the sequence ends.
    Handle release() { Handle h = handle_; handle_ = {}; return h; }

private:
    void reset() { if (handle_) handle_.destroy(); handle_ = {}; }
    Handle handle_{};
};

/// Awaitable pause of a timed sequence, in game time (or real time when `realTime` is set).
struct WaitSeconds {
    double seconds;
    bool realTime = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);  // defined by the engine's scheduler
    void await_resume() const noexcept {}
};

/// Waits `seconds` of game time; 0 means "until the next frame".
inline WaitSeconds wait(double seconds) { return {seconds, false}; }
/// Waits `seconds` of real time, unaffected by the time scale.
inline WaitSeconds waitReal(double seconds) { return {seconds, true}; }

}  // namespace straddle
