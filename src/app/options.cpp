#include "app/options.h"

#include <charconv>

#include "cards/GameMode.h"
#include "platform/engine/culture.h"

namespace app {

std::string Usage() {
    return "usage: videopoker [--data-dir DIR] [--seed N] [--mode NAME] [--culture NAME] "
           "[--fresh] [--verbose]\n"
           "       videopoker --headless --script FILE [--seed N] [--data-dir DIR] [--mode NAME]\n"
           "                  [--screenshot FILE] [--window] [--fresh] [--culture NAME] "
           "[--verbose]\n";
}

namespace {

bool TakesValue(const std::string& name) {
    return name == "--script" || name == "--seed" || name == "--data-dir" || name == "--mode" ||
           name == "--screenshot" || name == "--culture";
}

bool IsFlag(const std::string& name) {
    return name == "--headless" || name == "--window" || name == "--fresh" || name == "--help" ||
           name == "-h" || name == "--verbose";
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    std::vector<std::string> seen;
    auto fail = [&](std::string why) {
        r.error = std::move(why);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        if (!TakesValue(name) && !IsFlag(name)) return fail("unknown argument '" + args[i] + "'");
        for (const auto& s : seen)
            if (s == name) return fail(name + " given twice");
        seen.push_back(name);
        if (IsFlag(name)) {
            if (value) return fail(name + " takes no value");
            if (name == "--headless") o.headless = true;
            if (name == "--window") o.window = true;
            if (name == "--fresh") o.fresh = true;
            if (name == "--verbose") o.verbose = true;
            if (name == "--help" || name == "-h") o.help = true;
            continue;
        }
        if (!value) {
            if (i + 1 >= args.size()) return fail(name + " needs a value");
            value = args[++i];
        }
        if (value->empty()) return fail(name + " needs a value");
        if (name == "--script") o.script = *value;
        if (name == "--data-dir") o.dataDir = *value;
        if (name == "--screenshot") o.screenshot = *value;
        if (name == "--culture") {
            if (!engine::Culture::Find(*value)) return fail("unknown --culture '" + *value + "'");
            o.culture = *value;
        }
        if (name == "--seed") {
            std::uint64_t seed = 0;
            const char* end = value->data() + value->size();
            auto [p, ec] = std::from_chars(value->data(), end, seed);
            if (ec != std::errc() || p != end)
                return fail("--seed needs a whole number from 0 to 18446744073709551615, not '" +
                            *value + "'");
            o.seed = seed;
        }
        if (name == "--mode") {
            using namespace quorl::VideoPoker;
            const auto mode = ParseGameMode(*value);
            if (!mode) {
                std::string known;
                for (int m = 0; m < kGameModeCount; ++m)
                    known += (m ? ", " : "") + std::string(GameModeName(static_cast<GameMode>(m)));
                return fail("unknown --mode '" + *value + "' (one of " + known + ")");
            }
            o.mode = *mode;
        }
    }
    if (o.help) return r;
    if (o.headless && !o.script) return fail("--headless needs --script FILE");
    // A player's own balance lives in the default directory: wiping needs an explicit one.
    if (o.fresh && !o.dataDir) return fail("--fresh needs --data-dir DIR");
    if (!o.headless) {
        for (const char* only : {"--script", "--screenshot", "--window"})
            for (const auto& s : seen)
                if (s == only) return fail(std::string(only) + " needs --headless");
    }
    return r;
}

}  // namespace app
