/*
 * Keeps moments such as the end of a wait in the settings store as culture-independent text and
 * reads them back. Writing saves at once, and a read that meets an unusable entry also writes, so
 * reading can change the store.
 */
#include "platform/engine/stored_time.h"

#include <variant>

#include "platform/engine/engine.h"

namespace engine {

std::string StoredTimeText(DateTime t) {
    return t.TruncatedToSecond().ToIso();
}

std::optional<DateTime> ParseStoredTime(std::string_view text, const Culture& culture) {
    // Tried first, so text in the fixed form reads the same under any culture.
    if (auto t = DateTime::ParseIso(text)) return t;
    return DateTime::Parse(text, culture);
}

DateTime StoredNow() {
    return Time().Now().TruncatedToSecond();
}

std::optional<DateTime> ReadStoredTime(const std::string& key, double cooldownSeconds) {
    auto& prefs = Prefs();
    const auto stored = prefs.Get(key);
    if (!stored) return std::nullopt;
    const std::string* text = std::get_if<std::string>(&*stored);
    if (text && text->find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
    if (text)
        if (auto t = ParseStoredTime(*text, CurrentCulture())) return t;
    // With a cooldown of 3600, bad text read at 10:00:00 becomes 11:00:00, which later reads parse
    // and return unchanged.
    const DateTime waitEnds = StoredNow().AddSeconds(cooldownSeconds);
    LogWarning("Stored time \"" + key + "\" holds " +
               (text ? "\"" + *text + "\"" : std::string("a number")) +
               ", not a date-time; waiting until " + StoredTimeText(waitEnds));
    // Written back so the wait runs from now instead of restarting at every read.
    WriteStoredTime(key, waitEnds);
    return waitEnds;
}

void WriteStoredTime(const std::string& key, DateTime t) {
    Prefs().SetString(key, StoredTimeText(t));
    Prefs().Save();
}

}  // namespace engine
