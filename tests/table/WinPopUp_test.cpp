#include "table/WinPopUp.h"

#include "platform/draw/input.h"
#include "table/DoubleNothing.h"
#include "table_fixture.h"

namespace tabletest {
namespace {

class WinPopUpTest : public TableTest {
  protected:
    // A judged flush on a 1000 bet with its pop-up just shown.
    engine::Element& FlushAnnounced() {
        Open({.draw = "2h 5h 9h Jh Kh"});
        DealAndDraw();
        // Judged 1.3 s after the draw, announced a second later: stop on that frame.
        engine::Element* pop = nullptr;
        for (int frame = 0; frame < 3 * 60 && !pop; ++frame) {
            eng.Step(kFrame);
            pop = PopUpNamed("WinPopUp1");
        }
        EXPECT_EQ(table->winAmount, 6000);
        EXPECT_NE(pop, nullptr);
        return pop ? *pop : table->element();
    }
};

TEST_F(WinPopUpTest, GrowsInThenShowsTheAmountAndPulsesDoubleUp) {
    engine::Element& pop = FlushAnnounced();
    engine::Element& bg = *pop.Find("Image");
    EXPECT_LT(bg.localScale.x, 0.1f);
    Run(0.35);
    EXPECT_FLOAT_EQ(bg.localScale.x, 1.2f);
    EXPECT_FALSE(pop.Find("Amt")->activeSelf());
    Run(0.15 + kFrame);
    EXPECT_FLOAT_EQ(bg.localScale.x, 1.0f);
    EXPECT_TRUE(pop.Find("Amt")->activeSelf());
    EXPECT_TRUE(pop.Find("Doubleup")->activeSelf());
    EXPECT_EQ(TextOf("WinPopUp1/Amt"), "6,000");
    engine::Element& up = *pop.Find("Doubleup");
    Run(1.0);
    EXPECT_NEAR(up.localScale.x, 1.1f, 0.01f);
    Run(1.0);
    EXPECT_NEAR(up.localScale.x, 1.0f, 0.01f);
}

// Left alone, the pulse rests at the button's own size after its last whole beat a few
// seconds on (nothing is due then: the table sleeps); a touch that presses nothing sets it
// going again for as long once more.
TEST_F(WinPopUpTest, TheDoubleUpPulseRestsWithoutATouchAndATouchRestartsIt) {
    engine::Element& pop = FlushAnnounced();
    Run(0.5 + kFrame);  // grown in: the pulse starts
    engine::Element& up = *pop.Find("Doubleup");
    auto beatsFor = [&](double seconds) {
        int moving = 0;
        float last = up.localScale.x;
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            eng.Step(kFrame);
            moving += up.localScale.x != last ? 1 : 0;
            last = up.localScale.x;
        }
        return moving;
    };
    // Three beats of two seconds fill the rest's six seconds, and it stops on the last.
    static_assert(engine::kEndlessAnimationSeconds == 6);
    EXPECT_GT(beatsFor(5.9), 300);
    beatsFor(0.2);
    EXPECT_EQ(beatsFor(3.0), 0);
    EXPECT_FLOAT_EQ(up.localScale.x, 1.0f);
    EXPECT_GT(eng.SecondsToNextWake(), 1.0);

