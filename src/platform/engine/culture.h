#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The device culture: number separators and the general date-time form.
struct Culture {
    std::string name;            // "en-US"
    std::string groupSeparator;  // thousands
    std::string decimalSeparator;
    // Date order and clock: en-US is M/d/yyyy h:mm:ss tt; the others d.M.yyyy or d/M/yyyy
    // with a 24-hour clock.
    enum class DateOrder { MonthDayYear, DayMonthYear };
    DateOrder dateOrder = DateOrder::MonthDayYear;
    std::string dateSeparator = "/";
    bool twelveHour = true;

    static const Culture& EnUs();
    // A known culture by name (en-US, en-GB, de-DE, fr-FR); nullptr when unknown.
    static const Culture* Find(const std::string& name);

    // The numeric format "n0": grouped digits, no decimals.
    std::string FormatN0(std::int64_t value) const;
};

}  // namespace engine
