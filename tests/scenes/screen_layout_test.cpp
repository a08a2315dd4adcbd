// The scenes on phones and tablets of every shape the game lays out for: each screen and its
// panels at 390 x 844, 412 x 915, 360 x 640 and 768 x 1024 (and a phone with a notch), with
// every shown button inside the canvas's safe area, no two pressable buttons overlapping, and
// a tap at each one's centre reaching it through the hit test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/scroll.h"
#include "platform/engine/ui.h"
#include "player/VideoPokerController.h"
#include "scenes/scenes.h"
#include "support/screen_fixture.h"

namespace {

using engine::Element;
using engine::Vector2;
using engine::Vector3;

TEST(FitScreen, APhoneGetsItsShapeWithinNineByTwentyOneAndATabletItsWidth) {
    struct Case {
        float w, h;
        engine::Insets insets;
        Vector2 canvas;
        float x, y;  // the bars, in pixels
        engine::Insets safe;
    };
    const Case cases[] = {
        {390, 844, {}, {1080, 2337}, 0, 0, {}},
        {412, 915, {}, {1080, 2399}, 0, 0, {}},
        {360, 640, {}, {1080, 1920}, 0, 0, {}},
        {1080, 1920, {}, {1080, 1920}, 0, 0, {}},
        {768, 1024, {}, {1440, 1920}, 0, 0, {}},
        // Taller than 9:21 and wider than 3:4: bars beyond.
        {300, 1000, {}, {1080, 2520}, 0, 150, {}},
        {1000, 1000, {}, {1440, 1920}, 125, 0, {}},
        // A notch and a home bar: the 1080 x 1920 column fits between them.
        {390, 844, {47, 0, 34, 0}, {1080, 2337}, 0, 0, {130.15f, 0, 94.15f, 0}},
        // A degenerate screen keeps the plain canvas.
        {0, 0, {}, {1080, 1920}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const engine::ScreenFit fit = engine::FitScreen(c.w, c.h, c.insets);
        EXPECT_EQ(fit.canvas, c.canvas);
        EXPECT_NEAR(fit.x, c.x, 0.5f);
        EXPECT_NEAR(fit.y, c.y, 0.5f);
        EXPECT_NEAR(fit.safe.top, c.safe.top, 0.5f);
        EXPECT_NEAR(fit.safe.bottom, c.safe.bottom, 0.5f);
        if (c.w > 0) {
            EXPECT_LE(fit.canvas.y * fit.scale, c.h + 0.5f);
        }
    }
}

struct Screen {
    const char* name;
    engine::Insets insets;  // pixels
};
const Screen kScreens[] = {{"390x844", {}},
                           {"412x915", {}},
                           {"360x640", {}},
                           {"768x1024", {}},
                           {"390x844 with a notch", {47, 0, 34, 0}}};

// One screen of a scene: the scene, then what a player taps to reach it.
struct View {
    const char* name;
    const char* scene;
    std::vector<std::string> taps;
};
const View kViews[] = {
    {"menu", scenes::kMainMenuScene, {}},
    {"menu store", scenes::kMainMenuScene, {"Canvas/TopUI/StoreButton"}},
    {"menu settings", scenes::kMainMenuScene, {"Canvas/TopUI/SettingsButton"}},
    {"menu account", scenes::kMainMenuScene, {"Canvas/TopUI/AccountButton"}},
    {"menu daily bonus", scenes::kMainMenuScene, {"Canvas/DailyBonus"}},
    {"menu slot bonus", scenes::kMainMenuScene, {"Canvas/BottomUI/BottomReward"}},
    {"table", scenes::kTableScene, {}},
    {"table dealt", scenes::kTableScene, {"Canvas/Deal"}},
    {"table bets", scenes::kTableScene, {"Canvas/BottomUI/Bet"}},
    {"table settings", scenes::kTableScene, {"Canvas/TopUI/Settings"}},
    {"table store", scenes::kTableScene, {"Canvas/TopUI/Store"}},
    {"table ten hands", scenes::kTableScene, {"Canvas/Hands", "Canvas/Hands", "Canvas/Hands"}},
    {"table a hundred hands",
     scenes::kTableScene,
     {"Canvas/Hands", "Canvas/Hands", "Canvas/Hands", "Canvas/Hands", "Canvas/Hands",
      "Canvas/Hands"}},
    {"spin wheel", scenes::kSpinWheelScene, {}},
};

// A button's rectangle on the canvas as a finger can touch it: within its list's view.
struct Rect {
    float left, bottom, right, top;
    bool Empty() const { return right - left < 1 || top - bottom < 1; }
    Vector3 Centre() const { return {(left + right) / 2, (bottom + top) / 2, 0}; }
};

Rect Bounds(const Element& e) {
    const engine::Affine m = e.WorldTransform();
    Rect r{1e30f, 1e30f, -1e30f, -1e30f};
    for (float fx : {-0.5f, 0.5f})
        for (float fy : {-0.5f, 0.5f}) {
            const Vector3 p = m.Apply({fx * e.size.x, fy * e.size.y, 0});
            r = {std::min(r.left, p.x), std::min(r.bottom, p.y), std::max(r.right, p.x),
                 std::max(r.top, p.y)};
        }
    return r;
}

Rect Shown(const Element& e) {
    Rect r = Bounds(e);
    for (const Element* up = &e; up; up = up->parent())
        if (auto* clip = up->GetComponent<engine::ClipToView>(); clip && clip->view) {
            const Rect v = Bounds(*clip->view);
            r = {std::max(r.left, v.left), std::max(r.bottom, v.bottom), std::min(r.right, v.right),
                 std::min(r.top, v.top)};
        }
    return r;
}

void ShownButtons(Element& e, std::vector<Element*>& out) {
    if (!e.activeSelf() || e.IsDestroyed()) return;
    if (e.GetComponent<engine::Button>()) out.push_back(&e);
    for (auto& ch : e.children())
        ShownButtons(*ch, out);
}

// `part` lies wholly on `whole`, beside it under one parent or within it.
bool PartOf(const Element& part, const Rect& p, const Element& whole, const Rect& w) {
    if (p.left < w.left || p.right > w.right || p.bottom < w.bottom || p.top > w.top) return false;
    for (const Element* up = part.parent(); up; up = up->parent())
        if (up == &whole || up == whole.parent()) return true;
    return false;
}

class ScreenLayout : public ::testing::Test {
  protected:
    void Open(const View& v) {
        eng.settings().SetString("coins", "5000000");
        eng.settings().SetInt("IsNewUser", 1);
        scenes::RegisterScenes(eng.world());
        eng.world().LoadSceneNow(scenes::kStartScene);
        eng.world().LoadSceneNow(v.scene);
        eng.Run(1.1, vptest::kFrame);
        // The day's bonus shows on a menu's first second; the player closes it.
        if (Element* daily = Find("Canvas/dailyBonusPopUp"); daily && daily->ActiveInHierarchy())
            Tap("Canvas/dailyBonusPopUp/Image/Close");
    }
    Element* Find(const std::string& path) {
        for (auto& root : eng.world().roots())
            if (path.rfind(root->name + "/", 0) == 0 && !root->IsDestroyed())
                if (Element* e = root->Find(path.substr(root->name.size() + 1))) return e;
        return nullptr;
    }
    void Tap(const std::string& path) {
        Element* e = Find(path);
        ASSERT_NE(e, nullptr) << path;
        std::string why;
        ASSERT_TRUE(engine::TapElement(eng.world(), *e, why)) << path << ": " << why;
        eng.Run(1.5, vptest::kFrame);
    }
    // Every shown button of the world; the problems found, one a line.
    std::string Check() {
        std::string problems;
        const Vector2 canvas = eng.world().canvasSize();
        const engine::Insets& safe = eng.world().safeArea();
        const Rect area{-canvas.x / 2 + safe.left, -canvas.y / 2 + safe.bottom,
                        canvas.x / 2 - safe.right, canvas.y / 2 - safe.top};
        std::vector<Element*> buttons;
        for (auto& root : eng.world().roots())
            ShownButtons(*root, buttons);
        std::vector<std::pair<Element*, Rect>> pressable;
        for (Element* b : buttons) {
            const Rect r = Shown(*b);
            if (r.Empty()) continue;  // scrolled out of its list's view
            if (r.left < area.left - 0.5f || r.right > area.right + 0.5f ||
                r.bottom < area.bottom - 0.5f || r.top > area.top + 0.5f)
                problems += b->Path() + " lies outside the safe area\n";
            // Under an open pop-up a button is shown but cannot be pressed.
            if (!engine::CannotPress(*b).empty() || !engine::TapPoint(eng.world(), *b)) continue;
            if (engine::HitTest(eng.world(), r.Centre()) != b)
                problems += "a tap at the centre of " + b->Path() + " does not reach it\n";
            pressable.push_back({b, r});
        }
        for (size_t i = 0; i < pressable.size(); ++i)
            for (size_t j = i + 1; j < pressable.size(); ++j) {
                const Rect& a = pressable[i].second;
                const Rect& c = pressable[j].second;
                // A label of a cell that presses what the cell presses (a day of the daily
                // bonus) is a part of that one button.
                if (PartOf(*pressable[i].first, a, *pressable[j].first, c) ||
                    PartOf(*pressable[j].first, c, *pressable[i].first, a))
                    continue;
                const float w = std::min(a.right, c.right) - std::max(a.left, c.left);
                const float h = std::min(a.top, c.top) - std::max(a.bottom, c.bottom);
                if (w > 0.5f && h > 0.5f)
                    problems += pressable[i].first->Path() + " overlaps " +
                                pressable[j].first->Path() + "\n";
            }
        if (pressable.empty()) problems += "no button can be pressed\n";
        return problems;
    }

    engine::Engine eng{{.seed = 1}};
};

// Each screen is opened at 1080 x 1920 and the canvas then changes under it (a window resized,
// a phone turned), so both laying out again and pop-ups made on the new canvas are checked.
TEST_F(ScreenLayout, EveryButtonIsInsideTheSafeAreaApartAndReachedAtItsCentre) {
    for (const View& v : kViews)
        for (const Screen& s : kScreens) {
            SCOPED_TRACE(std::string(v.name) + " at " + s.name);
            Open(v);
            float w = 0, h = 0;
            ASSERT_EQ(std::sscanf(s.name, "%fx%f", &w, &h), 2);
            const engine::ScreenFit fit = engine::FitScreen(w, h, s.insets);
            eng.world().SetCanvas(fit.canvas, fit.safe);
            eng.Run(0.1, vptest::kFrame);
            for (const std::string& path : v.taps)
                Tap(path);
            EXPECT_EQ(Check(), "");
        }
}

// The extra height goes to the lobby: its list shows a third row of titles on a tall phone,
// and scrolls less far to its last row.
TEST_F(ScreenLayout, ATallPhonesLobbyShowsMoreRowsAndStillReachesTheLast) {
    Open({"menu", scenes::kMainMenuScene, {}});
    Element* canvas = eng.world().FindRoot("Canvas");
    ASSERT_NE(canvas, nullptr);
    auto* lobby = canvas->Find("Lobby")->GetComponent<engine::ScrollView>();
    ASSERT_NE(lobby, nullptr);
    const auto reachable = [&](const char* tile) {
        return engine::TapPoint(eng.world(), *canvas->Find(tile)).has_value();
    };
    EXPECT_FALSE(reachable("mode5"));
    const float plainEnd = lobby->MaxOffset();
    lobby->ScrollTo(plainEnd);

    // On the phone the list is at its new end, which shows the last two rows.
    const engine::ScreenFit phone = engine::FitScreen(390, 844);
    eng.world().SetCanvas(phone.canvas, phone.safe);
    eng.Step(vptest::kFrame);
    EXPECT_FLOAT_EQ(lobby->MaxOffset(), plainEnd - (phone.canvas.y - 1920));
    EXPECT_FLOAT_EQ(lobby->offset(), lobby->MaxOffset());
    for (const char* tile : {"mode7", "mode8", "mode9", "mode10"})
        EXPECT_TRUE(reachable(tile)) << tile;
    EXPECT_FALSE(reachable("mode1"));
    // At its top it shows three rows.
    lobby->ScrollTo(0);
    for (const char* tile : {"mode1", "mode2", "mode5", "mode6"})
        EXPECT_TRUE(reachable(tile)) << tile;
    EXPECT_FALSE(reachable("mode7"));
}

}  // namespace
