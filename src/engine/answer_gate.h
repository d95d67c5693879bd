#pragma once
// Where an outside service's answer meets the game. The request is made on the frame loop; the
// answer is worked out elsewhere (a thread of its own on the desktop, the browser's event loop on
// the web) and handed to the game here, always on the frame loop, in the order of the requests.
//
// Free play (a window without a script): an answer is handed over at the start of the first
// frame after it is ready, whenever that is.
// Fixed timing (a headless or scripted run): every answer is handed over at the start of exactly
// the kFixedDelayFrames-th frame after the frame of its request, that is 0.1 s later in a run's
// fixed 1/60 s frames, whether the game is paused or not. When that frame comes and the answer is
// not ready, the frame waits for it (as long as the worker's own time limits allow), so the same
// script gives the same log on any machine under any load.
//
// Nothing here knows about threads: what "ready" and "wait" mean is up to whoever asks.

#include <functional>
#include <vector>

namespace straddle {

class AnswerGate {
public:
    static constexpr long long kFixedDelayFrames = 6;

    struct Answer {
        std::function<bool()> ready;    ///< true once worked out; asked on the frame loop
        std::function<void()> wait;     ///< blocks until ready; empty where nothing may block
        std::function<void()> deliver;  ///< hands the answer to the game
    };

    void setFixedTiming(bool fixed) { fixed_ = fixed; }
    bool fixedTiming() const { return fixed_; }

    /// An answer asked for now (during the frame last begun); the ticket withdraws it.
    int expect(Answer answer);
    /// Forgets an answer not yet handed over (its asker is going away).
    void withdraw(int ticket);
    /// At the start of frame `frame`, before anything of the game runs: hands over what is due.
    void deliver(long long frame);
    /// For a loop that must not block (the web): true while frame `frame` would have to wait for
    /// an answer that is not ready. Such a loop runs the frame only once this is false.
    bool holds(long long frame) const;
    size_t waiting() const { return waiting_.size(); }

private:
    struct Waiting {
        int ticket;
        long long due;  ///< the frame it is handed over at, with fixed timing
        Answer answer;
    };
    std::vector<Waiting> waiting_;  ///< in request order
    int nextTicket_ = 1;
    long long frame_ = 0;
    bool fixed_ = true;
};

}  // namespace straddle
