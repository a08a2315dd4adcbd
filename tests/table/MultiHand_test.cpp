// Multi-hand play at the table: what the round costs and pays, hand by hand, against the judge.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "art/pictures.h"
#include "art/recipes.h"
#include "cards/CurrentMode.h"
#include "cards/MultiHand.h"
#include "cards/PokerHand.h"
#include "platform/draw/fonts.h"
#include "platform/draw/input.h"
#include "platform/draw/png.h"
#include "platform/draw/renderer.h"
#include "platform/engine/hit_test.h"
#include "platform/engine/scroll.h"
#include "table/RoundState.h"
#include "table_fixture.h"

namespace {

using namespace quorl::VideoPoker;
using tabletest::TableTest;

class MultiHandTest : public TableTest {
  protected:
    GamePlayVideoPoker& OpenWith(int hands, GameMode mode = GameMode::JACKS_OR_BETTER) {
        MultiHand::SetNextTableCount(hands);
        Setup s;
        s.mode = mode;
        s.coins = 10'000'000;
        return Open(s);
    }
    // The round's win as the judge pays each of its hands.
    std::int64_t JudgedTotal(GameMode mode) {
        std::int64_t total = 0;
        const Pays pays = CurrentPays();
        for (const auto& h : table->extraHandsDrawn()) {
            FiveCards cards;
            for (size_t i = 0; i < 5; ++i)
                cards[i] = MultiHand::RulesCard(h.cards[i]);
            const Judgement j = judge(mode, pays, cards);
            EXPECT_EQ(j.category, h.judged.category);
            total += std::int64_t{j.multiplier} * table->roundBetAmount();
        }
        return total + std::int64_t{table->deck->lastJudged.strength} * table->roundBetAmount();
    }
    // A win's pop-up, whichever tier shows, collected by its button; then the table at rest.
    void CollectAnyWin() {
        for (int tier = 0; tier < 4; ++tier)
            if (PopUpNamed("WinPopUp" + std::to_string(tier)))
                TapOrFail("WinPopUp" + std::to_string(tier) + "/Image/Collect");
        Run(1.0);
    }
};

// A hundred hands in every variant: the bet leaves once for each hand, every hand keeps the
// held cards, draws no card the deal showed, and the round pays what the judge says.
TEST_F(MultiHandTest, AHundredHandsPayWhatTheJudgeMakesOfEachInEveryVariant) {
    for (int m = 0; m < kGameModeCount; ++m) {
        const auto mode = static_cast<GameMode>(m);
        SCOPED_TRACE(std::string(GameModeName(mode)));
        OpenWith(100, mode);
        ASSERT_EQ(table->handCount, 100);
        const std::int64_t before = Coins();
        TapOrFail("Deal");
        Run(2.0);
        EXPECT_EQ(Coins(), before - 100 * 1000);
        // Hold the first two places.
        for (size_t i = 0; i < 2; ++i) {
            std::string why;
            engine::TapElement(eng.world(), table->deck->HandCards()[i]->element(), why);
            EXPECT_EQ(why, "");
        }
        Run(0.1);
        std::set<std::string> shown;
        std::array<engine::Picture, 5> dealt;
        const auto row = table->deck->HandCards();
        for (size_t i = 0; i < 5; ++i) {
            shown.insert(row[i]->cardFace.name);
            dealt[i] = row[i]->cardFace;
        }
        std::array<bool, 5> held{};
        for (size_t i = 0; i < 5; ++i)
            held[i] = row[i]->isLocked();
        EXPECT_TRUE(held[0] && held[1]);
        TapOrFail("Deal");
        ASSERT_EQ(table->extraHandsDrawn().size(), 99u);
        for (const auto& h : table->extraHandsDrawn()) {
            for (size_t i = 0; i < 5; ++i) {
                if (held[i])
                    EXPECT_EQ(h.cards[i], dealt[i]) << i;
                else
                    EXPECT_EQ(shown.count(h.cards[i].name), 0u) << h.cards[i].name;
            }
        }
        Run(1.4);
        const std::int64_t total = JudgedTotal(mode);
        EXPECT_EQ(table->roundWin(), total);
        int counted = 0;
        for (int id = 1; id < kCategoryIds; ++id)
            counted += table->rowCounts()[static_cast<size_t>(id)];
        int paying = table->deck->lastJudged.strength >= 1;
        for (const auto& h : table->extraHandsDrawn())
            paying += h.judged.multiplier >= 1;
        EXPECT_EQ(counted, paying);
        if (total > 0) {
            EXPECT_TRUE(table->winPending());
            EXPECT_EQ(table->winAmount, total);
        }
        Run(3.0);
        for (int tier = 0; tier < 4; ++tier) {
            if (auto* pop = PopUpNamed("WinPopUp" + std::to_string(tier))) {
                EXPECT_FALSE(pop->Find("Doubleup")->activeSelf());
            }
        }
        table->SettleWaitingWin();
        Run(1.0);
        EXPECT_EQ(Coins(), before - 100 * 1000 + total);
    }
}

// The count is kept per title; a bad saved count falls back to one hand with a warning.
TEST_F(MultiHandTest, TheCountIsSavedPerTitleAndADamagedOneIsOneHand) {
    OpenWith(25);
    EXPECT_EQ(eng.settings().GetInt("HandCount_JACKS_OR_BETTER"), 25);
    TapOrFail("Hands");
    EXPECT_EQ(table->handCount, 50);
    EXPECT_EQ(eng.settings().GetInt("HandCount_JACKS_OR_BETTER"), 50);
    EXPECT_EQ(MultiHand::SavedCount(GameMode::DEUCES_WILD), 1);
    eng.settings().SetInt("HandCount_DEUCES_WILD", 7);
    EXPECT_EQ(MultiHand::SavedCount(GameMode::DEUCES_WILD), 1);
    bool warned = false;
    for (auto& l : eng.log().lines())
        warned = warned || l.find("The saved hand count 7 of DEUCES_WILD") != std::string::npos;
    EXPECT_TRUE(warned);
}

// After a draw, drawn as a phone of 390 x 844 shows the table (laid out for its shape, as the
// browser draws it): the extra hands' cards face up, the ranks and suits painted at that size.
// The pictures stay in BUILD/screenshots (table_hands_N-390x844.png) for a person to look at.
TEST_F(MultiHandTest, AfterADrawTheHandsAreDrawnAtAPhonesSize) {
    eng.world().SetCanvas(engine::FitScreen(390, 844).canvas);
    std::string why;
    draw::Fonts* fonts = draw::Fonts::Shared(why);
    ASSERT_TRUE(fonts) << why;
    const std::filesystem::path out = std::filesystem::path(VP_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(out);
    for (const int hands : {5, 10, 50, 100}) {
        OpenWith(hands);
        TapOrFail("Deal");
        Run(2.0);
        TapOrFail("Deal");
        Run(3.0);
        CollectAnyWin();
        ASSERT_EQ(table->extraHandsDrawn().size(), static_cast<size_t>(hands - 1));
        // Every place of the top hand shows a face: a tile or a small card, never a back.
        for (int i = 0; i < 5; ++i) {
            auto* img =
                Must("ExtraHands/Hand" + std::to_string(hands - 1) + "/Card" + std::to_string(i))
                    .GetComponent<engine::Image>();
            ASSERT_TRUE(img);
            EXPECT_TRUE(img->sprite.name.starts_with(hands > 10 ? "tile_" : "card_"))
                << img->sprite.name;
        }
        draw::Renderer renderer(*fonts, art::GameRecipes(), 0);
        draw::Bitmap frame(390, 844);
        renderer.Render(eng.world(), frame);
        const std::string png =
            (out / ("table_hands_" + std::to_string(hands) + "-390x844.png")).string();
        EXPECT_TRUE(draw::WritePng(frame, png, why)) << why;
    }
}

// A tile's rectangle on the canvas (the grid's elements carry no scale or rotation).
struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o) const {
        constexpr float kTouch = 0.01f;  // sharing an edge is no overlap
        return x0 < o.x1 - kTouch && o.x0 < x1 - kTouch && y0 < o.y1 - kTouch && o.y0 < y1 - kTouch;
    }
    bool Inside(const Box& o) const {
        return x0 >= o.x0 - 0.01f && x1 <= o.x1 + 0.01f && y0 >= o.y0 - 0.01f && y1 <= o.y1 + 0.01f;
    }
};
Box BoxOf(const engine::Element& e) {
    const engine::Vector3 c = e.WorldPosition();
    return {c.x - e.size.x / 2, c.y - e.size.y / 2, c.x + e.size.x / 2, c.y + e.size.y / 2};
}

