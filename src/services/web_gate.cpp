/*
 * Tracks answers still on their way as tickets and answers already at hand as queued callbacks,
 * all in one function-local static. A ticket goes from expect through arrived to ready and stays
 * in the map until forget erases it; an unknown ticket is ignored by arrived and is not ready.
 */
#include "services/web_gate.h"

#include <map>
#include <utility>
#include <vector>

namespace straddle::WebGate {

namespace {
struct Ticket {
    long long due = 0;
    bool landed = false;
};
struct Queued {
    long long due;
    std::function<void()> done;
};
struct Gate {
    bool fixed = false;
    int next = 1;
    std::map<int, Ticket> tickets;
    std::vector<Queued> queued;
};
Gate& gate() {
    static Gate g;
    return g;
}
}  // namespace

void setFixedTiming(bool fixed) { gate().fixed = fixed; }
bool fixedTiming() { return gate().fixed; }

// Asked on frame 10, the ticket is due on 11: in fixed timing holding(11) stays true until arrived
// marks it.
int expect(long long askedOn) {
    int id = gate().next++;
    gate().tickets[id] = Ticket{askedOn + 1, false};
    return id;
}

void arrived(int ticket) {
    auto it = gate().tickets.find(ticket);
    if (it != gate().tickets.end()) it->second.landed = true;
}

bool ready(int ticket, long long frame) {
    auto it = gate().tickets.find(ticket);
    if (it == gate().tickets.end() || !it->second.landed) return false;
    return !gate().fixed || frame >= it->second.due;
}

void forget(int ticket) { gate().tickets.erase(ticket); }

bool holding(long long frame) {
    if (!gate().fixed) return false;
    for (auto& [_, t] : gate().tickets)
        if (!t.landed && frame >= t.due) return true;
    return false;
}

void deliverNextFrame(long long askedOn, std::function<void()> done) {
    gate().queued.push_back({askedOn + 1, std::move(done)});
}

void pump(long long frame) {
    // Due entries leave the queue before any callback runs, so a callback may queue another
    // without upsetting the iteration.
    std::vector<Queued> due;
    auto& q = gate().queued;
    for (auto it = q.begin(); it != q.end();) {
        if (it->due <= frame) {
            due.push_back(std::move(*it));
            it = q.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& d : due) d.done();
}

}  // namespace straddle::WebGate
