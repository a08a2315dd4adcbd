/*
 * Converts between a count of ticks, civil date fields and two text forms. FromCivil and ToCivil
 * are the centre: the formatters start from ToCivil, and the parsers check their fields with
 * ValidCivil before they call FromCivil. Text carries whole seconds, so fractions of a second are
 * lost on the way through it.
 */
#include "platform/engine/datetime.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/engine/culture.h"

namespace engine {

namespace {

namespace chr = std::chrono;

// 0001-01-01, where the ticks start, as a day of the system clock's calendar.
constexpr chr::sys_days kEpoch = chr::sys_days{chr::year{1} / chr::January / 1};
constexpr std::int64_t kTicksPerDay = 86400 * DateTime::kTicksPerSecond;

// The ranges are tested first because the chrono month and day types hold only small values, and a
// large number could turn into a valid one in the cast. The last step rejects days the month
// lacks, such as 30 February or 29 February 2026. A leap second, 60, is rejected as well.
bool ValidCivil(int y, int mo, int d, int h, int mi, int s) {
    if (y < 1 || y > 9999 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31) return false;
    return chr::year_month_day{chr::year{y}, chr::month{static_cast<unsigned>(mo)},
                               chr::day{static_cast<unsigned>(d)}}
        .ok();
}

// Splits text into runs of digits and runs of letters; everything else separates.
std::vector<std::string_view> Tokens(std::string_view t) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < t.size()) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        const bool digit = c >= '0' && c <= '9';
        const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!digit && !alpha) {
            ++i;
            continue;
        }
        // A run also ends where digits meet letters, so "33PM" gives "33" and "PM" just as "33 PM"
        // does.
        size_t j = i;
        while (j < t.size()) {
            const unsigned char k = static_cast<unsigned char>(t[j]);
            const bool kd = k >= '0' && k <= '9';
            const bool ka = (k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z');
            if (digit ? !kd : !ka) break;
            ++j;
        }
        out.push_back(t.substr(i, j - i));
        i = j;
    }
    return out;
}

// Four digits at most, which cannot overflow an int; the end pointer check refuses a token that is
// not a number throughout.
bool ToInt(std::string_view s, int& v) {
    if (s.empty() || s.size() > 4) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

// Does not check its fields, so callers with outside input must validate first. Year 9999 comes to
// about 3.2e18 ticks, well within 64 bits.
DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    const chr::sys_days date{chr::year{year} / month / day};
    const std::int64_t days = (date - kEpoch).count();
    return {days * kTicksPerDay + (hour * 3600LL + minute * 60LL + second) * kTicksPerSecond};
}

DateTime DateTime::HostLocalNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0.
    return FromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                     tm.tm_sec);
}

std::int64_t DateTime::HostUtcOffsetSeconds() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The offset holds for this moment, so it includes daylight saving time when that is in force.
    return tm.tm_gmtoff;
}

DateTime DateTime::AddSeconds(double seconds) const {
    // The cast cuts toward zero, so anything finer than a tick is dropped.
    return {ticks + static_cast<std::int64_t>(seconds * static_cast<double>(kTicksPerSecond))};
}

double DateTime::SecondsSince(const DateTime& earlier) const {
    // Subtracts as integers first: ticks of present-day dates are too large for a double to hold
    // exactly, while their difference is usually small enough.
    return static_cast<double>(ticks - earlier.ticks) / static_cast<double>(kTicksPerSecond);
}

DateTime DateTime::TruncatedToSecond() const {
    return {ticks - ticks % kTicksPerSecond};
}

DateTime::Civil DateTime::ToCivil() const {
    Civil c{};
    // The quotient is whole days since 0001-01-01 and the remainder the time of day: 60573 seconds
    // split into 16:49:33. This relies on ticks not being negative.
    const std::int64_t days = ticks / kTicksPerDay;
    std::int64_t rest = (ticks % kTicksPerDay) / kTicksPerSecond;
    const chr::year_month_day date{kEpoch + chr::days{days}};
    c.year = static_cast<int>(date.year());
    c.month = static_cast<int>(static_cast<unsigned>(date.month()));
    c.day = static_cast<int>(static_cast<unsigned>(date.day()));
    c.hour = static_cast<int>(rest / 3600);
    c.minute = static_cast<int>(rest / 60 % 60);
    c.second = static_cast<int>(rest % 60);
    return c;
}

std::string DateTime::ToIso() const {
    const Civil c = ToCivil();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, c.hour,
                  c.minute, c.second);
    return buf;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    int y, mo, d, h, mi, s;
    char tail;
    const std::string str(text);
    // The extra %c must fail to match: anything after the seconds, such as "Z" or ".5", makes the
    // count 7 and the text is refused. The widths are upper limits, so "2026-1-2T3:4:5" is
    // accepted.
    if (std::sscanf(str.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
        return std::nullopt;
    if (!ValidCivil(y, mo, d, h, mi, s)) return std::nullopt;
    return FromCivil(y, mo, d, h, mi, s);
}

std::string DateTime::ToString(const Culture& culture) const {
    const Civil c = ToCivil();
    char buf[64];
    const char* sep = culture.dateSeparator.c_str();
    if (culture.twelveHour) {
        // Hours 0 and 12 both show as 12, and 13 shows as 1; AM or PM tells them apart.
        const int h12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
        std::snprintf(buf, sizeof buf, "%d%s%d%s%d %d:%02d:%02d %s", c.month, sep, c.day, sep,
                      c.year, h12, c.minute, c.second, c.hour < 12 ? "AM" : "PM");
    } else {
        std::snprintf(buf, sizeof buf, "%02d%s%02d%s%04d %02d:%02d:%02d", c.day, sep, c.month, sep,
                      c.year, c.hour, c.minute, c.second);
    }
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text, const Culture& culture) {
    const auto tok = Tokens(text);
    // The separators themselves are not compared, only the number of tokens. A 24-hour culture
    // therefore refuses a trailing "PM", and a 12-hour one refuses text without it.
    if (tok.size() != 6 + (culture.twelveHour ? 1 : 0)) return std::nullopt;
    int v[6];
    for (int i = 0; i < 6; ++i)
        if (!ToInt(tok[i], v[i])) return std::nullopt;
    int mo = v[0], d = v[1];
    // The first two numbers were read as month and day; "23/12/2026" in a day-first culture
    // becomes month 12, day 23 here.
    if (culture.dateOrder == Culture::DateOrder::DayMonthYear) std::swap(mo, d);
    int y = v[2], h = v[3], mi = v[4], s = v[5];
    if (culture.twelveHour) {
        const std::string_view ampm = tok[6];
        // Hour 0 or 13 has no place on a 12-hour clock. Below, 12 AM becomes 0, 12 PM stays 12 and
        // 4 PM becomes 16; only capital AM and PM are taken.
        if (h < 1 || h > 12) return std::nullopt;
        if (ampm == "AM")
            h = h == 12 ? 0 : h;
        else if (ampm == "PM")
            h = h == 12 ? 12 : h + 12;
        else
            return std::nullopt;
    }
    if (!ValidCivil(y, mo, d, h, mi, s)) return std::nullopt;
    return FromCivil(y, mo, d, h, mi, s);
}

}  // namespace engine
