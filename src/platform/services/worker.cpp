/*
 * Jobs wait in a mutex-guarded queue for one thread, or run inside Enqueue without one. Stop lets
 * that queue drain before joining. From then on ended_ makes Enqueue drop jobs.
 */
#include "platform/services/worker.h"

namespace services {

SerialWorker::SerialWorker(bool threads) : threads_(threads) {
    if (threads_) thread_ = std::thread([this] { Loop(); });
}

SerialWorker::~SerialWorker() {
    Stop();
}

void SerialWorker::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        if (!threads_) ended_ = true;
    }
    if (!thread_.joinable()) return;
    wake_.notify_all();
    thread_.join();
}

void SerialWorker::Enqueue(std::function<void()> job) {
    std::unique_lock lock(mutex_);
    if (ended_) return;  // stopped: nobody would run it
    if (!threads_) {
        // Unlocked first, so the job may itself call Enqueue.
        lock.unlock();
        job();
        return;
    }
    jobs_.push_back(std::move(job));
    lock.unlock();
    wake_.notify_one();
}

void SerialWorker::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) {
            ended_ = true;  // stopping, and everything handed over has run
            return;
        }
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock as the pop, so Wait cannot take a job in progress for an idle
        // worker.
        busy_ = true;
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
}

void SerialWorker::DropPending() {
    // Declared before the lock, so the dropped jobs are destroyed after it is released.
    std::deque<std::function<void()>> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(jobs_);
}

void SerialWorker::Wait() {
    if (!threads_) return;  // inline work is done when it returns
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

}  // namespace services
