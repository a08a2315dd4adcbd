/*
 * Turns the command line into one run of the game and an exit code. main parses the arguments and
 * picks RunScript for a headless run, RunDesktop otherwise. Both check for what they need before a
 * game exists, then start one through StartGame and flush its saves at the end. A scripted run
 * hands the game to a GameHost, because a restart in the script can replace it.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/options.h"
#include "app/script_runner.h"
#include "app/start.h"
#include "art/recipes.h"
#include "platform/draw/offscreen.h"

#if VP_HAVE_DESKTOP
#include "platform/desktop/desktop.h"
#endif

namespace {

constexpr int kBadUsage = 2;

// Says why the game cannot open its window; empty when it can.
std::string WindowUnavailable() {
#if VP_HAVE_DESKTOP
    std::string why;
    if (desktop::DisplayAvailable(why)) return {};
    return "no display (" + why +
           "); run a script without one: videopoker --headless --script FILE";
#else
    return "this build has no desktop window; run a script instead: "
           "videopoker --headless --script FILE";
#endif
}

#if VP_HAVE_DESKTOP
// The window opens at --screen's size when given.
desktop::WindowOptions WindowFor(const app::Options& o) {
    desktop::WindowOptions w;
    if (o.screen) {
        w.width = o.screen->width;
        w.height = o.screen->height;
    }
    return w;
}
#endif

// On failure this prints the reason, sets rc to 1 and returns null; on success rc keeps the
// caller's value.
std::unique_ptr<app::Game> StartGame(const app::Options& o, int& rc) {
    std::string error;
    auto game = app::StartGame(o, error);
    if (!game) {
        std::cerr << "videopoker: " << error << '\n';
        rc = 1;
    }
    return game;
}

// Without VP_HAVE_DESKTOP the reason is never empty, so this returns before a game is started.
int RunDesktop(const app::Options& o) {
    if (const std::string why = WindowUnavailable(); !why.empty()) {
        std::cerr << "videopoker: " << why << '\n';
        return kBadUsage;
    }
    int rc = 0;
    auto game = StartGame(o, rc);
    if (!game) return rc;
#if VP_HAVE_DESKTOP
    rc = desktop::RunWindow(game->engine(), art::GameRecipes(), WindowFor(o));
#endif
    game->Flush();
    return rc;
}

int RunScript(const app::Options& o) {
    // A screenshot is drawn off screen; only the window needs a display.
    if (o.window) {
        if (const std::string why = WindowUnavailable(); !why.empty()) {
            std::cerr << "videopoker: --window: " << why << '\n';
            return kBadUsage;
        }
    }
    std::string script, error;
    // o.script has a value here: main comes this way only for --headless, which ParseCommandLine
    // refuses without --script.
    if (!app::ReadScript(*o.script, script, error)) {
        std::cerr << "videopoker: " << error << '\n';
        return kBadUsage;
    }

    int rc = 0;
    auto game = StartGame(o, rc);
    if (!game) return rc;
    if (!o.window) game->SettleStartUp();
    // From here `game` is null and the host owns the run. With a window, restarting is off:
    // RunWindow works on a reference to this engine, which a restart would destroy.
    app::GameHost host(std::move(game), /*canRestart=*/!o.window);
    app::ScriptRunner runner(host, std::cout, std::cerr);
    runner.Load(script);
#if VP_HAVE_DESKTOP
    if (o.window) {
        const int windowRc = desktop::RunWindow(host.engine(), art::GameRecipes(), WindowFor(o),
                                                [&](engine::Engine&) { return runner.Poll(); });
        // The window can return while lines are still left; Abort turns that into a failed run.
        if (!runner.finished())
            runner.Abort(windowRc ? "the window failed (" + std::to_string(windowRc) + ")"
                                  : "the window was closed before the script ended");
    }
#endif
    if (!o.window) runner.RunHeadless();
    rc = runner.exitCode();
    std::cout.flush();
    // After a restart that failed there is no engine to draw and no game to flush.
    if (!host.HasGame()) return rc;
    // The screenshot is taken even when the script failed, and shows the state it stopped in.
    if (o.screenshot) {
        std::string error;
        if (!draw::SaveScreenshot(host.engine(), art::GameRecipes(), *o.screenshot, error)) {
            std::cerr << "videopoker: --screenshot: " << error << '\n';
            rc = 1;
        }
    }
    host.game().Flush();
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "videopoker: " << parsed.error << '\n' << app::Usage();
        return kBadUsage;
    }
    const app::Options& o = parsed.options;
    if (o.help) {
        std::cout << app::Usage();
        return 0;
    }
    return o.headless ? RunScript(o) : RunDesktop(o);
}
