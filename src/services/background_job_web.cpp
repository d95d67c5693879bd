// The browser has no threads: a job runs to its end where it is started, and is done at once.
// The answer gate still hands its result to the game on the frame the desktop's would reach it.
#include "services/background_job.h"

namespace straddle {

BackgroundJob::BackgroundJob(std::function<void()> work) {
    work();
    done_ = true;
}

BackgroundJob::~BackgroundJob() = default;

bool BackgroundJob::done() const { return done_; }

void BackgroundJob::wait() const {}

AnswerGate::Answer answerOf(std::shared_ptr<BackgroundJob> job, std::function<void()> deliver) {
    return {[job] { return job->done(); }, {}, std::move(deliver)};
}

}  // namespace straddle
