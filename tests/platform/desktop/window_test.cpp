/*
 * Runs the desktop window loop on a small engine scene and checks that SDL events become button
 * presses, that calls made by the game reach the platform, and that the loop ends or fails as it
 * should. SDL reads its drivers from the environment, so the fixture sets them before RunWindow is
 * called. The first two tests drive the loop from a callback that counts frames, acts on chosen
 * ones and returns false to stop.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "art/recipes.h"
#include "platform/desktop/desktop.h"
#include "platform/engine/engine.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/ui.h"

using namespace engine;

namespace {

// SDL's offscreen video driver and silent audio driver: a real window loop with no display.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Software drawing only: the offscreen driver's GL path leaks inside Mesa.
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    }
    // The variables are removed, not put back, so a value set outside the tests does not survive
    // the first of them.
    void TearDown() override {
        for (const char* v : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "SDL_RENDER_DRIVER",
                              "SDL_FRAMEBUFFER_ACCELERATION"})
            unsetenv(v);
    }

    Engine eng{{.seed = 1}};
    // Presses by button name. Reading a name that was never pressed gives 0, so a missing press
    // shows up as a wrong count.
    std::map<std::string, int> presses;

    Element& Button(Element& parent, const std::string& name, Vector3 pos, Vector2 size) {
        Element& e = parent.CreateChild(name);
        e.localPosition = pos;
        e.size = size;
        e.AddComponent<Image>().sprite = {"button_green"};
        // The class needs its namespace here because this method's own name hides it. The name is
        // captured by value, since callers pass temporaries such as "card" + "0".
        e.AddComponent<engine::Button>().SetAction([this, name] { ++presses[name]; });
        return e;
    }

    // SDL copies the event into its queue, so the local may go out of scope at once. Setting which
    // to 0 marks a real mouse, not the id SDL gives to mouse events made from touches.
    static void Push(Uint32 type, int x, int y) {
        SDL_Event ev{};
        ev.type = type;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = x;
        ev.button.y = y;
        ev.button.which = 0;
        SDL_PushEvent(&ev);
    }
    // Just the key code is filled in. The scancode stays 0, so the loop has to recognise the key
    // by its symbol.
    static void Key(SDL_Keycode k) {
        SDL_Event ev{};
        ev.type = SDL_KEYDOWN;
        ev.key.keysym.sym = k;
        SDL_PushEvent(&ev);
    }
};

TEST_F(WindowTest, ClicksKeysSoundAndDeviceCallsReachTheGame) {
    Element& canvas = eng.world().CreateRoot("Canvas");
    Element& deck = canvas.CreateChild("Deck");
    deck.CreateChild("overlay");
    for (int i = 0; i < 5; ++i)
        Button(deck, "card" + std::to_string(i), {-400.0f + 200 * i, 0}, {190, 266});
    // In a 540 x 960 window the canvas is drawn at half size: canvas (300, -700) is at
    // window (270 + 150, 480 + 350).
    Button(canvas, "Deal", {300, -700}, {320, 120});
    Button(canvas, "Back", {-460, 880}, {100, 100});
    auto& keys = canvas.AddComponent<KeyBindings>();
    // Paths start below the canvas that holds the bindings. Cards count from 0, so the digit 1
    // belongs to card0 and 5 to card4.
    keys.Bind(engine::Key::Digit1, {{"Deck/card0"}});
    keys.Bind(engine::Key::Digit5, {{"Deck/card4"}});
    keys.Bind(engine::Key::Space, {{"Deal"}});
    keys.Bind(engine::Key::Escape, {{"Back"}});
    auto& music = canvas.AddComponent<AudioSource>();
    music.clip = {"bgMusic", 16};
    music.loop = true;

    int frame = 0;
    bool sawOutput = false;
    const int code = desktop::RunWindow(eng, art::GameRecipes(), {}, [&](Engine& e) {
        // Remembered across frames, because the output is gone again by the time RunWindow
        // returns.
        sawOutput = sawOutput || e.audioOutput() != nullptr;
        switch (frame++) {
            case 1:
                music.Play();
                Push(SDL_MOUSEBUTTONDOWN, 420, 830);
                Push(SDL_MOUSEBUTTONUP, 420, 830);
                break;
            case 2:
                // Pressed on Deal, released on the felt: no tap.
                Push(SDL_MOUSEBUTTONDOWN, 420, 830);
                Push(SDL_MOUSEBUTTONUP, 100, 300);
                break;
            case 3:
                Key(SDLK_1);
                Key(SDLK_5);
                Key(SDLK_SPACE);
                Key(SDLK_ESCAPE);
                break;
            case 4:
                e.app().Vibrate();
                e.app().OpenUrl("file:///etc/passwd");
                break;
            default:
                break;
        }
        // The counter has already moved on, so the eighth call sees 8 < 8, returns false and
        // leaves frame at 8.
        return frame < 8;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(sawOutput);
    EXPECT_EQ(presses["Deal"], 2);  // the click and Space
    EXPECT_EQ(presses["card0"], 1);
    EXPECT_EQ(presses["card4"], 1);
    EXPECT_EQ(presses["Back"], 1);
    EXPECT_EQ(frame, 8);
    EXPECT_EQ(eng.audioOutput(), nullptr);  // the window's output left with it
    bool refused = false;
    // The refused file link is visible to the test just through the log, where one matching line
    // is enough.
    for (auto& l : eng.log().lines())
        refused = refused || l.find("link refused") != std::string::npos;
    EXPECT_TRUE(refused);
    EXPECT_GE(eng.clock().frameCount(), 7u);
}

TEST_F(WindowTest, QuittingFromTheGameEndsTheLoop) {
    int frames = 0;
    const int code =
        desktop::RunWindow(eng, art::GameRecipes(), {.width = 300, .height = 300}, [&](Engine& e) {
            // The limit of 100 is a backstop: if Quit did nothing, the test would fail on the
            // count instead of running for ever.
            if (++frames == 3) e.app().Quit();
            return frames < 100;
        });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(frames, 3);
}

TEST_F(WindowTest, WithoutADisplayTheWindowSaysSo) {
    // Left to choose, SDL must not settle for a window nobody sees.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    const char* display = std::getenv("DISPLAY");
    // Copied before unsetenv, which may invalidate the pointer from getenv. After that the pointer
    // serves just to tell whether DISPLAY was set at all.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    std::string why;
    EXPECT_FALSE(desktop::DisplayAvailable(why));
    EXPECT_NE(why.find("SDL"), std::string::npos) << why;
    // No callback is passed, so nothing here could stop a loop that did start; the call has to
    // fail before that.
    EXPECT_NE(desktop::RunWindow(eng, art::GameRecipes(), {}), 0);
    if (display) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
