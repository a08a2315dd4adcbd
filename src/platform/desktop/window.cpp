// The game window: drawing, sound, device hooks and input on SDL2.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include "platform/desktop/audio_out.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/links.h"
#include "platform/desktop/quiet_stderr.h"
#include "platform/draw/fonts.h"
#include "platform/draw/input.h"
#include "platform/draw/renderer.h"
#include "platform/engine/element.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/ui.h"

namespace desktop {

using draw::Bitmap;
using draw::Fonts;
using draw::Renderer;

namespace {

constexpr double kShakeSeconds = 0.35;
constexpr double kFrame = 1 / 60.0;
// The longest frame the game is stepped with, and the longest wait at rest (under it, so
// that game time keeps up with the clock).
constexpr double kMaxFrame = 0.1;
constexpr double kIdleWake = 0.095;

// The keys the game answers to; the scene decides what each presses.
std::optional<engine::Key> KeyOf(SDL_Keycode k) {
    using engine::Key;
    if (k >= SDLK_1 && k <= SDLK_5)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (k - SDLK_1));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_5)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (k - SDLK_KP_1));
    if (k == SDLK_SPACE) return Key::Space;
    if (k == SDLK_RETURN || k == SDLK_KP_ENTER) return Key::Enter;
    if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) return Key::Escape;
    if (k == SDLK_UP) return Key::Up;
    if (k == SDLK_DOWN) return Key::Down;
    if (k == SDLK_PAGEUP) return Key::PageUp;
    if (k == SDLK_PAGEDOWN) return Key::PageDown;
    return std::nullopt;
}

class Hooks final : public engine::DeviceHooks {
  public:
    void Vibrate() override { shakeStart = SDL_GetTicks64() / 1000.0; }
    void OpenUrl(const std::string& url) override {
        std::string why;
        if (!OpenLink(url, why)) engine::LogWarning(why);
    }
    void Quit() override { quit = true; }
    void KeepScreenOn(bool on) override {
        if (on)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }

    double shakeStart = -1;
    bool quit = false;
};

// Holds what the game plays before the mixer opens (it opens after the first frame is on
// screen, so that a slow sound server does not keep the window blank), then hands it on.
class QueuedOutput final : public engine::AudioOutput {
  public:
    void Play(const void* src, const engine::AudioClip& clip, float volume, bool loop) override {
        calls_.push_back([=](engine::AudioOutput& o) { o.Play(src, clip, volume, loop); });
    }
    void PlayOneShot(const void* src, const engine::AudioClip& clip, float volume) override {
        calls_.push_back([=](engine::AudioOutput& o) { o.PlayOneShot(src, clip, volume); });
    }
    void Stop(const void* src) override {
        calls_.push_back([=](engine::AudioOutput& o) { o.Stop(src); });
    }
    void Pause(const void* src) override {
        calls_.push_back([=](engine::AudioOutput& o) { o.Pause(src); });
    }
    void Resume(const void* src) override {
        calls_.push_back([=](engine::AudioOutput& o) { o.Resume(src); });
    }
    void SetVolume(const void* src, float volume) override {
        calls_.push_back([=](engine::AudioOutput& o) { o.SetVolume(src, volume); });
    }
    void HandTo(engine::AudioOutput& out) {
        for (auto& call : calls_)
            call(out);
        calls_.clear();
    }

  private:
    std::vector<std::function<void(engine::AudioOutput&)>> calls_;
};

// Where the canvas sits in the window: the window's shape within 9:16 to 9:21 (and 3:4), as
// large as it holds, centred, black bars beyond.
engine::ScreenFit Fit(SDL_Renderer* r) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    return engine::FitScreen(static_cast<float>(w), static_cast<float>(h));
}

// Canvas units (origin at the centre, y up) of a point in window coordinates.
engine::Vector3 ToCanvas(SDL_Window* win, SDL_Renderer* r, float wx, float wy) {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(win, &ww, &wh);
    SDL_GetRendererOutputSize(r, &ow, &oh);
    const float px = wx * ow / std::max(1, ww), py = wy * oh / std::max(1, wh);
    const engine::ScreenFit v = Fit(r);
    return {(px - v.x) / v.scale - v.canvas.x / 2, v.canvas.y / 2 - (py - v.y) / v.scale, 0};
}

struct Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    ~Sdl() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

int Fail(const std::string& line) {
    std::fprintf(stderr, "videopoker: %s\n", line.c_str());
    if (engine::Engine::HasCurrent()) engine::LogLine(line);
    return 1;
}

}  // namespace

namespace {
// Only drivers that show a window count as a display: SDL would otherwise fall back to its
// offscreen driver and "open" a window nobody sees. Asking for a driver by name (tests ask
// for the offscreen one) still gets it.
void ChooseVideoDrivers() {
    if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland,kmsdrm");
}
}  // namespace

