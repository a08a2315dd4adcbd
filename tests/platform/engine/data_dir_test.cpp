/*
 * Pins down how ResolveDataDir picks the data directory and what it does when it cannot. The order
 * is an explicit path, then an absolute XDG_DATA_HOME, then HOME, and only the two environment
 * cases add a videopoker subdirectory. Env stands in for the process environment, so the lookups
 * depend on the test's own map, and the expected directories lie in a scratch directory.
 */
#include "platform/engine/data_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "support/scratch_dir.h"

namespace {

using engine::ResolveDataDir;

struct Env {
    std::map<std::string, std::string> vars;
    // Answers as getenv does: null for an unset name, a pointer for a set one, even an empty one.
    // The closure holds `this` and the pointer leads into vars, so the Env must outlive both.
    std::function<const char*(const char*)> fn() const {
        return [this](const char* name) -> const char* {
            auto it = vars.find(name);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
    }
};

TEST(DataDirTest, ChoosesFlagThenXdgThenHomeAndCreatesIt) {
    vptest::ScratchDir tmp;
    const std::string home = (tmp / "home").string();
    const std::string xdg = (tmp / "xdg").string();
    struct Case {
        const char* what;
        std::optional<std::string> cli;
        std::map<std::string, std::string> env;
        std::filesystem::path want;
    };
    const Case cases[] = {
        {"flag wins",
         (tmp / "cli/nested").string(),
         {{"XDG_DATA_HOME", xdg}, {"HOME", home}},
         tmp / "cli/nested"},
        {"xdg", std::nullopt, {{"XDG_DATA_HOME", xdg}, {"HOME", home}}, tmp / "xdg/videopoker"},
        {"empty xdg",
         std::nullopt,
         {{"XDG_DATA_HOME", ""}, {"HOME", home}},
         tmp / "home/.local/share/videopoker"},
        {"relative xdg",
         std::nullopt,
         {{"XDG_DATA_HOME", "rel/dir"}, {"HOME", home}},
         tmp / "home/.local/share/videopoker"},
        {"home only", std::nullopt, {{"HOME", home}}, tmp / "home/.local/share/videopoker"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Env env{c.env};
        const auto dir = ResolveDataDir(c.cli, env.fn());
        EXPECT_EQ(dir, c.want);
        // The flag case needs two levels made, cli and nested, as neither exists beforehand.
        EXPECT_TRUE(std::filesystem::is_directory(dir));
    }
    // An existing directory is used as it is, contents kept.
    vptest::WriteText(tmp / "xdg/videopoker/settings.json", "{}");
    // HOME is left out: an absolute XDG_DATA_HOME is enough by itself.
    const Env env{{{"XDG_DATA_HOME", xdg}}};
    EXPECT_EQ(ResolveDataDir(std::nullopt, env.fn()), tmp / "xdg/videopoker");
    EXPECT_EQ(vptest::ReadText(tmp / "xdg/videopoker/settings.json"), "{}");
}

TEST(DataDirTest, FailsClearlyWhenNoDirectoryCanBeHad) {
    vptest::ScratchDir tmp;
    vptest::WriteText(tmp / "file", "x");
    const Env none{};
    EXPECT_THROW(ResolveDataDir(std::nullopt, none.fn()), std::runtime_error);
    // An empty path from the command line is not taken as the current directory.
    EXPECT_THROW(ResolveDataDir(std::string(), none.fn()), std::runtime_error);
    try {
        ResolveDataDir((tmp / "file").string(), none.fn());
        FAIL() << "a file is no data directory";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find((tmp / "file").string()), std::string::npos);
    }
}

}  // namespace
