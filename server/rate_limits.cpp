/*
 * Reads the sign-up, login, session and proxy limits from the command line, works out which
 * address a request came from, and holds keys to a rate with token buckets. ParseLimitOption fills
 * a Limits, whose proxy list is the kind ClientAddress expects. RateLimiter alone keeps state: one
 * map of buckets behind a mutex, which Take locks before it calls Sweep.
 */
#include "rate_limits.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace vpserver {

const char* const kLimitsUsage =
    "  --signup-rate N        anonymous sign-ups per minute per client address (default 30)\n"
    "  --signup-burst N       sign-ups an address may make at once (default 60)\n"
    "  --login-rate N         back-end logins per minute per client address (default 120)\n"
    "  --login-burst N        logins an address may make at once (default 240)\n"
    "  --sessions-per-account N  live sessions of one back-end account; a login beyond them\n"
    "                         ends the oldest (default 10)\n"
    "  --trusted-proxy ADDR   a load balancer whose X-Forwarded-For names the client; may be\n"
    "                         given again, or as a comma-separated list\n";

// True means the flag is one of these, even when its value is bad, so a caller has to look at
// problem as well.
bool ParseLimitOption(const std::string& flag, const std::string& value, Limits& limits,
                      std::string& problem) {
    // Stays null for --sessions-per-account, whose field is a size_t and is set separately below.
    double* number = flag == "--signup-rate"    ? &limits.signupsPerMinute
                     : flag == "--signup-burst" ? &limits.signupBurst
                     : flag == "--login-rate"   ? &limits.loginsPerMinute
                     : flag == "--login-burst"  ? &limits.loginBurst
                                                : nullptr;
    if (number || flag == "--sessions-per-account") {
        char* end = nullptr;
        long n = std::strtol(value.c_str(), &end, 10);
        // On overflow strtol returns the largest or smallest long, which the range check refuses;
        // *end catches trailing text such as "30x".
        if (value.empty() || *end || n < 1 || n > 1000000) {
            problem = flag + " needs a whole number from 1 to 1000000";
            return true;
        }
        if (number)
            *number = static_cast<double>(n);
        else
            limits.sessionsPerAccount = static_cast<size_t>(n);
        return true;
    }
    if (flag == "--trusted-proxy") {
        std::stringstream list(value);
        for (std::string addr; std::getline(list, addr, ',');) {
            // Checks only the characters. ClientAddress compares addresses as text, so one must be
            // spelled just as the peer's is.
            if (addr.empty() || addr.find_first_not_of("0123456789abcdefABCDEF.:") != addr.npos) {
                problem = "--trusted-proxy needs IP addresses, as in 127.0.0.1,::1";
                return true;
            }
            limits.trustedProxies.push_back(addr);
        }
        return true;
    }
    return false;
}

std::string ClientAddress(const Request& req, const std::vector<std::string>& trustedProxies) {
    auto trusted = [&](const std::string& a) {
        return std::find(trustedProxies.begin(), trustedProxies.end(), a) != trustedProxies.end();
    };
    // The header is believed only from a trusted peer, since any client can send one of its own.
    if (!trusted(req.peer)) return req.peer;
    std::string client = req.peer;
    // Every X-Forwarded-For header, in order, as one list; walked from the nearest hop back.
    std::vector<std::string> hops;
    for (const auto& [name, value] : req.headers) {
        if (name.size() != 15 || strncasecmp(name.c_str(), "X-Forwarded-For", 15) != 0) continue;
        std::stringstream list(value);
        for (std::string hop; std::getline(list, hop, ',');) {
            auto first = hop.find_first_not_of(" \t"), last = hop.find_last_not_of(" \t");
            hops.push_back(first == hop.npos ? "" : hop.substr(first, last - first + 1));
        }
    }
    // With the peer and Q trusted, the list "X, Y, Q" gives Y: Q is passed over, Y ends the walk,
    // and X, which the client may have made up, is not reached. If all are trusted, the farthest
    // one is returned.
    for (auto it = hops.rbegin(); it != hops.rend(); ++it) {
        if (it->empty()) break;  // a damaged list: trust nothing before it
        client = *it;
        if (!trusted(client)) break;
    }
    return client;
}

int RateLimiter::Take(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    // Sweeps before the lookup, because erasing could invalidate the iterator taken below.
    if (buckets_.size() >= sweepAt_) Sweep(now);
    // A new key starts with a full bucket, so its whole burst is allowed at once.
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& b = it->second;
    if (!fresh) {
        // The default now is read before the lock is taken, so another thread may have stored a
        // later time; a negative gap then adds nothing.
        double elapsed = std::chrono::duration<double>(now - b.at).count();
        b.tokens = std::min(burst_, b.tokens + std::max(0.0, elapsed) * perSecond_);
        b.at = now;
    }
    if (b.tokens >= 1) {
        b.tokens -= 1;
        return 0;
    }
    // At 30 per minute the refill is 0.5 a second: with 0.25 tokens left, 0.75 / 0.5 = 1.5 is
    // rounded up to 2. A refused call takes no token.
    return std::max(1, static_cast<int>(std::ceil((1 - b.tokens) / perSecond_)));
}

// Called with mutex_ held. A refilled bucket is the same as the one a new key gets, so erasing it
// changes no later answer.
void RateLimiter::Sweep(Clock::time_point now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        double elapsed = std::chrono::duration<double>(now - it->second.at).count();
        if (it->second.tokens + elapsed * perSecond_ >= burst_)
            it = buckets_.erase(it);
        else
            ++it;
    }
    // Sweep again once the live buckets have doubled, so a sweep costs O(1) per call.
    sweepAt_ = std::max<size_t>(4096, buckets_.size() * 2);
}

}  // namespace vpserver
