/*
 * Runs coroutine sequences and delayed calls out of a pool of reusable records. A sequence runs at
 * once up to its first wait, where await_suspend calls suspend and queues a heap entry; runDue
 * later pops what is due and either resumes the coroutine or calls the named operation. A heap
 * entry holds a slot number and a generation, so ending a record leaves its entry queued, to be
 * dropped when it reaches the top. Promises and list links point into the records, which relies on
 * a deque keeping element addresses when it grows at the end.
 */
#include "engine/scheduler.h"

#include <cassert>

#include "engine/runtime.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

namespace {
// Waits are measured on accumulated clocks; a wait of 1.4 s at 1/60 s per frame must land on
// frame 84, not 85, whatever the rounding of the sums.
constexpr double kDueSlack = 1e-6;
}  // namespace

void WaitSeconds::await_suspend(Sequence::Handle h) {
    Runtime* rt = Runtime::current();
    assert(rt && "a timed sequence waited with no runtime");
    rt->scheduler().suspend(h, seconds, realTime);
}

Scheduler::~Scheduler() { clear(false); }

std::uint32_t Scheduler::allocate(Component& owner, std::string_view name, bool delayedCall) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
    }
    SequenceRecord& r = records_[index];
    // The generation must survive the reset. If it restarted at 0, an old heap entry for this slot
    // could match the new record and fire it early.
    std::uint32_t generation = r.generation;
    r = SequenceRecord{};
    r.generation = generation;
    r.index = index;
    r.owner = &owner;
    r.name = std::string(name);
    r.delayedCall = delayedCall;
    // Delayed calls stay out of the owner's list, which is why stopSequences does not reach them.
    if (!delayedCall) link(r);
    owner.adjustPending(1);
    ++live_;
    return index;
}

// The slot must be in use and its coroutine suspended, since destroying a running one is
// undefined. Unlinking and the pending count need the owner, so both come before it is cleared.
void Scheduler::release(std::uint32_t index) {
    SequenceRecord& r = records_[index];
    if (!r.delayedCall) unlink(r);
    if (r.handle) r.handle.destroy();
    r.owner->adjustPending(-1);
    r.handle = {};
    r.owner = nullptr;
    ++r.generation;  // every heap entry that still names this slot is now stale
    free_.push_back(index);
    --live_;
}

void Scheduler::link(SequenceRecord& r) {
    SequenceRecord*& head = r.owner->sequenceList();
    r.prev = nullptr;
    r.next = head;
    if (head) head->prev = &r;
    head = &r;
}

void Scheduler::unlink(SequenceRecord& r) {
    SequenceRecord*& head = r.owner->sequenceList();
    if (r.prev) r.prev->next = r.next; else head = r.next;
    if (r.next) r.next->prev = r.prev;
    r.prev = r.next = nullptr;
}

// The rising order number breaks ties, so entries due at the same time run in the order they were
// queued.
void Scheduler::push(Heap& heap, std::uint32_t index, double due) {
    heap.push({due, order_++, index, records_[index].generation, frameNow});
}

void Scheduler::start(Component& owner, std::string_view name, Sequence sequence) {
    Sequence::Handle h = sequence.release();
    if (!h) return;
    std::uint32_t index = allocate(owner, name, false);
    records_[index].handle = h;
    // This must be set before the first resume: the coroutine may wait straight away, and suspend
    // finds its record through the promise.
    h.promise().record = &records_[index];
    resume(index);
}

void Scheduler::callLater(Component& owner, std::string_view operation, double seconds) {
    std::uint32_t index = allocate(owner, operation, true);
    push(game_, index, gameNow + (seconds > 0 ? seconds : 0));
}

void Scheduler::suspend(Sequence::Handle handle, double seconds, bool realTime) {
    SequenceRecord* r = handle.promise().record;
    assert(r && "a coroutine waited that the scheduler did not start");
    if (realTime)
        push(real_, r->index, realNow + (seconds > 0 ? seconds : 0));
    else
        push(game_, r->index, gameNow + (seconds > 0 ? seconds : 0));
}

// While running is set, a stopSequences call made from inside the coroutine only marks the record,
// and finishResume destroys it after control returns.
void Scheduler::resume(std::uint32_t index) {
    SequenceRecord& r = records_[index];
    r.running = true;
    r.handle.resume();
    finishResume(index);
}

void Scheduler::finishResume(std::uint32_t index) {
    SequenceRecord& r = records_[index];
    r.running = false;
    if (r.handle.done()) {
        if (auto failure = r.handle.promise().failure) {
            Component& owner = *r.owner;
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                if (auto* rt = Runtime::current()) rt->reportFailure(owner, r.name.c_str(), e.what());
            } catch (...) {
                if (auto* rt = Runtime::current()) rt->reportFailure(owner, r.name.c_str(), "unknown failure");
            }
        }
        release(index);
    } else if (r.stopRequested) {
        // The coroutine may have queued a new wait just before yielding; releasing raises the
        // generation, so that entry is dropped later.
        release(index);
    }
}

void Scheduler::stopSequences(Component& owner) {
    SequenceRecord* r = owner.sequenceList();
    while (r) {
        // Read before the release, which clears the links.
        SequenceRecord* next = r->next;
        if (r->running)
            r->stopRequested = true;
        else
            release(r->index);
        r = next;
    }
}

void Scheduler::clear(bool keepPersistent) {
    for (auto& r : records_) {
        if (!r.owner || r.running) continue;
        if (keepPersistent) {
            GameObject* root = &r.owner->gameObject();
            while (root->parent()) root = root->parent();
            if (root->keptAcrossScenes()) continue;
        }
        release(r.index);
    }
}

void Scheduler::runHeap(Heap& heap, double now, long long frame) {
    while (!heap.empty()) {
        Entry e = heap.top();
        if (e.due > now + kDueSlack) break;
        SequenceRecord& r = records_[e.record];
        if (r.generation != e.generation || !r.owner) {  // stopped meanwhile
            heap.pop();
            continue;
        }
        // Queued in this very frame: it waits for the next one. Everything behind it in the
        // heap was queued later still, so the walk ends here.
        if (e.queuedFrame >= frame) break;
        // Popped before anything runs, because the code run below may push onto this same heap.
        heap.pop();
        if (r.delayedCall) {
            Component& owner = *r.owner;
            std::string op = r.name;
            // The slot is freed first, so the operation can queue another call that reuses it.
            // Owner and name are taken out beforehand for that reason.
            release(e.record);
            const OperationInfo* info = owner.type().operation(op);
            Runtime* rt = Runtime::current();
            if (!info || info->arg != ArgKind::None) {
                if (rt) rt->reportFailure(owner, "delayed call", ("no operation " + op).c_str());
                continue;
            }
            if (rt) rt->guarded(owner, op.c_str(), [&] { info->call(owner, OpArg{}); });
        } else {
            resume(e.record);
        }
    }
}

void Scheduler::runDue(double game, double real, long long frame) {
    // The clocks are set before the heaps run, so waits queued by resumed code count from this
    // frame's times.
    gameNow = game;
    realNow = real;
    frameNow = frame;
    runHeap(game_, game, frame);
    runHeap(real_, real, frame);
}

}  // namespace straddle
