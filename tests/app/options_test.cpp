/*
 * Checks how app::ParseCommandLine turns a list of arguments into options or a single error text.
 * The tests hand it plain strings, with no program name in front, and an empty error means that
 * the line was accepted. Error texts are compared whole, so a reworded message has to be changed
 * in these tables too.
 */
#include "app/options.h"

#include "platform/engine/threads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// The arguments have to satisfy each other as well: --window and --script go with --headless, and
// --fresh needs --data-dir, so dropping one of those fails the whole line. Both spellings of a
// value are used, "--seed=7" and "--data-dir /tmp/d".
TEST(OptionsTest, ReadsEveryOption) {
    const auto r = app::ParseCommandLine(
        {"--headless", "--script", "a.vps", "--seed=7", "--data-dir", "/tmp/d", "--mode",
         "DEUCES_WILD", "--screenshot", "s.png", "--window", "--fresh", "--culture", "de-DE",
         "--content=c.json", "--verbose", "--screen", "390x844"});
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_TRUE(o.headless && o.window && o.fresh);
    EXPECT_EQ(o.script, "a.vps");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.mode, quorl::VideoPoker::GameMode::DEUCES_WILD);
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.culture, "de-DE");
    EXPECT_EQ(o.content, "c.json");
    EXPECT_TRUE(o.verbose);
    // ASSERT rather than EXPECT, because the next two lines dereference the size.
    ASSERT_TRUE(o.screen);
    EXPECT_EQ(o.screen->width, 390);
    EXPECT_EQ(o.screen->height, 844);
}

// A build without threads has no cloud services to offer.
TEST(OptionsTest, TheCloudIsAPlainServerAddress) {
    struct Case {
        const char* url;
        const char* error;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080", ""},
        {"https://cloud.example", ""},
        {"ftp://cloud.example", "--cloud: the cloud address must start with http:// or https://"},
        {"http://cloud.example/x;rm",
         "--cloud: the cloud address needs a host name or IPv4 address (no path)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const auto r = app::ParseCommandLine({"--cloud", c.url});
        // Without worker threads even a well-formed address gets this one error, so the expected
        // texts in the table count only in builds that have threads.
        if (!engine::kThreadsByDefault) {
            EXPECT_EQ(r.error, "--cloud: this build has no worker threads, so no cloud services");
            continue;
        }
        EXPECT_EQ(r.error, c.error);
        // An expected error of "" starts with the terminating zero, which is false, so the address
        // itself must come back; for a refused address the option must stay empty.
        EXPECT_EQ(r.options.cloud, *c.error ? std::nullopt : std::optional<std::string>(c.url));
    }
}

TEST(OptionsTest, DefaultsToTheWindowedGame) {
    const auto r = app::ParseCommandLine({});
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.seed);
    EXPECT_FALSE(r.options.mode);
    EXPECT_EQ(r.options.culture, "en-US");
}

TEST(OptionsTest, NamesTheProblemWithABadCommandLine) {
    // A value is taken from the next argument even if it looks like an option: "--seed --fresh"
    // complains about the number '--fresh'. An empty value counts as a missing one.
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit seed can hold.
    const struct {
        Args args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown argument '--bogus'"},
        {{"play"}, "unknown argument 'play'"},
        {{"--headless"}, "--headless needs --script FILE"},
        {{"--script", "a.vps"}, "--script needs --headless"},
        {{"--window"}, "--window needs --headless"},
        {{"--headless", "--script"}, "--script needs a value"},
        {{"--headless", "--script="}, "--script needs a value"},
        {{"--seed", "7", "--seed", "8"}, "--seed given twice"},
        {{"--fresh=yes"}, "--fresh takes no value"},
        {{"--verbose=1"}, "--verbose takes no value"},
        {{"--content"}, "--content needs a value"},
        {{"--content", ""}, "--content needs a value"},
        {{"--verbose", "--verbose"}, "--verbose given twice"},
        {{"--seed", "--fresh"},
         "--seed needs a whole number from 0 to 18446744073709551615, not '--fresh'"},
        {{"--fresh"}, "--fresh needs --data-dir DIR"},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 18446744073709551615, not '-1'"},
        {{"--seed", "7x"}, "--seed needs a whole number from 0 to 18446744073709551615, not '7x'"},
        {{"--seed", "18446744073709551616"},
         "--seed needs a whole number from 0 to 18446744073709551615, not "
         "'18446744073709551616'"},
        {{"--mode", "jacks"},
         "unknown --mode 'jacks' (one of JACKS_OR_BETTER, DEUCES_WILD, TEN_OR_BETTER, "
         "JOKER_POKER, BONUS_POKER, BONUS_POKER_DELUXE, DOUBLE_BONUS, DOUBLE_DOUBLE_BONUS, "
         "TRIPLE_DOUBLE_BONUS, ACES_AND_FACES)"},
        {{"--culture", "xx-XX"}, "unknown --culture 'xx-XX'"},
        {{"--screen", "390"},
         "--screen needs WIDTHxHEIGHT in pixels, each 1 to 10000 (390x844), not '390'"},
        {{"--screen", "390x"},
         "--screen needs WIDTHxHEIGHT in pixels, each 1 to 10000 (390x844), not '390x'"},
        {{"--screen", "0x844"},
         "--screen needs WIDTHxHEIGHT in pixels, each 1 to 10000 (390x844), not '0x844'"},
        {{"--screen", "390x844x2"},
         "--screen needs WIDTHxHEIGHT in pixels, each 1 to 10000 (390x844), not '390x844x2'"},
        {{"--screen", "-390x844"},
         "--screen needs WIDTHxHEIGHT in pixels, each 1 to 10000 (390x844), not '-390x844'"},
    };
    for (const auto& c : cases) {
        const auto r = app::ParseCommandLine(c.args);
        // The arguments are printed on failure because several rows share nearly the same message.
        EXPECT_EQ(r.error, c.error) << testing::PrintToString(c.args);
    }
}

TEST(OptionsTest, HelpNeedsNothingElse) {
    // On its own --headless is an error for lack of a script; asking for help lifts that demand.
    const auto r = app::ParseCommandLine({"--headless", "--help"});
    EXPECT_EQ(r.error, "");
    EXPECT_TRUE(r.options.help);
}

}  // namespace
