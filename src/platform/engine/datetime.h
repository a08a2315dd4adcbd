#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Culture;

// A local date and time, counted in 100 ns ticks since 0001-01-01 00:00:00.
struct DateTime {
    std::int64_t ticks = 0;

    static constexpr std::int64_t kTicksPerSecond = 10'000'000;

    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0);
    // The host's local wall clock: only the engine reads it.
    static DateTime HostLocalNow();
    // The host's time zone ahead of universal time, in seconds (now).
    static std::int64_t HostUtcOffsetSeconds();

    DateTime AddSeconds(double seconds) const;
    double SecondsSince(const DateTime& earlier) const;
    // Whole seconds only, as a text written and read back keeps them.
    DateTime TruncatedToSecond() const;

    struct Civil {
        int year, month, day, hour, minute, second;
    };
    Civil ToCivil() const;

    // "2026-12-23T16:49:33".
    std::string ToIso() const;
    static std::optional<DateTime> ParseIso(std::string_view text);

    // The culture's general date and long time form, e.g. "12/23/2026 4:49:33 PM".
    std::string ToString(const Culture& culture) const;
    static std::optional<DateTime> Parse(std::string_view text, const Culture& culture);

    auto operator<=>(const DateTime&) const = default;
};

}  // namespace engine
