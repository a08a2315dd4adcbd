/*
 * Checks how a moment is kept in the settings as text and read back: a write gives one fixed form
 * whatever the culture, and a read also takes the culture's own form. Each test first builds an
 * Engine, because WriteStoredTime and ReadStoredTime are not handed one and work on the settings,
 * clock and log of the engine that is alive. The second argument of a read is a wait in seconds,
 * which shows in the result when the stored value is damaged.
 */
#include "platform/engine/stored_time.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"

using namespace engine;

namespace {

const char* const kCultures[] = {"en-US", "en-GB", "de-DE", "fr-FR"};
// Day 23 cannot be a month and 16 is not 4, so a read that swaps day and month or loses the PM
// cannot pass by chance.
const DateTime kT = DateTime::FromCivil(2026, 12, 23, 16, 49, 33);

// The scan starts at firstIndex rather than 0 and stops before endIndex.
size_t WarningsAbout(Engine& eng, const std::string& needle) {
    size_t n = 0;
    auto& log = eng.log();
    for (size_t i = log.firstIndex(); i < log.endIndex(); ++i)
        if (log.LevelAt(i) == LogLevel::Warning && log.At(i).find(needle) != std::string::npos) ++n;
    return n;
}

// Written under one culture, read under every one: the same moment and the same text.
TEST(StoredTimeTest, TheFixedFormIsTheSameInEveryCulture) {
    for (const char* writer : kCultures) {
        Engine eng({.culture = Culture::Find(writer)});
        // A fraction of a second is not kept, as every text holds whole seconds.
        WriteStoredTime("StoreAdTimer", kT.AddSeconds(0.75));
        EXPECT_EQ(eng.settings().GetString("StoreAdTimer"), "2026-12-23T16:49:33") << writer;
        EXPECT_GE(eng.settings().saveCount(), 1);
        for (const char* reader : kCultures) {
            eng.SetCulture(*Culture::Find(reader));
            EXPECT_EQ(ReadStoredTime("StoreAdTimer", 7200), kT) << writer << " -> " << reader;
        }
    }
}

// Texts earlier versions wrote in the device culture still read, in that culture.
TEST(StoredTimeTest, TheCultureFormWrittenSoFarStillReads) {
    for (const char* name : kCultures) {
        const Culture& c = *Culture::Find(name);
        Engine eng({.culture = &c});
        eng.settings().SetString("RewardCollectTime", kT.ToString(c));
        EXPECT_EQ(ReadStoredTime("RewardCollectTime", 1800), kT) << name;
        EXPECT_EQ(WarningsAbout(eng, "RewardCollectTime"), 0u) << name;
    }
}

TEST(StoredTimeTest, AbsentOrBlankIsNoTime) {
    Engine eng;
    EXPECT_EQ(ReadStoredTime("adWatchedtimeForChip", 1800), std::nullopt);
    for (const char* blank : {"", "   ", "\t\n"}) {
        eng.settings().SetString("adWatchedtimeForChip", blank);
        EXPECT_EQ(ReadStoredTime("adWatchedtimeForChip", 1800), std::nullopt) << '"' << blank;
    }
    EXPECT_EQ(WarningsAbout(eng, "adWatchedtimeForChip"), 0u);
}

// A damaged time starts a full wait from the first read: logged once, and the wait ends.
TEST(StoredTimeTest, ADamagedTimeIsLoggedOnceAndStartsAFullWait) {
    struct Case {
        const char* culture;
        SettingsStore::Value stored;
        const char* shown;
    };
    // February 30 and the trailing Z come close to the fixed form and still count as damaged.
    const Case cases[] = {
        {"en-US", std::string("soon"), "\"soon\""},
        {"en-US", std::string("13/45/2026 4:49:33 PM"), "\"13/45/2026 4:49:33 PM\""},
        {"en-US", std::string("2026-02-30T10:00:00"), "\"2026-02-30T10:00:00\""},
        {"en-US", std::string("2026-12-23T16:49:33Z"), "\"2026-12-23T16:49:33Z\""},
        {"de-DE", std::string("12/23/2026 4:49:33 PM"), "\"12/23/2026 4:49:33 PM\""},
        {"en-US", std::int32_t{5}, "a number"},
    };
    for (const Case& c : cases) {
        Engine eng({.culture = Culture::Find(c.culture)});
        // The half second must vanish: 16:49:33.5 plus 7200 seconds is returned and stored as
        // 18:49:33.
        eng.clock().SetWallClock(kT.AddSeconds(0.5));
        std::visit(
            [&](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                    eng.settings().SetString("StoreAdTimer", v);
                else
                    eng.settings().SetInt("StoreAdTimer", v);
            },
            c.stored);
        const DateTime ends = kT.AddSeconds(7200);
        EXPECT_EQ(ReadStoredTime("StoreAdTimer", 7200), ends) << c.shown;
        // Ten minutes later the end must not move; had the first read not stored it, this one
        // would give 18:59:33.
        eng.clock().MoveWallClock(600);
        EXPECT_EQ(ReadStoredTime("StoreAdTimer", 7200), ends) << c.shown;
        EXPECT_EQ(eng.settings().GetString("StoreAdTimer"), "2026-12-23T18:49:33") << c.shown;
        EXPECT_EQ(WarningsAbout(eng, std::string("\"StoreAdTimer\" holds ") + c.shown), 1u)
            << c.shown;
        // The broader needle counts any warning on this key, so 1 also rules out a second one in
        // other words.
        EXPECT_EQ(WarningsAbout(eng, "StoreAdTimer"), 1u) << c.shown;
    }
}

}  // namespace