// Rows of ink (the card's red or black, not its white body) in the columns [x0, x1) of a
// painted tile: the height of its rank or its suit in pixels.
int InkHeight(const draw::Bitmap& tile, int x0, int x1) {
    int top = tile.height, bottom = -1;
    for (int y = 0; y < tile.height; ++y)
        for (int x = std::max(0, x0); x < std::min(tile.width, x1); ++x) {
            const std::uint32_t p = tile.Row(y)[x];
            const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            if ((p >> 24) < 250) continue;
            const bool red = r - std::max(g, b) > 80, dark = std::max({r, g, b}) < 110;
            if (red || dark) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    return bottom < top ? 0 : bottom - top + 1;
}

// At 50 and 100 hands after a draw, at the size a phone of 390 x 844 shows the canvas (one
// canvas unit 0.361 px): every card of every extra hand shows its rank and suit at least
// kLegiblePx tall, no two tiles or marks overlap, and a finger dragging the grid brings every
// hand wholly into view, where a touch reaches the grid that holds it.
TEST_F(MultiHandTest, AtFiftyAndAHundredHandsEveryCardReadsOnAPhoneAndAFingerReachesIt) {
    constexpr int kLegiblePx = 9;  // a rank's capital at about a 13 px font
    constexpr float kPhoneScale = 390.0f / engine::kCanvasWidth;
    std::string why;
    draw::Fonts* fonts = draw::Fonts::Shared(why);
    ASSERT_TRUE(fonts) << why;
    // A hundred hands of Deuces Wild with a deuce dealt: held and marked WILD by itself.
    const struct {
        int hands;
        GameMode mode;
        const char* deal;
    } kCases[] = {{50, GameMode::JACKS_OR_BETTER, ""},
                  {100, GameMode::DEUCES_WILD, "7c 9d 2h Js Kd"}};
    for (const auto& [hands, mode, deal] : kCases) {
        SCOPED_TRACE(hands);
        OpenWith(hands, mode);
        if (*deal) Stack(deal);
        TapOrFail("Deal");
        Run(2.0);
        // Two more cards held: they rise, and they and their markers stay clear of the grid.
        for (size_t i = 0; i < 2; ++i)
            ASSERT_TRUE(
                engine::TapElement(eng.world(), table->deck->HandCards()[i]->element(), why))
                << why;
        TapOrFail("Deal");
        Run(3.0);
        CollectAnyWin();
        engine::Element& view = Must("ExtraHands");
        auto* list = view.GetComponent<engine::ScrollView>();
        ASSERT_TRUE(list);
        // Hand 1 in sight at rest, next to the main hand.
        EXPECT_EQ(list->offset(), list->maxOffset);
        EXPECT_GT(list->maxOffset, 0);
        const Box viewBox = BoxOf(view);
        for (Card* card : table->deck->HandCards()) {
            EXPECT_LE(BoxOf(card->element()).y1, viewBox.y0);
            for (const auto& marker : card->element().children()) {
                if (marker->activeSelf()) {
                    EXPECT_LE(BoxOf(*marker).y1, viewBox.y0) << marker->name;
                }
            }
            EXPECT_NE(engine::ScrollTarget(eng.world(), card->element().WorldPosition()), list);
        }
        if (*deal) {
            int wild = 0;
            for (Card* card : table->deck->HandCards())
                wild += card->cardFace.name == "card_2_of_hearts" &&
                        card->element().Find("WildCard")->activeSelf();
            EXPECT_EQ(wild, 1);
        }

        std::vector<Box> boxes;
        std::set<std::string> measured;  // a face at a size is painted and measured once
        for (int h = 1; h < hands; ++h) {
            SCOPED_TRACE(h);
            const std::string hand = "ExtraHands/Hand" + std::to_string(h);
            boxes.push_back(BoxOf(Must(hand + "/Name")));
            for (int i = 0; i < 5; ++i) {
                engine::Element& card = Must(hand + "/Card" + std::to_string(i));
                boxes.push_back(BoxOf(card));
                const auto* img = card.GetComponent<engine::Image>();
                ASSERT_TRUE(img);
                ASSERT_TRUE(img->sprite.name.starts_with("tile_")) << img->sprite.name;
                // Painted at the pixels the phone shows it at, as the renderer paints it.
                const int w = static_cast<int>(std::lround(card.size.x * kPhoneScale));
                const int ht = static_cast<int>(std::lround(card.size.y * kPhoneScale));
                const std::string key = img->sprite.name + "@" + std::to_string(w);
                if (!measured.insert(key).second) continue;
                const draw::Bitmap tile = art::PaintPicture(img->sprite.name, w, ht, *fonts);
                const int rank = InkHeight(tile, 1, w * 11 / 20);
                const int suit = InkHeight(tile, w * 11 / 20, w - 1);
                EXPECT_GE(rank, kLegiblePx) << img->sprite.name << " " << w << "x" << ht;
                EXPECT_GE(suit, kLegiblePx) << img->sprite.name << " " << w << "x" << ht;
            }
        }
        for (size_t a = 0; a < boxes.size(); ++a)
            for (size_t b = a + 1; b < boxes.size(); ++b)
                ASSERT_FALSE(boxes[a].Overlaps(boxes[b])) << a << " and " << b;

        // A finger drags the grid down, 300 units at a time, until its top.
        std::vector<bool> seen(static_cast<size_t>(hands), false);
        const auto look = [&] {
            for (int h = 1; h < hands; ++h) {
                const std::string hand = "ExtraHands/Hand" + std::to_string(h);
                bool whole = BoxOf(Must(hand + "/Name")).Inside(viewBox);
                for (int i = 0; i < 5 && whole; ++i) {
                    engine::Element& card = Must(hand + "/Card" + std::to_string(i));
                    whole = BoxOf(card).Inside(viewBox) &&
                            engine::ScrollTarget(eng.world(), card.WorldPosition()) == list;
                }
                if (whole) seen[static_cast<size_t>(h)] = true;
            }
        };
        look();
        draw::TapTracker finger;
        const engine::Vector3 centre = view.WorldPosition();
        for (int drag = 0; drag < 60 && list->offset() > 0; ++drag) {
            finger.Down(eng.world(), 1, {centre.x, centre.y + 150});
            for (int f = 1; f <= 20; ++f) {
                finger.Move(eng.world(), 1, {centre.x, centre.y + 150 - 15.0f * f});
                eng.Step(vptest::kFrame);
                look();
            }
            EXPECT_FALSE(finger.Up(eng.world(), 1, {centre.x, centre.y - 150}));
            for (int f = 0; f < 30; ++f) {
                eng.Step(vptest::kFrame);
                look();
            }
        }
        EXPECT_EQ(list->offset(), 0);
        for (int h = 1; h < hands; ++h)
            EXPECT_TRUE(seen[static_cast<size_t>(h)]) << "hand " << h << " never came into view";
    }
}

// The saved round: a count is written only for several hands, and read back; a count out of
// range is a damaged round.
TEST(SavedRoundHands, TheCountRoundTripsAndOutOfRangeIsDamaged) {
    SavedRound r;
    r.bet = 1000;
    EXPECT_EQ(r.Text().find("hands"), std::string::npos);
    r.hands = 10;
    const auto back = SavedRound::Parse(r.Text());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->hands, 10);
    for (const char* bad : {"0", "101", "-3", "x"}) {
        std::string why;
        EXPECT_FALSE(SavedRound::Parse(
            "phase drawn\nmode JACKS_OR_BETTER\nhands " + std::string(bad) + "\n", &why))
            << bad;
    }
}

}  // namespace
