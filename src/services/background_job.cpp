/*
 * Runs one function on a thread of its own and publishes its end through a mutex-guarded flag,
 * which the answer gate can poll or block on.
 */
#include "services/background_job.h"

namespace straddle {

BackgroundJob::BackgroundJob(std::function<void()> work) {
    thread_ = std::thread([this, work = std::move(work)] {
        work();
        // Taking the lock only after the work is what makes its writes visible to whoever then
        // sees done_ true.
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
        finished_.notify_all();
    });
}

BackgroundJob::~BackgroundJob() {
    if (thread_.joinable()) thread_.join();
}

bool BackgroundJob::done() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return done_;
}

void BackgroundJob::wait() const {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return done_; });
}

AnswerGate::Answer answerOf(std::shared_ptr<BackgroundJob> job, std::function<void()> deliver) {
    return {[job] { return job->done(); }, [job] { job->wait(); }, std::move(deliver)};
}

}  // namespace straddle
