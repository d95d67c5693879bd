#pragma once
// Timed sequences and delayed calls. Pending entries sit in two heaps (game time and real
// time); a frame pops only what has fallen due, so the cost grows with what is due, not with
// what is pending.

#include <cstdint>
#include <deque>
#include <queue>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/sequence.h"

namespace straddle {

struct SequenceRecord {
    Component* owner = nullptr;
    std::string name;          ///< sequence name, or the operation of a delayed call
    Sequence::Handle handle{}; ///< empty for a delayed call
    bool delayedCall = false;
    bool running = false;       ///< inside resume() right now
    bool stopRequested = false; ///< stopped while running; destroyed when it yields
    std::uint32_t generation = 0;
    std::uint32_t index = 0;         ///< slot in the scheduler's pool
    SequenceRecord* prev = nullptr;  ///< links in the owner's list of sequences
    SequenceRecord* next = nullptr;
};

class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();

    /// Starts a sequence: runs it to its first wait now.
    void start(Component& owner, std::string_view name, Sequence sequence);
    /// Calls `operation` on `owner` after `seconds` of game time.
    void callLater(Component& owner, std::string_view operation, double seconds);
    /// Ends every timed sequence of the component (delayed calls stay).
    void stopSequences(Component& owner);
    /// Ends everything pending whose owner is not kept across scenes (or everything).
    void clear(bool keepPersistent);

    /// Resumes what has fallen due by the given clocks; entries queued during frame `frame`
    /// wait at least until the next frame.
    void runDue(double gameNow, double realNow, long long frame);

    /// Called by a waiting sequence (WaitSeconds::await_suspend).
    void suspend(Sequence::Handle handle, double seconds, bool realTime);

    std::size_t pending() const { return live_; }

    /// Clock values the scheduler measures waits from; set by the runtime each frame.
    double gameNow = 0, realNow = 0;
    long long frameNow = 0;

private:
    struct Entry {
        double due;
        std::uint64_t order;
        std::uint32_t record;
        std::uint32_t generation;
        long long queuedFrame;
        bool operator>(const Entry& o) const { return due != o.due ? due > o.due : order > o.order; }
    };
    using Heap = std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>>;

    std::uint32_t allocate(Component& owner, std::string_view name, bool delayedCall);
    void release(std::uint32_t index);
    void link(SequenceRecord& r);
    void unlink(SequenceRecord& r);
    void push(Heap& heap, std::uint32_t index, double due);
    void runHeap(Heap& heap, double now, long long frame);
    void resume(std::uint32_t index);
    void finishResume(std::uint32_t index);

    std::deque<SequenceRecord> records_;
    std::vector<std::uint32_t> free_;
    Heap game_, real_;
    std::uint64_t order_ = 0;
    std::size_t live_ = 0;
};

}  // namespace straddle
