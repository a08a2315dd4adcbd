/*
 * Splits a frame's rows into near-equal bands and runs one job on them in parallel, the first band
 * on the caller and the rest on resident workers. Run publishes the job under the mutex and bumps
 * a generation counter; each worker wakes on the change, does its band and counts pending_ down,
 * and Run returns once that reaches zero.
 */
#include "platform/draw/bands.h"

#include <algorithm>

namespace draw {

BandPool::BandPool(int workers) {
#if !VP_THREADS
    workers = 0;
#endif
    if (workers < 0) {
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        // An unknown core count is reported as 0, so -1 clamps to no workers; 8 cores give 3.
        workers = std::clamp(cores - 1, 0, 3);
    }
    for (int i = 0; i < workers; ++i)
        threads_.emplace_back([this, i] { Work(i + 1); });
}

BandPool::~BandPool() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_)
        t.join();
}

void BandPool::Run(int height, const std::function<void(int, int)>& job) {
    const int n = bands();
    if (n == 1) {
        job(0, height);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // A bare pointer is enough: Run does not return until each worker has finished with the
        // job.
        job_ = &job;
        height_ = height;
        pending_ = n - 1;
        ++generation_;
    }
    wake_.notify_all();
    job(0, height / n);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    job_ = nullptr;
}

void BandPool::Work(int index) {
    unsigned long seen = 0;
    for (;;) {
        const std::function<void(int, int)>* job = nullptr;
        int height = 0;
        {
            std::unique_lock lock(mutex_);
            // A worker still busy when the notification comes sees the new generation here before
            // it sleeps.
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
            job = job_;
            height = height_;
        }
        // Neighbours compute their shared edge alike, so no row is lost or doubled: height 10 in 4
        // bands splits at 2, 5 and 7.
        const int n = bands();
        (*job)(height * index / n, height * (index + 1) / n);
        {
            std::lock_guard lock(mutex_);
            if (--pending_ == 0) done_.notify_one();
        }
    }
}

}  // namespace draw
