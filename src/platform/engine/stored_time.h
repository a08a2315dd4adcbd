#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/culture.h"
#include "platform/engine/datetime.h"

namespace engine {

// Date-times in the settings store are local time in one fixed text, "2026-12-23T16:49:33",
// whatever the device culture, so a change of language or region cannot break them.

// The stored text of t, to the whole second.
std::string StoredTimeText(DateTime t);
// The fixed form, or the culture's general form that earlier versions wrote; nullopt when
// the text is neither.
std::optional<DateTime> ParseStoredTime(std::string_view text, const Culture& culture);
// The device's current time as a stored time reads back: whole seconds.
DateTime StoredNow();

// The moment stored under key in the settings store; nullopt when absent or blank. A text that
// does not parse (or an entry that is not text) is logged and replaced, saved, by now plus
// cooldownSeconds: a damaged time starts a full wait rather than making a reward due, and
// that wait ends.
std::optional<DateTime> ReadStoredTime(const std::string& key, double cooldownSeconds);
// Stores t under key in the fixed form and saves.
void WriteStoredTime(const std::string& key, DateTime t);

}  // namespace engine
