// The page's frame loop: drawing into the canvas, sound, device hooks, touch and keys.

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw/fonts.h"
#include "platform/draw/input.h"
#include "platform/draw/links.h"
#include "platform/draw/renderer.h"
#include "platform/engine/file_io.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/log.h"
#include "platform/web/audio_out.h"
#include "platform/web/web.h"

namespace web {

namespace {

// The page's side lives in the page's script (Module.vpPage); these only hand calls over.
// Sets the canvas's pixel size to its laid-out size at the device's pixel ratio and returns
// both sizes.
EM_JS(void, vp_page_layout, (int* out), { Module.vpPage.layout(out >> 2); });
// Puts `rows` rows of RGBA pixels, `w` wide, into the canvas from row `y` down.
EM_JS(void, vp_page_blit, (const std::uint8_t* rgba, int w, int rows, int y),
      { Module.vpPage.blit(rgba, w, rows, y); });
EM_JS(void, vp_page_vibrate, (), { Module.vpPage.vibrate(); });
EM_JS(void, vp_page_open, (const char* url), { Module.vpPage.open(UTF8ToString(url)); });
EM_JS(void, vp_page_keep_awake, (int on), { Module.vpPage.keepAwake(!!on); });
EM_JS(void, vp_page_store, (), { Module.vpPage.store(); });
EM_JS(void, vp_page_frame_done, (double ms, int changed),
      { Module.vpPage.frameDone(ms, !!changed); });
EM_JS(void, vp_page_script_ended, (int rc), { Module.vpPage.scriptEnded(rc); });
// Another tab has taken the game over: this one runs no frame and takes no input.
EM_JS(int, vp_page_stopped, (), { return Module.vpPage.stopped ? 1 : 0; });

constexpr double kFrame = 1 / 60.0;
constexpr double kMaxFrame = 0.1;    // the longest step: a hidden tab's pause is cut short
constexpr double kIdleWake = 0.095;  // the longest sleep at rest, under kMaxFrame
constexpr double kScriptSlice = 12;  // ms of script frames per animation frame
constexpr int kBlitRows = 64;        // rows turned into the canvas's byte order at a time
constexpr double kWarmSlice = 8;     // ms of an idle frame for the next screen's pictures

class Hooks final : public engine::DeviceHooks {
  public:
    void Vibrate() override { vp_page_vibrate(); }
    void OpenUrl(const std::string& url) override {
        if (!draw::LinkAllowed(url)) {
            engine::LogWarning("link refused (only http, https and mailto open): " +
                               url.substr(0, 200));
            return;
        }
        vp_page_open(url.c_str());
    }
    // A page cannot close itself: quitting leaves the game where it is.
    void Quit() override { engine::LogLine("quit: nothing to do in a page"); }
    void KeepScreenOn(bool on) override { vp_page_keep_awake(on ? 1 : 0); }
};

struct Page {
    Page(draw::Fonts& fonts, const draw::Recipes& recipes, PageOptions o)
        : options(std::move(o)), renderer(fonts, recipes, 0), audio(recipes) {}

