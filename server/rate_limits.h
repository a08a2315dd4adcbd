#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "http_message.h"

namespace vpserver {

// What one client address may do, and whose word on the address is taken.
struct Limits {
    // Anonymous sign-ups and back-end logins: a bucket of `burst` per address, refilled at
    // `perMinute`.
    double signupsPerMinute = 30, signupBurst = 60;
    double loginsPerMinute = 120, loginBurst = 240;
    // Live sessions per back-end account; a login beyond them ends the oldest.
    size_t sessionsPerAccount = 10;
    // Peers whose X-Forwarded-For names the client (the load balancers in front).
    std::vector<std::string> trustedProxies;
};

// Reads one of the limits' command-line options into `limits`. False when `flag` is none of
// them; `problem` says what is wrong with a bad value.
bool ParseLimitOption(const std::string& flag, const std::string& value, Limits& limits,
                      std::string& problem);
extern const char* const kLimitsUsage;

// The client's address: the peer's, or, when the peer is a trusted proxy, the last address in
// X-Forwarded-For that is not one of them (each proxy appends the address it saw).
std::string ClientAddress(const Request& req, const std::vector<std::string>& trustedProxies);

// A token bucket per key. Thread-safe; forgets the keys whose bucket has refilled, so a storm
// from many addresses costs no memory once it ends.
class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;
    RateLimiter(double perMinute, double burst) : perSecond_(perMinute / 60), burst_(burst) {}

    // Takes one token for `key`; 0 when allowed, else the whole seconds until one is there.
    int Take(const std::string& key, Clock::time_point now = Clock::now());

  private:
    struct Bucket {
        double tokens;
        Clock::time_point at;
    };
    void Sweep(Clock::time_point now);

    double perSecond_, burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    size_t sweepAt_ = 4096;
};

}  // namespace vpserver
