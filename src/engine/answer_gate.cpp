#include "engine/answer_gate.h"

#include <algorithm>

namespace straddle {

int AnswerGate::expect(Answer answer) {
    int ticket = nextTicket_++;
    waiting_.push_back({ticket, frame_ + kFixedDelayFrames, std::move(answer)});
    return ticket;
}

void AnswerGate::withdraw(int ticket) {
    std::erase_if(waiting_, [ticket](const Waiting& w) { return w.ticket == ticket; });
}

void AnswerGate::deliver(long long frame) {
    frame_ = frame;
    // Only what was waiting when the frame began: a handler that asks again is answered later.
    const int firstNew = nextTicket_;
    for (;;) {
        auto due = std::find_if(waiting_.begin(), waiting_.end(), [&](const Waiting& w) {
            return w.ticket < firstNew && (fixed_ ? w.due <= frame : w.answer.ready());
        });
        if (due == waiting_.end()) return;
        if (fixed_ && !due->answer.ready()) {
            if (!due->answer.wait) return;  // the loop should have held the frame; later ones wait too
            due->answer.wait();
        }
        // Out of the list before the handler runs: it may withdraw or ask for other answers.
        Answer answer = std::move(due->answer);
        waiting_.erase(due);
        if (answer.deliver) answer.deliver();
    }
}

bool AnswerGate::holds(long long frame) const {
    if (!fixed_) return false;
    return std::any_of(waiting_.begin(), waiting_.end(),
                       [&](const Waiting& w) { return w.due <= frame && !w.answer.ready(); });
}

}  // namespace straddle