    PageOptions options;
    draw::Renderer renderer;
    WebAudioOutput audio;
    Hooks hooks;
    draw::TapTracker taps;
    engine::Engine* engine = nullptr;  // the one the hooks are installed on
    draw::Bitmap frame;
    std::vector<std::uint32_t> rgba;
    bool wholeFrame = true;
    double last = -1;
    std::uint64_t writesStored = 0;
    int cssW = 1, cssH = 1;
    int pixelW = 1, pixelH = 1;
    bool scriptRunning = false;
    bool framePending = false;  // an animation frame is asked for
    long sleepTimer = 0;        // the timeout that ends a sleep at rest, 0 when none
    std::string warmed;         // the expected scene whose pictures were queued
};

Page* g_page = nullptr;

engine::Engine* CurrentEngine() {
    engine::Engine* eng = g_page->options.engine();
    if (eng != g_page->engine) {
        // A new game (a script's restart): the old engine and its hooks are gone.
        g_page->engine = eng;
        g_page->taps = {};
        if (eng) {
            eng->SetAudioOutput(&g_page->audio);
            eng->app().SetHooks(&g_page->hooks);
        }
    }
    return eng;
}

// Canvas units (origin at the centre, y up) of a point in CSS pixels from the canvas's corner.
engine::Vector3 ToCanvas(float x, float y) {
    const float w = static_cast<float>(std::max(1, g_page->cssW));
    const float h = static_cast<float>(std::max(1, g_page->cssH));
    const engine::Vector2 canvas =
        g_page->engine ? g_page->engine->world().canvasSize() : engine::kCanvasSize;
    return {x / w * canvas.x - canvas.x / 2, canvas.y / 2 - y / h * canvas.y, 0};
}

// The canvas element's size, and the scenes laid out for its shape and the edges of it the
// phone's notch and corners take (the page sized it for the screen's shape).
void Layout(engine::Engine& eng) {
    Page& p = *g_page;
    // Pixel width, height; CSS width, height; the unsafe CSS pixels at its top, right, bottom
    // and left.
    int layout[8] = {1, 1, 1, 1, 0, 0, 0, 0};
    vp_page_layout(layout);
    p.pixelW = layout[0];
    p.pixelH = layout[1];
    p.cssW = std::max(1, layout[2]);
    p.cssH = std::max(1, layout[3]);
    const auto f = [](int v) { return static_cast<float>(v); };
    const engine::ScreenFit fit = engine::FitScreen(
        f(p.cssW), f(p.cssH), {f(layout[4]), f(layout[5]), f(layout[6]), f(layout[7])});
    eng.world().SetCanvas(fit.canvas, fit.safe);
}

void StoreIfWritten() {
    const std::uint64_t writes = engine::DirectorySyncsDone();
    if (writes == g_page->writesStored) return;
    g_page->writesStored = writes;
    vp_page_store();
}

void Draw(engine::Engine& eng) {
    Page& p = *g_page;
    const engine::Vector2 canvas = eng.world().canvasSize();
    const int w = std::clamp(p.pixelW, 9, 4 * static_cast<int>(canvas.x));
    const int h = std::clamp(p.pixelH, 16, 4 * static_cast<int>(canvas.y));
    if (p.frame.width != w || p.frame.height != h) {
        p.frame = draw::Bitmap(w, h);
        p.rgba.assign(static_cast<size_t>(w) * kBlitRows, 0);
        p.wholeFrame = true;
    }
    p.renderer.RenderChanged(eng.world(), p.frame);
    std::vector<draw::Renderer::Rows> rows = p.renderer.changedRows();
    if (p.wholeFrame) rows = {{0, h}};
    p.wholeFrame = false;
    // The canvas takes RGBA bytes; the frame is opaque. They are made a few rows at a time, so
    // that the page holds no second copy of the frame.
    for (const auto& r : rows) {
        for (int y0 = r.y0; y0 < r.y1; y0 += kBlitRows) {
            const int n = std::min(kBlitRows, r.y1 - y0);
            for (int i = 0; i < n; ++i) {
                const std::uint32_t* src = p.frame.Row(y0 + i);
                std::uint32_t* dst = p.rgba.data() + static_cast<size_t>(i) * w;
                for (int x = 0; x < w; ++x) {
                    const std::uint32_t c = src[x];
                    dst[x] =
                        0xFF000000u | ((c >> 16) & 0xFFu) | (c & 0xFF00u) | ((c & 0xFFu) << 16);
                }
            }
            vp_page_blit(reinterpret_cast<const std::uint8_t*>(p.rgba.data()), w, n, y0);
        }
    }
}

// The expected next screen's pictures (the menu, during the start-up screen's wait), painted
// a slice at a time in frames that drew nothing, so that its first frame finds them; true
// while some are left.
bool WarmNextScene(engine::Engine& eng) {
    Page& p = *g_page;
    const std::string& next = eng.world().expectedScene();
    if (next.empty()) return false;
    if (next != p.warmed) {
        p.warmed = next;
        engine::World aside;
        if (eng.world().BuildAside(next, aside))
            p.renderer.QueueWarm(aside, p.frame.width, p.frame.height);
        aside.DropAllNow();
    }
    return p.renderer.WarmSome(kWarmSlice);
}

EM_BOOL Frame(double now, void*);

// The next frame on the next animation frame (at once when woken by input).
void RequestFrame() {
    Page& p = *g_page;
    if (p.sleepTimer) {
        emscripten_clear_timeout(p.sleepTimer);
        p.sleepTimer = 0;
    }
    if (p.framePending) return;
    p.framePending = true;
    emscripten_request_animation_frame(Frame, nullptr);
}

void EndSleep(void*) {
    g_page->sleepTimer = 0;
    RequestFrame();
}

// While something moves (or a script runs) frames come with every animation frame. At rest
// the loop sleeps until input or the next routine, delayed call or sound that is due; work the
// engine cannot foresee (a component's own update) is looked at every kIdleWake.
void ScheduleNext(engine::Engine& eng, bool changed, bool warming, double spentMs) {
    Page& p = *g_page;
    const double wake = eng.SecondsToNextWake();
    if (p.scriptRunning || changed || warming || wake < kFrame) {
        RequestFrame();
        return;
    }
    const double ms = std::max(0.0, std::min(wake, kIdleWake) * 1000 - spentMs);
    p.sleepTimer = emscripten_set_timeout(EndSleep, ms, nullptr);
}

EM_BOOL Frame(double now, void*) {
    Page& p = *g_page;
    p.framePending = false;
    engine::Engine* eng = CurrentEngine();
    if (!eng || vp_page_stopped()) return EM_FALSE;
    const double start = emscripten_get_now();
    Layout(*eng);
    if (p.scriptRunning) {
        // As many frames of the virtual clock as fit, then one picture.
        while (emscripten_get_now() - start < kScriptSlice) {
            if (!p.options.perFrame(*eng)) {
                p.scriptRunning = false;
                break;
            }
            eng = CurrentEngine();
            if (!eng) return EM_FALSE;
            eng->Step(p.options.step());
        }
        eng = CurrentEngine();
        if (!eng) return EM_FALSE;
    } else {
        const double dt = p.last < 0 ? 1 / 60.0 : std::clamp((now - p.last) / 1000, 0.0, kMaxFrame);
        eng->Step(static_cast<float>(dt));
    }
    p.last = now;
    const bool whole = p.wholeFrame;
    Layout(*eng);  // a script's restart brings a new engine
    Draw(*eng);
    StoreIfWritten();
    const bool changed = whole || !p.renderer.changedRows().empty();
    vp_page_frame_done(emscripten_get_now() - start, changed ? 1 : 0);
    const bool warming = !changed && !p.scriptRunning && WarmNextScene(*eng);
    if (p.options.perFrame && !p.scriptRunning && p.options.scriptEnded) {
        auto ended = std::move(p.options.scriptEnded);
        p.options.scriptEnded = {};
        const int rc = ended();
        StoreIfWritten();
        vp_page_script_ended(rc);
    }
    if (engine::Engine* next = CurrentEngine())
        ScheduleNext(*next, changed, warming, emscripten_get_now() - start);
    return EM_FALSE;
}

}  // namespace

void RunPage(const draw::Recipes& recipes, PageOptions options) {
    std::string why;
    draw::Fonts* fonts = draw::Fonts::Shared(why);
    if (!fonts) {
        engine::LogError(why);
        return;
    }
    static std::unique_ptr<Page> page;
    page = std::make_unique<Page>(*fonts, recipes, std::move(options));
    g_page = page.get();
    g_page->scriptRunning = static_cast<bool>(g_page->options.perFrame);
    g_page->writesStored = engine::DirectorySyncsDone();
    CurrentEngine();
    RequestFrame();
}

}  // namespace web

