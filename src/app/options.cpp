/*
 * Turns the arguments into Options, or into the message of the first rule they break. CLI11 only
 * splits the line; after that come unknown arguments, repeats and empty values, then each value is
 * converted, and last the options are checked against each other. Options are filled in along the
 * way, so they count only when the error is empty. ReadScript loads the file that --script names.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <tuple>

#include "common/GameMode.h"
#include "platform/engine/culture.h"
#include "platform/engine/file_io.h"
#include "platform/services/remote_services.h"

namespace app {

std::string Usage() {
    return "usage: videopoker [--data-dir DIR] [--seed N] [--mode NAME] [--culture NAME] "
           "[--fresh]\n"
           "                  [--content FILE] [--cloud URL] [--screen WxH] [--verbose]\n"
           "       videopoker --headless --script FILE [--seed N] [--data-dir DIR] [--mode NAME]\n"
           "                  [--screenshot FILE] [--window] [--fresh] [--culture NAME]\n"
           "                  [--content FILE] [--cloud URL] [--screen WxH] [--verbose]\n";
}

namespace {

// These two tables drive the registration, the search for repeats and the wording of errors. A new
// option also needs its own line in ParseCommandLine, or it is accepted and ignored.
constexpr const char* kValued[] = {"--script",  "--seed",       "--data-dir",
                                   "--mode",    "--screenshot", "--culture",
                                   "--content", "--cloud",      "--screen"};
constexpr const char* kFlags[] = {"--headless", "--window", "--fresh", "--verbose", "--help"};

// The option a CLI11 error is about: its message starts with the option's name, with or
// without the dashes ("--script: 1 required  missing", "fresh was given a disallowed ...").
std::string OptionOf(const CLI::Error& e) {
    std::string name(e.what());
    // The search stops at the first colon or space; with neither, npos is cut down to the full
    // length. "fresh was given ..." becomes "fresh" and then "--fresh", the spelling the tables
    // use.
    name.resize(std::min(name.find_first_of(": "), name.size()));
    if (!name.starts_with("-")) name = "--" + name;
    return name;
}

// "390x844": two whole numbers of pixels, each from 1 to 10000.
std::optional<ScreenSize> ParseScreen(const std::string& v) {
    const size_t x = v.find('x');
    if (x == std::string::npos) return std::nullopt;
    ScreenSize s;
    // For "390x844" the x is at 3, so the halves are characters 0 to 3 and 4 to 7, each end
    // excluded.
    for (auto [from, to, out] :
         {std::tuple{size_t{0}, x, &s.width}, std::tuple{x + 1, v.size(), &s.height}}) {
        const char* end = v.data() + to;
        auto [p, ec] = std::from_chars(v.data() + from, end, *out);
        // The number must fill its half: "390x844x2" fails because the second half, "844x2", stops
        // at its x. An empty half, as in "390x", fails too, and so do 0 and 10001.
        if (ec != std::errc() || p != end || from == to || *out < 1 || *out > 10000)
            return std::nullopt;
    }
    return s;
}

std::string SeedError(const std::string& v) {
    return "--seed needs a whole number from 0 to 18446744073709551615, not '" + v + "'";
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    auto fail = [&](std::string why) {
        r.error = std::move(why);
        return r;
    };

    // CLI11 splits the line; the rules and their wording are the game's own.
    CLI::App cli{"", "videopoker"};
    // Called without a name, this removes CLI11's built-in help, so --help is counted like the
    // other flags and does not interrupt the parse.
    cli.set_help_flag();
    // Unknown arguments are collected for remaining() below instead of being thrown as an error.
    cli.allow_extras();
    std::map<std::string, CLI::Option*> opts;
    // TakeAll keeps every occurrence, so a repeat shows up in count() and gets the game's own
    // message.
    for (const char* name : kValued)
        opts[name] = cli.add_option(name)
                         ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                         ->allow_extra_args(false);
    // The -h alias belongs to CLI11 alone; the key in opts stays "--help". Without flag overrides,
    // "--fresh=false" is an error instead of a quiet false.
    for (const char* name : kFlags)
        opts[name] = cli.add_flag(name == std::string("--help") ? "-h,--help" : name)
                         ->disable_flag_override()
                         ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());  // as CLI11 takes them
        cli.parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
        const std::string name = OptionOf(e);
        const bool flag = std::find(std::begin(kFlags), std::end(kFlags), name) != std::end(kFlags);
        return fail(name + (flag ? " takes no value" : " needs a value"));
    } catch (const CLI::ParseError& e) {
        return fail(e.what());
    }
    if (const auto extra = cli.remaining(); !extra.empty())
        return fail("unknown argument '" + extra.front() + "'");

    // The name must come from the tables above: for another one, operator[] would add a null
    // pointer and this would follow it.
    auto given = [&](const char* name) { return opts[name]->count() > 0; };
    // The map is sorted by name, so with --seed and --mode both repeated, --mode is the one
    // reported.
    for (auto& [name, opt] : opts)
        if (opt->count() > 1) return fail(name + " given twice");
    std::map<std::string, std::string> value;
    for (const char* name : kValued) {
        if (!given(name)) continue;
        const std::string& v = opts[name]->results().front();
        if (v.empty()) return fail(std::string(name) + " needs a value");
        value[name] = v;
    }

    o.headless = given("--headless");
    o.window = given("--window");
    o.fresh = given("--fresh");
    o.verbose = given("--verbose");
    o.help = given("--help");
    if (given("--script")) o.script = value["--script"];
    if (given("--data-dir")) o.dataDir = value["--data-dir"];
    if (given("--screenshot")) o.screenshot = value["--screenshot"];
    if (given("--content")) o.content = value["--content"];
    if (given("--cloud")) {
        std::string why;
        // Such a build refuses --cloud before looking at the URL.
        if (!services::kRemoteServicesAvailable)
            return fail("--cloud: this build has no worker threads, so no cloud services");
        if (!services::ParseCloudUrl(value["--cloud"], why)) return fail("--cloud: " + why);
        o.cloud = value["--cloud"];
    }
    if (given("--screen")) {
        o.screen = ParseScreen(value["--screen"]);
        if (!o.screen)
            return fail("--screen needs WIDTHxHEIGHT in pixels, each 1 to 10000 (390x844), not '" +
                        value["--screen"] + "'");
    }
    if (given("--culture")) {
        const std::string& v = value["--culture"];
        // The lookup only checks the name; Options keeps the text, "en-US" when the option is not
        // given.
        if (!engine::Culture::Find(v)) return fail("unknown --culture '" + v + "'");
        o.culture = v;
    }
    if (given("--seed")) {
        const std::string& v = value["--seed"];
        std::uint64_t seed = 0;
        const char* end = v.data() + v.size();
        auto [p, ec] = std::from_chars(v.data(), end, seed);
        // from_chars takes no minus sign for an unsigned type, so "-1" is refused, not wrapped
        // round. 18446744073709551616 is out of range, and "12x" leaves p short of the end.
        if (ec != std::errc() || p != end) return fail(SeedError(v));
        o.seed = seed;
    }
    if (given("--mode")) {
        using namespace quorl::VideoPoker;
        const std::string& v = value["--mode"];
        const auto mode = ParseGameMode(v);
        if (!mode) {
            std::string known;
            // The names come from the enum's values 0 to kGameModeCount - 1, so the list in the
            // message follows the enum.
            for (int m = 0; m < kGameModeCount; ++m)
                known += (m ? ", " : "") + std::string(GameModeName(static_cast<GameMode>(m)));
            return fail("unknown --mode '" + v + "' (one of " + known + ")");
        }
        o.mode = *mode;
    }

    // Help skips the rules on combinations, so "--headless --help" works without a script; a bad
    // value has already failed above.
    if (o.help) return r;
    if (o.headless && !o.script) return fail("--headless needs --script FILE");
    // A player's own balance lives in the default directory: wiping needs an explicit one.
    if (o.fresh && !o.dataDir) return fail("--fresh needs --data-dir DIR");
    if (!o.headless) {
        for (const char* only : {"--script", "--screenshot", "--window"})
            if (given(only)) return fail(std::string(only) + " needs --headless");
    }
    return r;
}

// On failure `text` is left as it was. The reason in brackets is added only when the file is there
// but could not be read.
bool ReadScript(const std::string& file, std::string& text, std::string& error) {
    const engine::FileRead read = engine::ReadFile(file);
    if (read.text) {
        text = *read.text;
        return true;
    }
    error = "cannot read script " + file + (read.missing ? "" : " (" + read.error + ")");
    return false;
}

}  // namespace app
