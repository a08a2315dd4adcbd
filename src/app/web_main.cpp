// The game in a page: the browser's frame loop drives it, and a QA script given on the page's
// address runs on the virtual clock as the headless runner runs it.

#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/element_path.h"
#include "app/game.h"
#include "app/options.h"
#include "app/script_runner.h"
#include "app/start.h"
#include "art/recipes.h"
#include "platform/engine/element.h"
#include "platform/engine/hit_test.h"
#include "platform/web/web.h"
#include "scenes/content.h"

namespace {

std::unique_ptr<app::GameHost> g_host;
std::unique_ptr<app::ScriptRunner> g_runner;

engine::Element* Find(const char* path) {
    if (!g_host || !g_host->HasGame() || !path) return nullptr;
    std::string error;
    return app::FindElement(g_host->engine().world(), path, error);
}

}  // namespace

// What the browser test asks of the page, as a QA script would: where to touch, what is shown.
// Looking only: the touches themselves go through the page's input like a finger's.
extern "C" {

// The point (canvas units) a finger touches to press the element; 0 while it cannot be pressed
// (hidden, locked, still coming in) or nothing reaches it.
EMSCRIPTEN_KEEPALIVE int vp_qa_point(const char* path, float* out) {
    engine::Element* e = Find(path);
    if (!e || !engine::CannotPress(*e).empty()) return 0;
    const auto at = engine::TapPoint(g_host->engine().world(), *e);
    if (!at) return 0;
    out[0] = at->x;
    out[1] = at->y;
    return 1;
}

// The element's bounds in canvas units (left, top, right, bottom; y up); 0 when missing.
EMSCRIPTEN_KEEPALIVE int vp_qa_rect(const char* path, float* out) {
    engine::Element* e = Find(path);
    if (!e) return 0;
    const engine::Affine t = e->WorldTransform();
    const float w = e->size.x / 2, h = e->size.y / 2;
    float l = 1e9f, r = -1e9f, b = 1e9f, top = -1e9f;
    for (const engine::Vector3 c : {engine::Vector3{-w, -h, 0}, engine::Vector3{w, -h, 0},
                                    engine::Vector3{-w, h, 0}, engine::Vector3{w, h, 0}}) {
        const engine::Vector3 p = t.Apply(c);
        l = std::min(l, p.x);
        r = std::max(r, p.x);
        b = std::min(b, p.y);
        top = std::max(top, p.y);
    }
    out[0] = l;
    out[1] = top;
    out[2] = r;
    out[3] = b;
    return 1;
}

// The canvas's size in canvas units (width, height) and its safe edges (top, right, bottom,
// left): the page's shape as the scenes lay out for it.
EMSCRIPTEN_KEEPALIVE void vp_qa_canvas(float* out) {
    const engine::World& world = g_host->engine().world();
    const engine::Insets& safe = world.safeArea();
    const float v[6] = {world.canvasSize().x, world.canvasSize().y, safe.top,
                        safe.right,           safe.bottom,          safe.left};
    std::copy(std::begin(v), std::end(v), out);
}

// The text the element shows (as `print` gives it), "" when none; null when it is missing.
EMSCRIPTEN_KEEPALIVE const char* vp_qa_text(const char* path) {
    static std::string text;
    engine::Element* e = Find(path);
    if (!e) return nullptr;
    const std::string* shown = app::ShownText(*e);
    text = shown ? *shown : "";
    return text.c_str();
}

// 1 when the element and its ancestors are active, 0 when hidden, -1 when missing.
EMSCRIPTEN_KEEPALIVE int vp_qa_shown(const char* path) {
    engine::Element* e = Find(path);
    if (!e) return -1;
    for (; e; e = e->parent())
        if (!e->activeSelf()) return 0;
    return 1;
}
}

// The page passes its options as a command line: the data directory, the content file and,
// for QA, --seed and --script.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "videopoker: " << parsed.error << '\n';
        return 2;
    }
    app::Options o = parsed.options;
    if (!o.dataDir) o.dataDir = web::kDataDir;
    std::string script, error;
    if (o.script && !app::ReadScript(*o.script, script, error)) {
        std::cerr << "videopoker: " << error << '\n';
        return 2;
    }
    auto game = app::StartGame(o, error);
    if (!game) {
        std::cerr << "videopoker: " << error << '\n';
        return 1;
    }
    // A script starts where the headless runner's does: past the start-up screen. Not with the
    // cloud on: its answers come from the page's event loop, which cannot run until main returns.
    const bool cloud = o.cloud || !scenes::CurrentContent().cloudURL.empty();
    if (o.script && !cloud) game->SettleStartUp();
    g_host = std::make_unique<app::GameHost>(std::move(game));

    web::PageOptions page;
    page.engine = [] { return g_host->HasGame() ? &g_host->engine() : nullptr; };
    page.flush = [] {
        if (g_host->HasGame()) g_host->game().Flush();
    };
    if (o.script) {
        g_runner = std::make_unique<app::ScriptRunner>(*g_host, std::cout, std::cerr);
        g_runner->Load(script);
        page.perFrame = [](engine::Engine&) {
            const bool more = g_runner->Poll();
            std::cout.flush();
            return more;
        };
        page.step = [] { return g_runner->NextFrameStep(); };
        page.scriptEnded = [] {
            std::cout.flush();
            if (g_host->HasGame()) g_host->game().Flush();
            return g_runner->exitCode();
        };
    }
    web::RunPage(art::GameRecipes(), std::move(page));
    return 0;
}
