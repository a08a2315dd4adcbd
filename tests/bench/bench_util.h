#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace vpbench {

using Clock = std::chrono::steady_clock;

inline double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Per-call timings of a benchmark, reported as median and tail counters (microseconds).
class Samples {
  public:
    void Add(double us) { us_.push_back(us); }
    void Report(benchmark::State& state, const std::string& prefix = "") {
        if (us_.empty()) return;
        std::sort(us_.begin(), us_.end());
        auto at = [&](double q) { return us_[static_cast<size_t>(q * (us_.size() - 1))]; };
        state.counters[prefix + "median_us"] = at(0.5);
        state.counters[prefix + "p99_us"] = at(0.99);
        state.counters[prefix + "max_us"] = us_.back();
    }

  private:
    std::vector<double> us_;
};

}  // namespace vpbench