    // A finger on the banner, where it presses nothing.
    const engine::Vector3 banner = pop.Find("Image")->WorldTransform().Apply({0, 0, 0});
    draw::TapTracker finger;
    finger.Down(eng.world(), 1, banner);
    EXPECT_FALSE(finger.Up(eng.world(), 1, banner));
    EXPECT_TRUE(PopUpNamed("WinPopUp1"));
    Run(0.5);
    EXPECT_GT(up.localScale.x, 1.02f);
    EXPECT_EQ(eng.SecondsToNextWake(), 0);
    // Six seconds after the touch, at rest again.
    Run(5.6);
    EXPECT_EQ(beatsFor(3.0), 0);
    EXPECT_FLOAT_EQ(up.localScale.x, 1.0f);
}

TEST_F(WinPopUpTest, CollectCountsTheWinInOnceAndClosesAtOnce) {
    FlushAnnounced();
    Run(0.6);  // the pop-up grows in before its button can be seen and tapped
    const std::int64_t before = Coins();
    // Two taps reaching the button in one frame, before the pop-up is gone.
    TapOrFail("WinPopUp1/Image/Collect");
    Tap("WinPopUp1/Image/Collect");
    eng.Step(kFrame);
    EXPECT_EQ(PopUpNamed("WinPopUp1"), nullptr);
    EXPECT_FALSE(table->winPending());
    EXPECT_EQ(table->winAmount, 6000);  // collecting leaves it as it was
    Run(1.0);
    EXPECT_EQ(Coins(), before + 6000);
    table->OnClickCollectBtn();  // nothing is waiting any more
    Run(1.0);
    EXPECT_EQ(Coins(), before + 6000);
}

TEST_F(WinPopUpTest, DoubleUpStakesTheWinWithoutTouchingTheBalance) {
    FlushAnnounced();
    Run(0.6);
    const std::int64_t before = Coins();
    TapOrFail("WinPopUp1/Doubleup");
    Tap("WinPopUp1/Image/Collect");  // too late: the win is staked
    EXPECT_EQ(table->runningCounts(), 0u);
    eng.Step(kFrame);
    EXPECT_EQ(PopUpNamed("WinPopUp1"), nullptr);
    ASSERT_EQ(CountNamed("DoubleOrNothing"), 1);
    EXPECT_EQ(PopUpNamed("DoubleOrNothing")->GetComponent<DoubleNothing>()->currentWinAmt, 6000);
    EXPECT_FALSE(table->winPending());
    Run(1.0);
    EXPECT_EQ(Coins(), before);
}

TEST_F(WinPopUpTest, NamesTheHandByTheEvaluatorsLabelOfItsCategory) {
    struct Case {
        const char* draw;
        const char* popUp;  // the tier's template
        const char* label;
    };
    for (const Case& c :
         {Case{"Ac Ad 3s 9h 5c", "WinPopUp0", "Pair"}, Case{"2h 5h 9h Jh Kh", "WinPopUp1", "Flush"},
          Case{"Jc Jd Js 9h 9c", "WinPopUp2", "Full house"},
          Case{"10s Js Qs Ks As", "WinPopUp3", "Royal Flush"}}) {
        SCOPED_TRACE(c.draw);
        Open({.draw = c.draw});
        DealAndDraw();
        Run(1.3 + 1.0 + kFrame);
        ASSERT_NE(PopUpNamed(c.popUp), nullptr);
        EXPECT_EQ(TextOf(std::string(c.popUp) + "/Image/Hand"), c.label);
        EXPECT_FALSE(Must(std::string(c.popUp) + "/Image/Hand").ActiveInHierarchy());
        Run(0.55);
        EXPECT_TRUE(Must(std::string(c.popUp) + "/Image/Hand").ActiveInHierarchy());
    }
}

// While the banner grows the hand's name stays hidden, and where it shows it is clear of the
// chest bar.
TEST_F(WinPopUpTest, TheHandsNameNeverCrossesTheChestBar) {
    FlushAnnounced();
    const auto span = [](const engine::Element& e) {
        const float half = e.size.y / 2 * e.WorldScale().y;
        return std::pair{e.WorldPosition().y - half, e.WorldPosition().y + half};
    };
    const auto bar = span(Must("ChestBar/Frame"));
    bool shown = false;
    for (int frame = 0; frame < 40; ++frame) {
        const engine::Element& hand = Must("WinPopUp1/Image/Hand");
        if (hand.ActiveInHierarchy()) {
            shown = true;
            const auto label = span(hand);
            EXPECT_TRUE(label.second < bar.first || label.first > bar.second) << "frame " << frame;
        }
        eng.Step(kFrame);
    }
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace tabletest
