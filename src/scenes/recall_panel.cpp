/*
 * Lays out the history panel: one past hand at a time, with its dealt cards, held marks, final
 * cards, win and double-or-nothing rounds. The template's function runs on the new root, adds
 * GameRecallPanel, then builds the elements and stores pointers to them in that component. Nothing
 * is filled with a hand's data here; the texts, formats and names are handed over for the
 * component to use. The buttons call back into the same component to page or close.
 */
#include "scenes/recall_panel.h"

#include <string>

#include "scenes/ui_build.h"
#include "table/GameRecallPanel.h"

namespace scenes {

namespace {

using engine::Element;
using quorl::VideoPoker::GameRecallPanel;
using namespace scenes::ui;

namespace layout {
constexpr engine::Vector2 kBody{1000, 1600};
// Centres are 180 apart and a card is 160 wide, which leaves 20 between neighbours. The dealt and
// final rows share these values, so a card kept in the hand stands straight below itself.
constexpr std::array<float, 5> kCardX = {-360, -180, 0, 180, 360};
constexpr engine::Vector2 kCard{160, 227};
constexpr float kDealtY = 300;
constexpr float kFinalY = -60;
constexpr engine::Vector2 kRoundCard{48, 68};
constexpr float kFirstRoundY = -400;
// Four units more than a round card's height, so the small cards do not touch. The four rows fall
// at -400, -472, -544 and -616.
constexpr float kRoundStep = 72;
constexpr size_t kRoundRows = 4;
}  // namespace layout

}  // namespace

engine::Template HistoryTemplate() {
    return engine::Template("History", [](Element& root) {
        auto& panel = root.AddComponent<GameRecallPanel>();
        // Over the settings panel: it takes every touch from the start.
        Element& body = Panel(root, layout::kBody, "panel");
        // The press actions outlive this function, so they copy this pointer instead of capturing
        // the function's locals by reference.
        auto* self = &panel;

        PanelTitle(body, "HISTORY");
        panel.pageText = &Label(body, "Page", "", {0, 630}, {900, 56}, 40);
        panel.emptyText =
            &Label(body, "Empty", "No hands played yet", {0, 200}, {900, 80}, 46).element();

        // Everything that describes one hand hangs off this node, while the empty text is its
        // sibling in the body. The panel therefore has one handle for the hand and one for the
        // message.
        Element& hand = Node(body, "Hand", {}, layout::kBody);
        panel.handView = &hand;
        panel.timeText = &Label(hand, "Time", "", {0, 578}, {900, 50}, 36);
        panel.gameText = &Label(hand, "Game", "", {0, 524}, {900, 56}, 40, kGold);
        Label(hand, "DealtLabel", "DEALT", {0, 460}, {900, 50}, 34);
        Label(hand, "FinalLabel", "FINAL", {0, 100}, {900, 50}, 34);
        for (size_t i = 0; i < layout::kCardX.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            const float x = layout::kCardX[i];
            auto& dealt = Picture(hand, "Dealt" + n, "", {x, layout::kDealtY}, layout::kCard);
            dealt.preserveAspect = true;
            panel.dealtCards[i] = &dealt;
            // The mark is 50 high at y 155, so it spans 130 to 180, between the dealt card's lower
            // edge at 186.5 and the FINAL label.
            panel.heldMarks[i] =
                &Picture(hand, "Held" + n, "hold_marker", {x, 155}, {150, 50}).element();
            auto& final = Picture(hand, "Final" + n, "", {x, layout::kFinalY}, layout::kCard);
            final.preserveAspect = true;
            panel.finalCards[i] = &final;
        }
        panel.categoryText = &Label(hand, "Category", "", {0, -220}, {900, 70}, 54, kGold);
        panel.categoryText->bold = true;
        panel.winText = &Label(hand, "Win", "", {0, -290}, {900, 60}, 44);
        panel.roundsTitle =
            &Label(hand, "Rounds", "DOUBLE OR NOTHING", {0, -345}, {900, 50}, 36, kGold).element();
        for (size_t r = 0; r < layout::kRoundRows; ++r) {
            const float y = layout::kFirstRoundY - layout::kRoundStep * static_cast<float>(r);
            const std::string n = std::to_string(r + 1);
            auto& card = Picture(hand, "RoundCard" + n, "", {-300, y}, layout::kRoundCard);
            card.preserveAspect = true;
            // Rows are pushed from the top down, so entry 0 is the round at y -400.
            panel.roundRows.push_back({&card, &Label(hand, "Round" + n, "", {40, y}, {600, 56}, 36,
                                                     kWhite, engine::Text::Align::Left)});
        }

        panel.backButton = &PressButton(
            body, "Back", "button_blue", {-330, -700}, {260, 110}, "< OLDER",
            [self] { self->Back(); }, 40);
        panel.forwardButton = &PressButton(
            body, "Forward", "button_blue", {330, -700}, {260, 110}, "NEWER >",
            [self] { self->Forward(); }, 40);
        PressButton(body, "Close", "button_red", {0, -700}, {300, 110}, "CLOSE",
                    [self] { self->Close(); });

        // The order carries the meaning, as no mode is written beside a name: 0 is jacks, 1
        // deuces, 2 tens, 3 joker, as in the table's row pictures. The statistics panel holds the
        // same list, so a new variant needs both.
        panel.variantNames = {"JACKS OR BETTER", "DEUCES WILD",         "TEN OR BETTER",
                              "JOKER POKER",     "BONUS POKER",         "BONUS POKER DELUXE",
                              "DOUBLE BONUS",    "DOUBLE DOUBLE BONUS", "TRIPLE DOUBLE BONUS",
                              "ACES AND FACES"};
        // The braced words are placeholders: wording around them may change, their spelling may
        // not. With n 3 and count 20 this reads "HAND 3 OF 20".
        panel.pageFormat = "HAND {n} OF {count}";
        panel.gameFormat = "{variant} - BET {bet}";
        panel.winFormat = "WIN {win}";
        panel.noWinText = "No win";
        panel.roundFormat = "{n}. {guess}: {result}, stake {stake}";
        panel.wonText = "right";
        panel.lostText = "wrong";
        panel.guessNames = {{"red", "Red"},           {"black", "Black"}, {"hearts", "Hearts"},
                            {"diamonds", "Diamonds"}, {"clubs", "Clubs"}, {"spades", "Spades"}};
    });
}

}  // namespace scenes
