#include "platform/engine/write_behind.h"

namespace engine {

WriteBehind::WriteBehind(std::function<void()> write, Options options)
    : write_(std::move(write)), options_(options) {
    if (options_.threads) thread_ = std::thread([this] { Loop(); });
}

WriteBehind::~WriteBehind() {
    Stop();
}

void WriteBehind::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stop_) return;  // stopped already: its owner's destructor, then this one's
    }
    Flush();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void WriteBehind::WriteNow(std::unique_lock<std::mutex>& lock) {
    pending_ = false;
    retrying_ = false;
    writing_ = true;
    nextWrite_ = Clock::now() + options_.gap;
    lock.unlock();
    write_();
    lock.lock();
    writing_ = false;
    idle_.notify_all();
}

void WriteBehind::Retry() {
    std::lock_guard lock(mutex_);
    if (pending_) return;  // a newer request is on its way already
    pending_ = true;
    retrying_ = true;
    nextWrite_ = Clock::now() + options_.retry;
}

void WriteBehind::Request() {
    std::unique_lock lock(mutex_);
    retrying_ = false;
    if (!options_.threads) {
        // Not in the caller's call (a balance change, in the middle of a frame): the next
        // Poll, between frames, writes it.
        pending_ = true;
        return;
    }
    const bool wasPending = pending_;
    pending_ = true;
    // A writer already waiting out its gap picks this one up anyway.
    if (!wasPending) wake_.notify_one();
}

bool WriteBehind::Poll() {
    std::unique_lock lock(mutex_);
    if (!options_.threads && pending_ && !writing_ && Clock::now() >= nextWrite_) WriteNow(lock);
    return pending_;
}

void WriteBehind::Flush() {
    std::unique_lock lock(mutex_);
    if (!options_.threads) {
        if (pending_ && !writing_) WriteNow(lock);
        return;
    }
    ++flushing_;
    wake_.notify_all();
    idle_.wait(lock, [this] { return !writing_ && (!pending_ || retrying_); });
    --flushing_;
}

void WriteBehind::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || pending_; });
        // Stopping, and everything requested is written or was tried once already.
        if (stop_ && (!pending_ || retrying_)) return;
        // A flush hurries a new request, not the retry of one that failed.
        while (pending_ && !stop_ && (flushing_ == 0 || retrying_) && Clock::now() < nextWrite_)
            wake_.wait_until(lock, nextWrite_);
        if (pending_ && !(stop_ && retrying_)) WriteNow(lock);
    }
}

}  // namespace engine
