/*
 * Builds the start-up screen as two groups on one canvas, the splash picture with its status line
 * and the sign-in panel, and gives SplashVP a handle to both. The splash is visible from the start
 * and the panel is hidden, so which one shows afterwards is the component's choice. The two
 * sign-in buttons call straight into that component.
 */
#include "platform/engine/canvas.h"
#include "player/SplashVP.h"
#include "scenes/scenes.h"
#include "scenes/ui_build.h"

namespace scenes {

// The start-up screen: the start-up picture while the player signs in, and the login panel
// it shows when a sign-in did not work.
void BuildStartScene(engine::World& world) {
    using namespace ui;
    AddProcessWideObjects(world);
    engine::Element& canvas = world.CreateRoot("Canvas");
    canvas.size = engine::kCanvasSize;
    canvas.SetAnchor(engine::Anchor::Cover);
    auto& splash = canvas.AddComponent<SplashVP>();

    engine::Element& picture = Node(canvas, "SplashElements", {}, engine::kCanvasSize);
    picture.SetAnchor(engine::Anchor::Cover);
    Picture(picture, "Background", "table_bg_jacks_or_better", {}, engine::kCanvasSize)
        .element()
        .SetAnchor(engine::Anchor::Cover);
    Picture(picture, "Logo", "logo_jacks_or_better", {0, 300}, {640, 140});
    Label(picture, "Title", "VIDEO POKER", {0, 100}, {1000, 120}, 96, kGold).bold = true;
    Label(picture, "Status", "Signing in...", {0, -700}, {900, 70}, 44)
        .element()
        .SetAnchor(engine::Anchor::Bottom);
    splash.splashElements = &picture;

    engine::Element& login = Node(canvas, "LoginElements", {}, engine::kCanvasSize);
    engine::Element& body = Panel(login, {900, 760}, "panel");
    PanelTitle(body, "SIGN IN");
    // A plain pointer for the button actions to copy, as they run after this builder has returned.
    auto* s = &splash;
    PressButton(body, "Guest", "button_green", {0, 60}, {640, 130}, "PLAY AS GUEST",
                [s] { s->OnCIckGuest(); });
    PressButton(body, "Apple", "button_blue", {0, -120}, {640, 130}, "SIGN IN WITH APPLE",
                [s] { s->OnClickApple(); });
    splash.loginMessage = &Label(body, "Message", "", {0, -280}, {800, 70}, 38, kRed);
    // Hidden only once its contents exist; the message text inside keeps its pointer in the
    // component, so it can be set before the panel is shown.
    login.SetActive(false);
    splash.LoginElemets = &login;
}

}  // namespace scenes
