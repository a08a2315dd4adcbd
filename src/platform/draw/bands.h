#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/threads.h"

namespace draw {

// Runs a job on horizontal bands of a frame at once: the calling thread takes one band and
// a few resident workers the others.
class BandPool {
  public:
    // workers: extra threads; -1 picks from the machine (up to 3, none on a single core).
    // Without threads (VP_THREADS=0) there are none and the caller does every band.
    explicit BandPool(int workers = -1);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    int bands() const { return static_cast<int>(threads_.size()) + 1; }
    // Calls job(y0, y1) for every band of [0, height) and returns when all are done.
    void Run(int height, const std::function<void(int, int)>& job);

  private:
    void Work(int index);

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int, int)>* job_ = nullptr;
    int height_ = 0;
    unsigned long generation_ = 0;
    int pending_ = 0;
    bool stop_ = false;
};

}  // namespace draw
