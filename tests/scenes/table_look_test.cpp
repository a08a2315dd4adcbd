// What the table shows around a round: the light of a winning judgement and the hold and wild
// markers, checked on the real table scene.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/hit_test.h"
#include "table/table_fixture.h"

namespace tabletest {
namespace {

// A canvas rectangle (origin at the centre, y up).
struct Rect {
    float left, bottom, right, top;
    bool Overlaps(const Rect& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "[" << r.left << ".." << r.right << " x " << r.bottom << ".." << r.top << "]";
}

// Where an element lies on the canvas, through every parent's move and scale.
Rect CanvasRect(const engine::Element& e) {
    const engine::Affine m = e.WorldTransform();
    const float hw = e.size.x / 2, hh = e.size.y / 2;
    Rect r{1e9f, 1e9f, -1e9f, -1e9f};
    for (float x : {-hw, hw})
        for (float y : {-hh, hh}) {
            const engine::Vector3 p = m.Apply({x, y, 0});
            r = {std::min(r.left, p.x), std::min(r.bottom, p.y), std::max(r.right, p.x),
                 std::max(r.top, p.y)};
        }
    return r;
}

class TableLookTest : public TableTest {
  protected:
    // The live cards on the dealer, in child order.
    std::vector<engine::Element*> Cards() {
        std::vector<engine::Element*> out;
        for (auto& ch : Must("Deck").children())
            if (ch->name != "overlay" && !ch->IsDestroyed()) out.push_back(ch.get());
        return out;
    }
    size_t IndexOf(const std::string& name) {
        const auto& kids = table->element().children();
        for (size_t i = 0; i < kids.size(); ++i)
            if (kids[i]->name == name) return i;
        ADD_FAILURE() << "no " << name << " on the canvas";
        return kids.size();
    }
    engine::Element& Glow() { return Must("WinGlow"); }
    float GlowAlpha() { return Glow().GetComponent<engine::Image>()->color.a; }
};

TEST_F(TableLookTest, AWinGlowsBehindTheRowUntilTheNextDealAndNothingCoversTheCards) {
    struct Case {
        const char* draw;
        bool pays;
    };
    for (const Case& c : {Case{"2h 5h 9h Jh Kh", true}, Case{"2c 5h 9d Js Kh", false}}) {
        SCOPED_TRACE(c.draw);
        Open({.draw = c.draw});
        DealAndDraw();
        // Judged 1.3 s after the draw; a win's pop-up comes a second later and grows in.
        Run(1.3 + 1.0 + 0.6);
        engine::Element& overlay = Must("Deck/overlay");
        ASSERT_TRUE(overlay.activeSelf());
        // The dealer puts its overlay over the cards; it draws nothing there and takes no touch.
        EXPECT_EQ(overlay.parent()->children().back().get(), &overlay);
        EXPECT_EQ(overlay.GetComponent<engine::Image>(), nullptr);
        EXPECT_EQ(overlay.ChildCount(), 0u);
        // The light is drawn before the row, behind every card.
        EXPECT_LT(IndexOf("WinGlow"), IndexOf("Deck"));
        EXPECT_EQ(Glow().activeSelf(), c.pays);
        if (c.pays) {
            EXPECT_FLOAT_EQ(GlowAlpha(), 1.0f);
            const Rect glow = CanvasRect(Glow());
            for (engine::Element* e : Cards()) {
                const Rect card = CanvasRect(*e);
                EXPECT_TRUE(glow.left <= card.left && card.right <= glow.right &&
                            glow.bottom <= card.bottom && card.top <= glow.top)
                    << card << " outside " << glow;
            }
            TapOrFail("WinPopUp1/Image/Collect");
            Run(0.1);
            // With the pop-up gone a finger on a raised winner reaches it, not the overlay.
            for (engine::Element* e : Cards())
                EXPECT_EQ(engine::HitTest(eng.world(), e->WorldPosition()), e);
        }
        Run(0.5);

        // The next deal takes the light away and leaves nothing on the felt.
        TapOrFail("Deal");
        Run(0.15);
        if (c.pays) {
            EXPECT_LT(GlowAlpha(), 0.75f);
        }
        Run(0.2);
        EXPECT_FALSE(Glow().activeSelf());
        EXPECT_FALSE(overlay.activeSelf());
        // The new hand's cards take taps.
        Run(2.0);
        ASSERT_EQ(TextOf("Deal/Text"), "Draw");
        TapOrFail("Deck/Card");
        Run(0.3);
        EXPECT_TRUE(Must("Deck/Card/Lock").activeSelf());
    }
}

// A hand whose wild cards hold themselves, one of them in the place under the chest.
struct WildHand {
    GameMode mode;
    const char* cards;
    size_t wilds;
};

void PrintTo(const WildHand& h, std::ostream* os) {
    *os << h.cards;
}

class MarkersTest : public TableLookTest, public ::testing::WithParamInterface<WildHand> {};

TEST_P(MarkersTest, HoldAndWildMarkersStayClearOfTheChestBarTheHintAndTheFaces) {
    Stack(GetParam().cards);  // the hand laid out when the table opens
    Open({.mode = GetParam().mode});
    TapOrFail("Deal");
    Run(2.2);
    ASSERT_EQ(TextOf("Deal/Text"), "Draw");

    std::vector<std::pair<std::string, Rect>> keepClear = {
        {"chest", CanvasRect(Must("ChestBar/TopChest"))},
        {"chest bar", CanvasRect(Must("ChestBar/Frame"))},
        {"percentage", CanvasRect(Must("ChestBar/Frame/Percent"))},
        {"hold hint", CanvasRect(Must("HoldText"))},
        {"pay table", CanvasRect(Must("PayTable"))}};
    std::vector<std::pair<std::string, Rect>> markers;
    const std::vector<engine::Element*> cards = Cards();
    ASSERT_EQ(cards.size(), 5u);
    for (size_t i = 0; i < cards.size(); ++i) {
        const std::string place = "card " + std::to_string(i + 1);
        // The whole face, so no rank label or pip is covered.
        keepClear.push_back({place, CanvasRect(*cards[i])});
        for (const char* marker : {"Lock", "WildCard"})
            if (engine::Element* m = cards[i]->Find(marker); m && m->activeSelf())
                markers.push_back({place + " " + marker, CanvasRect(*m)});
    }
    // Every wild card is held, so raised with both markers, nearest the chest bar.
    ASSERT_EQ(markers.size(), 2 * GetParam().wilds);
    for (size_t i = 0; i < markers.size(); ++i) {
        for (const auto& [name, area] : keepClear)
            EXPECT_FALSE(markers[i].second.Overlaps(area))
                << markers[i].first << " " << markers[i].second << " covers " << name << " "
                << area;
        for (size_t j = i + 1; j < markers.size(); ++j)
            EXPECT_FALSE(markers[i].second.Overlaps(markers[j].second))
                << markers[i].first << " and " << markers[j].first;
    }
}

INSTANTIATE_TEST_SUITE_P(WildCards, MarkersTest,
                         ::testing::Values(WildHand{GameMode::DEUCES_WILD, "2h 2d 2c 2s Jd", 4},
                                           WildHand{GameMode::JOKER_POKER, "JK Jd 9c 5c 7s", 1}));

}  // namespace
}  // namespace tabletest
