/*
 * Lays out the statistics panel: a title, three summary lines and a row per hand category with two
 * bars, one for hands made and one for best play. The template's function adds HoldStatsPanel to
 * the new root and stores pointers to the texts and bars in it, together with the bars' left edge
 * and full width. The component supplies the figures, and the buttons call it to change variant or
 * close.
 */
#include "scenes/stats_panel.h"

#include <array>
#include <string>

#include "scenes/ui_build.h"
#include "table/HoldStats.h"

namespace scenes {

namespace {

using engine::Element;
using quorl::VideoPoker::HoldStatsPanel;
using namespace scenes::ui;

namespace layout {
constexpr engine::Vector2 kBody{1000, 1600};
constexpr float kFirstRowY = 330;
constexpr float kRowStep = 84;
// The bars run from here to 130 at full width, which keeps them clear of the name box, ending at
// -170, and the figures box, starting at 190.
constexpr float kBarLeft = -150;
constexpr float kBarWidth = 280;
}  // namespace layout

// The categories from the top row down, and their names.
constexpr std::array<int, 11> kRowOrder = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
// Indexed by category id, so the order here must not follow the display order above.
constexpr std::array<const char*, 11> kNames = {
    "No win",     "Pair",           "Two Pair",       "Three of a Kind", "Straight",   "Flush",
    "Full House", "Four of a Kind", "Straight Flush", "Five of a Kind",  "Royal Flush"};

}  // namespace

engine::Template StatisticsTemplate() {
    return engine::Template("Statistics", [](Element& root) {
        auto& panel = root.AddComponent<HoldStatsPanel>();
        // Over the settings panel: it takes every touch from the start.
        Element& body = Panel(root, layout::kBody, "panel");
        auto* self = &panel;
        PanelTitle(body, "STATISTICS");
        panel.titleText = &Label(body, "Variant", "", {0, 620}, {900, 60}, 46, kGold);
        panel.titleText->bold = true;
        panel.handsText = &Label(body, "Hands", "", {0, 550}, {900, 50}, 38);
        panel.returnText = &Label(body, "Return", "", {0, 495}, {900, 50}, 38);
        panel.bestHoldsText = &Label(body, "BestHolds", "", {0, 440}, {900, 50}, 38);
        Label(body, "Legend", "MADE (green) / BEST PLAY (blue)", {0, 388}, {900, 44}, 30);
        panel.barLeft = layout::kBarLeft;
        panel.barWidth = layout::kBarWidth;
        // Row r takes its id from kRowOrder and its height from r: r 0 is id 10 at y 330, r 10 is
        // id 0 at y -510.
        for (size_t r = 0; r < kRowOrder.size(); ++r) {
            const int id = kRowOrder[r];
            const float y = layout::kFirstRowY - layout::kRowStep * static_cast<float>(r);
            Element& row = Node(body, "Row" + std::to_string(id), {0, y}, {940, 80});
            Label(row, "Name", kNames[static_cast<size_t>(id)], {-320, 0}, {300, 44}, 30, kWhite,
                  engine::Text::Align::Left);
            // Both bars start with no width at the left edge. Being 26 high at y 14 and -16, they
            // leave a gap of 4 between them.
            auto& made = Picture(row, "Made", "chest_bar_fill", {layout::kBarLeft, 14}, {0, 26});
            auto& expected =
                Picture(row, "Expected", "button_blue", {layout::kBarLeft, -16}, {0, 26});
            auto& text =
                Label(row, "Text", "", {330, 0}, {280, 44}, 28, kWhite, engine::Text::Align::Right);
            // Stored under the category id, not the display row, so the component need not know
            // the order on screen.
            panel.rows[static_cast<size_t>(id)] = {&made.element(), &expected.element(), &text};
        }
        PressButton(
            body, "Previous", "button_blue", {-330, -700}, {260, 110}, "<",
            [self] { self->Previous(); }, 48);
        PressButton(
            body, "Next", "button_blue", {330, -700}, {260, 110}, ">", [self] { self->Next(); },
            48);
        PressButton(body, "Close", "button_red", {0, -700}, {300, 110}, "CLOSE",
                    [self] { self->Close(); });
        // Position stands for the variant, as in the history panel's list, and both must keep the
        // same order.
        panel.variantNames = {"JACKS OR BETTER", "DEUCES WILD",         "TEN OR BETTER",
                              "JOKER POKER",     "BONUS POKER",         "BONUS POKER DELUXE",
                              "DOUBLE BONUS",    "DOUBLE DOUBLE BONUS", "TRIPLE DOUBLE BONUS",
                              "ACES AND FACES"};
    });
}

}  // namespace scenes
