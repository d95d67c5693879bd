#pragma once
// The browser has no worker threads: what an outside service answers comes back through the
// browser's own callbacks, between frames. This gate gives those answers the same timing rule
// as the desktop: in a scripted or headless run an answer reaches the game on the frame after
// it was asked for (the frame loop holds that frame until the answer has landed), so the same
// script gives the same log; in free play it is handed over on the first frame after it lands.

#include <functional>

namespace straddle::WebGate {

/// Scripted and headless runs: answers at fixed frames.
void setFixedTiming(bool fixed);
bool fixedTiming();

/// A request made during frame `askedOn` whose answer arrives later by `arrived`; returns its
/// ticket.
int expect(long long askedOn);
void arrived(int ticket);
/// Whether frame `frame` may take ticket's answer now (it has landed, and in fixed timing its
/// frame has come).
bool ready(int ticket, long long frame);
void forget(int ticket);

/// True while frame `frame` must not run yet: an answer due on it is still on its way.
bool holding(long long frame);

/// Runs `done` on the frame after `askedOn` (answers the browser gives at once, such as a local
/// check, keep the same one-frame delay as a fetched answer).
void deliverNextFrame(long long askedOn, std::function<void()> done);
/// Called once a frame (a frame pump): hands over what deliverNextFrame queued.
void pump(long long frame);

}  // namespace straddle::WebGate
