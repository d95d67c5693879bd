#pragma once
// One piece of work on a thread of its own, whose end the answer gate can ask about and wait for.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/answer_gate.h"

namespace straddle {

class BackgroundJob {
public:
    /// Starts `work` at once on its own thread.
    explicit BackgroundJob(std::function<void()> work);
    /// Waits for the work to end.
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    /// Once true, everything the work wrote is visible to the caller.
    bool done() const;
    void wait() const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable finished_;
    bool done_ = false;
    std::thread thread_;
};

/// The gate's view of a job: ready when it is done; `deliver` hands over what it produced.
AnswerGate::Answer answerOf(std::shared_ptr<BackgroundJob> job, std::function<void()> deliver);

}  // namespace straddle
