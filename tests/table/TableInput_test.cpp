#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/hit_test.h"
#include "table_fixture.h"

namespace tabletest {
namespace {

using engine::Key;

class TableInputTest : public TableTest {
  protected:
    // Deal, Back and every card on the felt: what a pop-up must keep from a tap.
    std::vector<std::string> TableButtons() {
        std::vector<std::string> out = {"Deal", "TopUI/Back"};
        int i = 0;
        for (auto& c : Must("Deck").children())
            if (c->name == "Card" && !c->IsDestroyed())
                out.push_back("Deck/#" + std::to_string(i++));
        return out;
    }
    std::string WhyNot(const std::string& path) {
        if (!path.starts_with("Deck/#")) return TapWhy(path);
        // The cards all have one name: the N-th card of the dealer.
        int n = std::stoi(path.substr(6));
        for (auto& c : Must("Deck").children()) {
            if (c->name != "Card" || c->IsDestroyed() || n-- > 0) continue;
            std::string why;
            engine::TapElement(eng.world(), *c, why);
            return why;
        }
        return "is missing";
    }
    // A win of 6,000 (a flush at 1,000) announced, its pop-up grown in.
    void WinUp() {
        Open({.draw = "2h 5h 9h Jh Kh"});
        DealAndDraw();
        Run(1.3 + 1.0 + 0.6);
        ASSERT_NE(PopUpNamed("WinPopUp1"), nullptr);
    }
};

TEST_F(TableInputTest, AnOpenPopUpKeepsDealBackAndTheCardsFromATap) {
    struct Case {
        const char* opener;  // tapped to open it; empty: the win of a hand
        const char* popup;
        double wait;  // until its background takes touches
    };
    const Case cases[] = {
        {"TopUI/Settings", "Settings", 1.0},
        {"TopUI/Store", "Store", 1.0},
        {"", "WinPopUp1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        if (*c.opener) {
            Open();
            TapOrFail("Deal");
            Run(2.0);  // cards dealt and face up, Deal reads "Draw"
            TapOrFail(c.opener);
            Run(c.wait);
        } else {
            WinUp();
        }
        const std::vector<std::string> covered = TableButtons();
        ASSERT_EQ(covered.size(), 7u);
        for (const std::string& path : covered)
            // The touch goes to the pop-up: its background, or a button of it lying above.
            EXPECT_TRUE(WhyNot(path).starts_with("is covered by 'Canvas/" + std::string(c.popup)))
                << path << ": " << WhyNot(path);
        // Nor can a key press them.
        for (Key k : {Key::Digit1, Key::Digit5})
            EXPECT_EQ(engine::KeyTarget(eng.world(), k), nullptr);
        eng.world().LoadSceneNow(scenes::kStartScene);
    }
}

TEST_F(TableInputTest, KeysHoldCardsAndDealAndDrawAsTapsWould) {
    Open({.draw = "2h 5h 9h Jh Kh"});
    EXPECT_TRUE(engine::PressKey(eng.world(), Key::Space));
    Run(2.0);
    EXPECT_EQ(TextOf("Deal/Text"), "Draw");
    EXPECT_TRUE(engine::PressKey(eng.world(), Key::Digit1));
    EXPECT_TRUE(engine::PressKey(eng.world(), Key::Digit5));
    Run(0.2);
    std::vector<engine::Element*> dealt;
    for (auto& c : Must("Deck").children())
        if (c->name == "Card" && !c->IsDestroyed()) dealt.push_back(c.get());
    ASSERT_EQ(dealt.size(), 5u);
    EXPECT_TRUE(dealt[0]->Find("Lock")->activeSelf());
    EXPECT_TRUE(dealt[4]->Find("Lock")->activeSelf());
    EXPECT_TRUE(engine::PressKey(eng.world(), Key::Enter));  // draws the three others
    Run(1.0);
    std::vector<engine::Element*> drawn;
    for (auto& c : Must("Deck").children())
        if (c->name == "Card" && !c->IsDestroyed()) drawn.push_back(c.get());
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[0], dealt[0]);
    EXPECT_EQ(drawn[1], dealt[4]);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), dealt[i]), 0);
}

TEST_F(TableInputTest, AtAWinSpaceEnterAndEscapeCollectAsTheMachinesDealDoes) {
    for (Key key : {Key::Space, Key::Enter, Key::Escape}) {
        SCOPED_TRACE(static_cast<int>(key));
        WinUp();
        const std::int64_t before = Coins();
        EXPECT_EQ(engine::KeyTarget(eng.world(), key), Find("WinPopUp1/Image/Collect"));
        EXPECT_TRUE(engine::PressKey(eng.world(), key));
        Run(1.0);
        EXPECT_EQ(PopUpNamed("WinPopUp1"), nullptr);
        EXPECT_EQ(Coins(), before + 6000);
        // The table is back: the next Space deals.
        EXPECT_EQ(engine::KeyTarget(eng.world(), Key::Space), Find("Deal"));
        eng.world().LoadSceneNow(scenes::kStartScene);
    }
}

TEST_F(TableInputTest, EscapeClosesTheOpenPanelBeforeItLeavesTheTable) {
    Open();
    TapOrFail("TopUI/Settings");
    Run(1.0);
    EXPECT_EQ(engine::KeyTarget(eng.world(), Key::Space), nullptr);
    ASSERT_TRUE(engine::PressKey(eng.world(), Key::Escape));
    Run(1.0);  // it slides away
    EXPECT_EQ(engine::KeyTarget(eng.world(), Key::Escape), Find("TopUI/Back"));
}

}  // namespace
}  // namespace tabletest