bool DisplayAvailable(std::string& why) {
    ChooseVideoDrivers();
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const std::string error = SDL_GetError();
        why = error.find("not available") != std::string::npos
                  ? "SDL found no X11, Wayland or KMS screen"
                  : "SDL: " + error;
        return false;
    }
    const bool any = SDL_GetNumVideoDisplays() > 0;
    if (!any) why = "SDL: no screen attached";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return any;
}

int RunWindow(engine::Engine& eng, const draw::Recipes& recipes, const WindowOptions& options,
              std::function<bool(engine::Engine&)> perFrame) {
    std::string why;
    Fonts* fonts = Fonts::Shared(why);
    if (!fonts) return Fail(why);

    Sdl sdl;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    ChooseVideoDrivers();
    bool videoUp = false;
    {
        QuietStderr quiet;
        videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    if (!videoUp) return Fail(std::string("no display could be opened (") + SDL_GetError() + ")");
    sdl.window = SDL_CreateWindow("Video Poker", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(90, options.width), std::max(160, options.height),
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sdl.window) return Fail(std::string("cannot open the window (") + SDL_GetError() + ")");
    {
        // The game's own chip as the window's icon.
        Bitmap icon = recipes.Picture("chip_1", 64, 64, *fonts);
        if (SDL_Surface* s =
                SDL_CreateRGBSurfaceWithFormatFrom(icon.px.data(), icon.width, icon.height, 32,
                                                   icon.width * 4, SDL_PIXELFORMAT_ARGB8888)) {
            SDL_SetWindowIcon(sdl.window, s);
            SDL_FreeSurface(s);
        }
    }
    // The game composites each frame itself at the window's size, so SDL only copies it into
    // the window's own framebuffer: a GPU driver (Mesa's alone holds some 90 MB and a thread
    // per core) is loaded only where the window has no framebuffer of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl.renderer) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
        sdl.renderer = SDL_CreateRenderer(sdl.window, -1,
                                          SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    if (!sdl.renderer)
        return Fail(std::string("cannot draw in the window (") + SDL_GetError() + ")");

    QueuedOutput queued;
    std::unique_ptr<MixerOutput> audio;
    bool audioTried = false;
    eng.SetAudioOutput(&queued);
    Hooks hooks;
    eng.app().SetHooks(&hooks);

    // The frame is drawn at the size the canvas takes in the window, so it is copied 1:1.
    Renderer renderer(*fonts, recipes);
    Bitmap frame;
    draw::TapTracker taps;
    auto press = [&](SDL_FingerID id, float wx, float wy) {
        taps.Down(eng.world(), id, ToCanvas(sdl.window, sdl.renderer, wx, wy));
    };
    auto move = [&](SDL_FingerID id, float wx, float wy) {
        taps.Move(eng.world(), id, ToCanvas(sdl.window, sdl.renderer, wx, wy));
    };
    auto release = [&](SDL_FingerID id, float wx, float wy) {
        taps.Up(eng.world(), id, ToCanvas(sdl.window, sdl.renderer, wx, wy));
    };
    constexpr SDL_FingerID kMouse = -1;
    bool upload = true;    // the whole frame goes to the texture
    bool present = false;  // show the frame again though nothing in it changed

    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto seconds = [&] { return SDL_GetPerformanceCounter() / freq; };
    double last = seconds();
    double sleep = 0;  // how long to wait for an event before the next frame
    bool running = true;
    while (running) {
        SDL_Event ev;
        // At rest the wait ends with the first event; the others are taken as they come.
        bool waited =
            sleep > 0 && SDL_WaitEventTimeout(&ev, static_cast<int>(std::ceil(sleep * 1000)));
        while (waited || SDL_PollEvent(&ev)) {
            waited = false;
            switch (ev.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
                        press(kMouse, static_cast<float>(ev.button.x),
                              static_cast<float>(ev.button.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID)
                        release(kMouse, static_cast<float>(ev.button.x),
                                static_cast<float>(ev.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    if ((ev.motion.state & SDL_BUTTON_LMASK) &&
                        ev.motion.which != SDL_TOUCH_MOUSEID)
                        move(kMouse, static_cast<float>(ev.motion.x),
                             static_cast<float>(ev.motion.y));
                    break;
                case SDL_MOUSEWHEEL: {
                    if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
                    int mx = 0, my = 0;
                    SDL_GetMouseState(&mx, &my);
                    float notches = ev.wheel.preciseY;
                    if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                    taps.Wheel(eng.world(),
                               ToCanvas(sdl.window, sdl.renderer, static_cast<float>(mx),
                                        static_cast<float>(my)),
                               notches);
                    break;
                }
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    int ww = 1, wh = 1;
                    SDL_GetWindowSize(sdl.window, &ww, &wh);
                    const float wx = ev.tfinger.x * ww, wy = ev.tfinger.y * wh;
                    if (ev.type == SDL_FINGERDOWN)
                        press(ev.tfinger.fingerId, wx, wy);
                    else if (ev.type == SDL_FINGERMOTION)
                        move(ev.tfinger.fingerId, wx, wy);
                    else
                        release(ev.tfinger.fingerId, wx, wy);
                    break;
                }
                case SDL_KEYDOWN: {
                    const auto key = KeyOf(ev.key.keysym.sym);
                    // A held arrow or page key goes on scrolling; a held button key presses once.
                    if (!key || (ev.key.repeat && *key < engine::Key::Up)) break;
                    engine::PressKey(eng.world(), *key);
                    break;
                }
                case SDL_WINDOWEVENT:
                    // The window's pixels may be gone: show the frame again.
                    if (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                        ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                        ev.window.event == SDL_WINDOWEVENT_RESTORED)
                        present = true;
                    break;
                case SDL_RENDER_TARGETS_RESET:
                case SDL_RENDER_DEVICE_RESET:
                    upload = true;
                    present = true;
                    break;
                default:
                    break;
            }
        }
        if (!running) break;
        // A resized window lays the scenes out for its new shape before the frame.
        {
            const engine::ScreenFit v = Fit(sdl.renderer);
            eng.world().SetCanvas(v.canvas, v.safe);
        }

        // A wait at rest stays under kMaxFrame, so it passes in full; a longer stall (a slow
        // frame, a dragged window) is cut short.
        const double frameStart = seconds();
        const double dt = options.fixedStep > 0 ? options.fixedStep
                                                : std::clamp(frameStart - last, 0.0, kMaxFrame);
        last = frameStart;
        if (perFrame && !perFrame(eng)) break;
        eng.Step(static_cast<float>(dt));
        if (hooks.quit) break;

        const engine::ScreenFit v = Fit(sdl.renderer);
        const int fw = std::clamp(static_cast<int>(std::lround(v.canvas.x * v.scale)), 90,
                                  static_cast<int>(2 * v.canvas.x));
        const int fh = std::clamp(static_cast<int>(std::lround(v.canvas.y * v.scale)), 160,
                                  static_cast<int>(2 * v.canvas.y));
        if (frame.width != fw || frame.height != fh || !sdl.texture) {
            if (sdl.texture) SDL_DestroyTexture(sdl.texture);
            sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_STREAMING, fw, fh);
            if (!sdl.texture) {
                eng.app().SetHooks(nullptr);
                eng.SetAudioOutput(nullptr);
                return Fail(std::string("cannot draw in the window (") + SDL_GetError() + ")");
            }
            frame = Bitmap(fw, fh);
            upload = true;
        }
        // Only the bands that changed are drawn and sent to the window.
        renderer.RenderChanged(eng.world(), frame);
        if (upload) {
            SDL_UpdateTexture(sdl.texture, nullptr, frame.px.data(), fw * 4);
        } else {
            for (const Renderer::Rows& rows : renderer.changedRows()) {
                const SDL_Rect rect{0, rows.y0, fw, rows.y1 - rows.y0};
                SDL_UpdateTexture(sdl.texture, &rect, frame.Row(rows.y0), fw * 4);
            }
        }
        const bool changed = upload || !renderer.changedRows().empty();
        upload = false;
        float shake = 0;
        const double t = SDL_GetTicks64() / 1000.0 - hooks.shakeStart;
        const bool shaking = hooks.shakeStart >= 0 && t < kShakeSeconds + kMaxFrame;
        if (shaking && t < kShakeSeconds)
            shake =
                static_cast<float>(std::sin(t * 70) * (1 - t / kShakeSeconds) * 14 * v.scale * 2);
        if (changed || shaking || present) {
            SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
            SDL_RenderClear(sdl.renderer);
            const SDL_FRect dst{std::round(v.x + shake), std::round(v.y), static_cast<float>(fw),
                                static_cast<float>(fh)};
            SDL_RenderCopyF(sdl.renderer, sdl.texture, nullptr, &dst);
            SDL_RenderPresent(sdl.renderer);
            present = false;
        }

        if (!audioTried) {
            // The first frame is on screen: now the sound.
            audioTried = true;
            audio = MixerOutput::Open(recipes, why);
            if (audio) {
                eng.SetAudioOutput(audio.get());
                queued.HandTo(*audio);
            } else {
                eng.SetAudioOutput(nullptr);
                engine::LogWarning("audio: " + why + "; the game plays without sound");
            }
        }

        // While something moves (or a script drives the frames) frames come at about 60 a
        // second: a present that came back at once (no vsync) is held. At rest the game waits
        // for input or for the next routine, delayed call or sound that is due; work the
        // engine cannot foresee (a component's own update) is looked at every kIdleWake.
        const double spent = seconds() - frameStart;
        const double wake = eng.SecondsToNextWake();
        const double period =
            perFrame || changed || shaking || wake < kFrame ? kFrame : std::min(wake, kIdleWake);
        sleep = options.fixedStep > 0 ? 0 : std::max(0.0, period - spent);
    }

    eng.app().SetHooks(nullptr);
    eng.SetAudioOutput(nullptr);
    return 0;
}

}  // namespace desktop
