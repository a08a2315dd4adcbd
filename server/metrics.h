#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vpserver {

// What an operator's Prometheus scrapes from /metrics: requests by method and status, their
// latency, connections and the database pool. Lock-free, so every event loop counts at once.
class Metrics {
  public:
    void CountRequest(std::string_view method, int status, double seconds);
    void ConnectionOpened() {
        ++connections_;
        ++opened_;
    }
    void ConnectionClosed() { --connections_; }
    void ConnectionRefused() { ++refused_; }
    int64_t OpenConnections() const { return connections_.load(); }

    // The database pool: tasks waiting for a thread, tasks running, threads.
    void PoolQueued(int delta) { poolQueued_ += delta; }
    void PoolBusy(int delta) { poolBusy_ += delta; }
    void SetPoolThreads(size_t n) { poolThreads_ = static_cast<int64_t>(n); }

    // The Prometheus text exposition format, version 0.0.4.
    std::string Text() const;

  private:
    static constexpr std::array<const char*, 9> kMethods = {
        "GET", "HEAD", "POST", "PUT", "DELETE", "PATCH", "OPTIONS", "TRACE", "other"};
    static constexpr std::array<double, 14> kBuckets = {
        0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10};

    std::array<std::array<std::atomic<uint64_t>, 600>, kMethods.size()> requests_{};
    std::array<std::atomic<uint64_t>, kBuckets.size() + 1> buckets_{};
    std::atomic<uint64_t> latencyMicros_{0}, latencyCount_{0};
    std::atomic<int64_t> connections_{0};
    std::atomic<uint64_t> opened_{0}, refused_{0};
    std::atomic<int64_t> poolQueued_{0}, poolBusy_{0}, poolThreads_{0};
};

}  // namespace vpserver
