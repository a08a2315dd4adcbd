#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/engine/threads.h"

namespace services {

// Runs the jobs of a service one after another: on a thread of its own, or inline on the
// caller's thread where the platform has none (the job's completion is posted all the same).
class SerialWorker {
  public:
    explicit SerialWorker(bool threads = engine::kThreadsByDefault);
    // Stops as Stop does.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Callable from any thread.
    void Enqueue(std::function<void()> job);
    // Blocks until the jobs handed over so far have run.
    void Wait();
    // Forgets the jobs that have not started.
    void DropPending();
    // Runs every job handed over so far and joins the thread; later jobs are dropped. Its
    // owner calls it first in its destructor, before freeing what the jobs use.
    void Stop();
    bool threaded() const { return threads_; }

  private:
    void Loop();
    bool threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    bool ended_ = false;  // stopped: jobs handed over now are dropped
    std::thread thread_;
};

}  // namespace services
