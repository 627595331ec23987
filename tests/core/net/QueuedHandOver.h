/*
 * Queues posted jobs under a mutex so that a test decides when they run: another thread adds them
 * with post(), the test waits for one with waitForJob() and runs them with runAll().
 */
#pragma once

#include "core/net/HandOver.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace quillet::testing {

// Keeps hand-overs until the test runs them, as a busy main thread would.
class QueuedHandOver final : public HandOver {
public:
    void post(std::function<void()> job) override {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        posted_.notify_all();
    }
    bool waitForJob(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return posted_.wait_for(lock, limit, [&] { return !jobs_.empty(); });
    }
    std::size_t pending() {
        std::lock_guard lock(mutex_);
        return jobs_.size();
    }
    void runAll() {
        std::deque<std::function<void()>> jobs;
        {
            std::lock_guard lock(mutex_);
            // Taking the jobs out under the lock and running them without it lets a job, or a
            // thread it releases, call post() without deadlock; jobs added meanwhile wait for the
            // next runAll().
            jobs.swap(jobs_);
        }
        for (auto& job : jobs)
            job();
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> jobs_;
};

} // namespace quillet::testing
