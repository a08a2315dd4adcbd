/*
 * Builds the calendar panel on the given canvas and wires its presses to the panel's own PopUp,
 * which does the claiming. The cells start inert, with blank amounts and hidden ticks, so what a
 * player sees and may press is settled after the build. The address of DailyLoginReaward's host is
 * taken during the build, so the host has to be in place first.
 */
#include "scenes/daily_popup.h"

#include <string>

#include "menu/DailyLoginReaward.h"
#include "platform/engine/ui.h"
#include "presentation/PopUp.h"
#include "scenes/ui_build.h"

namespace scenes {

using engine::Element;
using namespace scenes::ui;

Element& DailyBonusPopUp(Element& canvas) {
    auto [root, body, popup] = ScenePanel(canvas, "dailyBonusPopUp", {980, 1320}, "DAILY BONUS");
    popup.isDailyBonus = true;
    popup.daily = &DailyLoginReaward::Host();
    PopUp* p = &popup;
    Label(body, "Subtitle", "Come back every day for bigger rewards!", {0, 460}, {900, 60}, 38);

    // Four cells above three; the seventh, the week's prize, is the widest.
    Element& grid = Node(body, "Grid", {0, 90}, {940, 700});
    for (int i = 0; i < 7; ++i) {
        const bool top = i < 4;
        const float w = i == 6 ? 300.0f : 215.0f;
        // The upper cells stand 230 apart, at -345, -115, 115 and 345, which leaves 15 between
        // cells 215 wide. In the lower row cell 5 ends at 67.5 and the 300-wide cell 6, centred on
        // 235, begins at 85, so a change of width needs new centres.
        const float x = top ? -345.0f + 230.0f * static_cast<float>(i)
                            : (i == 4   ? -270.0f
                               : i == 5 ? -40.0f
                                        : 235.0f);
        const float y = top ? 170.0f : -180.0f;
        Element& cell = Node(grid, "Day" + std::to_string(i + 1), {x, y}, {w, 320});
        const auto claim = [p] { p->ClaimDailyBonus(); };
        engine::Button& bg = PressButton(cell, "Background", "daily_cell", {}, {w, 320}, "", claim);
        bg.interactable = false;
        auto& day = Label(bg.element(), "Text", "DAY " + std::to_string(i + 1), {0, 115},
                          {w - 20, 60}, 42, kWhite);
        day.bold = true;
        // The day's text gets a button of its own with the same claim, as the amount does below,
        // so each cell has three interactable flags to switch.
        day.element().AddComponent<engine::Button>().SetAction(claim);
        day.element().GetComponent<engine::Button>()->interactable = false;
        Picture(cell, "Coin", i == 6 ? "chest_closed" : "coin", {0, 10},
                i == 6 ? engine::Vector2{150, 133} : engine::Vector2{110, 110});
        auto& amount = Label(cell, "Amount", "", {0, -105}, {w - 20, 60}, 44, kGold);
        amount.bold = true;
        amount.element().AddComponent<engine::Button>().SetAction(claim);
        amount.element().GetComponent<engine::Button>()->interactable = false;
        Picture(cell, "Mark", "daily_tick", {0, 10}, {120, 120}).element().SetActive(false);
    }
    Label(body, "Hint", "Tap today's reward to claim it", {0, -325}, {900, 56}, 36);
    engine::Button& twice = PressButton(
        body, "CLAIM2x", "button_gold", {0, -440}, {520, 130}, "CLAIM 2X (VIDEO)",
        [p] { p->ClaimDailBonus2X(); }, 46);
    twice.interactable = false;
    PressButton(body, "Close", "button_red", {0, -580}, {360, 100}, "CLOSE",
                [p] { p->ClosePopUp(); });
    return root;
}

}  // namespace scenes
