/*
 * Counts finished HTTP requests by method, status and duration, and writes these counters out as
 * Prometheus text together with those for connections, the database pool and memory. CountRequest
 * adds to atomic arrays that Text reads later, and neither takes a lock. A scrape under load may
 * therefore find a request in one counter and not yet in another.
 */
#include "metrics.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace vpserver {

void Metrics::CountRequest(std::string_view method, int status, double seconds) {
    // Starts at the last slot, "other", which the loop leaves out, so an unknown method adds no
    // label of its own.
    size_t m = kMethods.size() - 1;
    for (size_t i = 0; i + 1 < kMethods.size(); ++i)
        if (method == kMethods[i]) m = i;
    // The status is used as an array index, and Text prints only 100 to 599, so anything outside
    // is counted as 500.
    if (status < 100 || status >= 600) status = 500;
    ++requests_[m][static_cast<size_t>(status)];
    size_t b = 0;
    // Bounds are inclusive, as the label le demands. 0.003 s passes 0.0005, 0.001 and 0.0025 and
    // stops at index 3, the 0.005 bucket; anything over 10 s falls into the extra slot at the end.
    while (b < kBuckets.size() && seconds > kBuckets[b])
        ++b;
    ++buckets_[b];
    // Kept in whole microseconds so the sum fits an integer atomic; Text turns it back into
    // seconds.
    latencyMicros_ += static_cast<uint64_t>(seconds * 1e6);
    ++latencyCount_;
}

std::string Metrics::Text() const {
    std::string out;
    auto line = [&out](const std::string& text) { out += text + "\n"; };
    // %g writes the bucket bounds in their short form, "0.0025" and not "0.002500".
    auto num = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return std::string(buf);
    };

    line("# HELP videopoker_http_requests_total Requests answered, by method and status.");
    line("# TYPE videopoker_http_requests_total counter");
    // Pairs that have not occurred are left out, which spares the scrape up to 4500 lines of
    // zeros.
    for (size_t m = 0; m < kMethods.size(); ++m)
        for (size_t s = 100; s < 600; ++s)
            if (auto n = requests_[m][s].load())
                line(std::string("videopoker_http_requests_total{method=\"") + kMethods[m] +
                     "\",code=\"" + std::to_string(s) + "\"} " + std::to_string(n));

    line(
        "# HELP videopoker_http_request_duration_seconds From a request's head read to its "
        "answer written.");
    line("# TYPE videopoker_http_request_duration_seconds histogram");
    // Each request sits in one bucket, but the format wants running totals: counts of 2, 0, 3 are
    // printed as 2, 2, 5.
    uint64_t cumulative = 0;
    for (size_t b = 0; b < kBuckets.size(); ++b) {
        cumulative += buckets_[b].load();
        line("videopoker_http_request_duration_seconds_bucket{le=\"" + num(kBuckets[b]) + "\"} " +
             std::to_string(cumulative));
    }
    cumulative += buckets_[kBuckets.size()].load();
    line("videopoker_http_request_duration_seconds_bucket{le=\"+Inf\"} " +
         std::to_string(cumulative));
    line("videopoker_http_request_duration_seconds_sum " + num(latencyMicros_.load() / 1e6));
    line("videopoker_http_request_duration_seconds_count " + std::to_string(latencyCount_.load()));

    line("# HELP videopoker_http_open_connections Client connections open now.");
    line("# TYPE videopoker_http_open_connections gauge");
    line("videopoker_http_open_connections " + std::to_string(connections_.load()));
    line("# HELP videopoker_http_connections_total Client connections accepted.");
    line("# TYPE videopoker_http_connections_total counter");
    line("videopoker_http_connections_total " + std::to_string(opened_.load()));
    line(
        "# HELP videopoker_http_connections_refused_total Connections refused with 503 at the "
        "connection cap.");
    line("# TYPE videopoker_http_connections_refused_total counter");
    line("videopoker_http_connections_refused_total " + std::to_string(refused_.load()));

    line("# HELP videopoker_db_pool_threads Threads that run the database work.");
    line("# TYPE videopoker_db_pool_threads gauge");
    line("videopoker_db_pool_threads " + std::to_string(poolThreads_.load()));
    line("# HELP videopoker_db_pool_busy Database tasks running now.");
    line("# TYPE videopoker_db_pool_busy gauge");
    line("videopoker_db_pool_busy " + std::to_string(poolBusy_.load()));
    line("# HELP videopoker_db_pool_queued Database tasks waiting for a thread.");
    line("# TYPE videopoker_db_pool_queued gauge");
    line("videopoker_db_pool_queued " + std::to_string(poolQueued_.load()));

    // Resident memory, as the standard process collector names it.
    std::ifstream statm("/proc/self/statm");
    // The first two fields of statm are the total and the resident size, both in pages. If they
    // cannot be read, the metric is left out.
    long pages = 0, resident = 0;
    if (statm >> pages >> resident) {
        line("# HELP process_resident_memory_bytes Resident memory size in bytes.");
        line("# TYPE process_resident_memory_bytes gauge");
        line("process_resident_memory_bytes " + std::to_string(resident * ::sysconf(_SC_PAGESIZE)));
    }
    return out;
}

}  // namespace vpserver