// What the page's script calls: pointer and key input, and the page being hidden.
extern "C" {

// kind 0: down, 1: up, 2: cancelled, 3: moved. x, y in CSS pixels from the canvas's top left
// corner.
EMSCRIPTEN_KEEPALIVE void vp_input_pointer(int kind, int id, float x, float y) {
    using namespace web;
    if (!g_page || vp_page_stopped()) return;
    engine::Engine* eng = CurrentEngine();
    if (!eng) return;
    const engine::Vector3 at = ToCanvas(x, y);
    if (kind == 0)
        g_page->taps.Down(eng->world(), id, at);
    else if (kind == 1)
        g_page->taps.Up(eng->world(), id, at);
    else if (kind == 3)
        g_page->taps.Move(eng->world(), id, at);
    else  // a cancelled touch presses nothing
        g_page->taps.Cancel(id);
    RequestFrame();
}

// Wheel notches at x, y (CSS pixels), positive away from the player.
EMSCRIPTEN_KEEPALIVE void vp_input_wheel(float x, float y, float notches) {
    using namespace web;
    if (!g_page || vp_page_stopped()) return;
    if (engine::Engine* eng = CurrentEngine())
        g_page->taps.Wheel(eng->world(), ToCanvas(x, y), notches);
    RequestFrame();
}

// The keys the game answers to, numbered as engine::Key.
EMSCRIPTEN_KEEPALIVE void vp_input_key(int key) {
    using namespace web;
    if (!g_page || vp_page_stopped() || key < 0 || key > static_cast<int>(engine::Key::PageDown))
        return;
    if (engine::Engine* eng = CurrentEngine())
        engine::PressKey(eng->world(), static_cast<engine::Key>(key));
    RequestFrame();
}

// Something outside the game changed (the page's size, its visibility, an answer from the
// network): a frame now, not at the end of a sleep.
EMSCRIPTEN_KEEPALIVE void vp_page_wake() {
    using namespace web;
    if (g_page) RequestFrame();
}

// The page goes out of sight (or is closed): every save held back is written and stored.
EMSCRIPTEN_KEEPALIVE void vp_page_hidden() {
    using namespace web;
    if (!g_page || vp_page_stopped()) return;
    if (g_page->options.flush) g_page->options.flush();
    g_page->writesStored = ~0ull;  // store even when nothing new was written this frame
    StoreIfWritten();
}
}
