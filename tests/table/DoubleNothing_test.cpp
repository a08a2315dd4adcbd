#include <limits>

#include "table/DoubleNothing.h"
#include "table_fixture.h"

namespace tabletest {
namespace {

class DoubleNothingTest : public TableTest {
  protected:
    DoubleNothing& Stake(std::int64_t stake, int counter = 0,
                         GameMode mode = GameMode::JACKS_OR_BETTER) {
        eng.settings().SetInt("DoubleNothingWinCount", counter);
        Open({.mode = mode});
        // Staked as the gift's Double or Nothing stakes it: no judged win has to wait first.
        table->StakeGift(stake);
        engine::Element* panel = PopUpNamed("DoubleOrNothing");
        EXPECT_NE(panel, nullptr);
        return *panel->GetComponent<DoubleNothing>();
    }
    std::string Texts(const DoubleNothing& dn) {
        return dn.currentWin->text + " " + dn.twoXWin->text + " " + dn.fourXWin->text;
    }
    int Counter() { return eng.settings().GetInt("DoubleNothingWinCount"); }
    // Every later draw gives a card of this list: a sure loss for any other guess.
    void StackDraws(DoubleNothing& dn, const std::vector<engine::Picture>& only) {
        dn.allCardSprites = only;
    }
    static constexpr double kTurn = 0.4;  // the card turns in 0.35 s
};

TEST_F(DoubleNothingTest, TheFirstGuessEverAlwaysWins) {
    auto& dn = Stake(6000);
    EXPECT_EQ(Texts(dn), "6,000 12,000 24,000");
    EXPECT_EQ(dn.allCardSprites.size(), 52u);
    TapOrFail("DoubleOrNothing/Image/Black");
    EXPECT_EQ(Played("cardFlipSound"), 1);
    Run(kTurn);
    EXPECT_EQ(dn.currentWinAmt, 12000);
    EXPECT_EQ(Counter(), 1);
    EXPECT_EQ(Played("miniWinSound"), 1);
    EXPECT_TRUE(Logged("win"));
    EXPECT_TRUE(dn.winParticle->IsPlaying());
    // The texts and the card back change only when the card is put back.
    EXPECT_EQ(Texts(dn), "6,000 12,000 24,000");
    Run(1.2);
    EXPECT_EQ(Texts(dn), "12,000 24,000 48,000");
    EXPECT_EQ(dn.card->localPosition, dn.cardStartPos);
    EXPECT_EQ(dn.card->GetComponent<engine::Image>()->sprite, dn.jackOrBetterBg);
}

// Each drawn card stays in the row of the last guesses, newest first, with its outcome; the
// row keeps as many as it has slots.
TEST_F(DoubleNothingTest, TheRowOfLastGuessesKeepsEachDrawnCard) {
    auto& dn = Stake(1000, 1);
    const auto slot = [&](size_t i) { return dn.lastGuesses[i]; };
    const auto face = [](engine::Element* e) { return e->GetComponent<engine::Image>()->sprite; };
    const auto mark = [&](size_t i) { return face(slot(i)->Find("Mark")); };
    ASSERT_EQ(dn.lastGuesses.size(), 6u);
    for (engine::Element* e : dn.lastGuesses)
        EXPECT_FALSE(e->activeSelf());
    std::vector<engine::Picture> drawn;
    for (int i = 0; i < 7; ++i) {
        StackDraws(dn, {dn.heartCards[static_cast<size_t>(i)]});
        TapOrFail("DoubleOrNothing/Image/Red");
        Run(kTurn);
        drawn.insert(drawn.begin(), dn.heartCards[static_cast<size_t>(i)]);
        Run(1.2);
    }
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(slot(i)->activeSelf());
        EXPECT_EQ(face(slot(i)), drawn[i]) << i;
        EXPECT_EQ(mark(i), dn.rightMark);
    }
    // A wrong guess goes in front with its own mark; the card it drew stays on screen.
    StackDraws(dn, {dn.spadeCards[0]});
    TapOrFail("DoubleOrNothing/Image/Red");
    Run(kTurn);
    EXPECT_EQ(face(slot(0)), dn.spadeCards[0]);
    EXPECT_EQ(mark(0), dn.wrongMark);
    EXPECT_EQ(face(slot(1)), drawn[0]);
}

TEST_F(DoubleNothingTest, AClassicTitlesCardShowsItsOwnBack) {
    auto& dn = Stake(6000, 0, GameMode::ACES_AND_FACES);
    EXPECT_EQ(dn.card->GetComponent<engine::Image>()->sprite.name, "back_aces_and_faces");
    for (engine::Element* e : dn.allCards)
        EXPECT_EQ(e->GetComponent<engine::Image>()->sprite.name, "back_aces_and_faces");
}

TEST_F(DoubleNothingTest, ARightSuitGuessQuadruplesTheStake) {
    auto& dn = Stake(6000);
    TapOrFail("DoubleOrNothing/Image/Heart");
    Run(kTurn);
    EXPECT_EQ(dn.currentWinAmt, 24000);
    Run(1.2);
    EXPECT_EQ(Texts(dn), "24,000 48,000 96,000");
}

TEST_F(DoubleNothingTest, AWrongGuessLosesTheStakeAndClosesAfterTwoSeconds) {
    auto& dn = Stake(6000, 3);
    StackDraws(dn, dn.spadeCards);
    const std::int64_t before = Coins();
    TapOrFail("DoubleOrNothing/Image/Red");
    Run(kTurn);
    EXPECT_EQ(dn.currentWinAmt, 0);
    EXPECT_EQ(Counter(), 4);  // wrong guesses count too
    EXPECT_EQ(Played("miniLooseSound"), 1);
    EXPECT_TRUE(Logged("Loose"));
    // Lost: guesses only click.
    const int clicks = Played("buttonClickSound");
    TapOrFail("DoubleOrNothing/Image/Spade");
    EXPECT_EQ(Played("buttonClickSound"), clicks + 1);
    EXPECT_EQ(Played("cardFlipSound"), 1);
    Run(2.0);
    EXPECT_EQ(dn.phase(), DoubleNothing::Phase::Closing);
    EXPECT_EQ(Played("coinSound"), 1);  // the count-up of nothing
    Run(0.6);
    EXPECT_EQ(PopUpNamed("DoubleOrNothing"), nullptr);
    EXPECT_EQ(Coins(), before);
    EXPECT_EQ(table->winAmount, 0);
}

TEST_F(DoubleNothingTest, ClosingAfterTwoRightColourGuessesCollectsFourTimes) {
    auto& dn = Stake(1000, 1);
    StackDraws(dn, dn.DiamondCards);
    TapOrFail("DoubleOrNothing/Image/Red");
    Run(kTurn + 1.2);
    TapOrFail("DoubleOrNothing/Image/Red");
    Run(kTurn + 1.2);
    EXPECT_EQ(dn.currentWinAmt, 4000);
    const std::int64_t before = Coins();
    TapOrFail("DoubleOrNothing/Image/Close");
    EXPECT_EQ(table->winAmount, 0);
    Run(1.0);
    EXPECT_EQ(Coins(), before + 4000);
    EXPECT_EQ(PopUpNamed("DoubleOrNothing"), nullptr);
}

TEST_F(DoubleNothingTest, OneGuessAtATimeAndOneClose) {
    auto& dn = Stake(1000, 1);
    StackDraws(dn, dn.clubCards);
    TapOrFail("DoubleOrNothing/Image/Black");
    // While the card turns another guess and the close only click.
    TapOrFail("DoubleOrNothing/Image/Red");
    TapOrFail("DoubleOrNothing/Image/Close");
    EXPECT_EQ(dn.phase(), DoubleNothing::Phase::Turning);
    Run(kTurn);
    EXPECT_EQ(Counter(), 2);
    EXPECT_EQ(dn.currentWinAmt, 2000);
    // While a right guess resets, guesses only click.
    TapOrFail("DoubleOrNothing/Image/Club");
    Run(kTurn);
    EXPECT_EQ(Counter(), 2);
    EXPECT_EQ(Played("cardFlipSound"), 1);
    const std::int64_t before = Coins();
    TapOrFail("DoubleOrNothing/Image/Close");
    Tap("DoubleOrNothing/Image/Close");
    Run(1.0);
    EXPECT_EQ(Coins(), before + 2000);
}

TEST_F(DoubleNothingTest, StakesSaturateInsteadOfOverflowing) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    auto& dn = Stake(kMax / 3);
    EXPECT_EQ(dn.fourXWin->text, engine::CurrentCulture().FormatN0(kMax));
    TapOrFail("DoubleOrNothing/Image/Club");
    Run(kTurn);
    EXPECT_EQ(dn.currentWinAmt, kMax);
}

TEST_F(DoubleNothingTest, AStakeBelowOneTakesNoGuess) {
    auto& dn = Stake(0);
    TapOrFail("DoubleOrNothing/Image/Spade");
    EXPECT_EQ(dn.phase(), DoubleNothing::Phase::Waiting);
    EXPECT_EQ(Played("cardFlipSound"), 0);
    EXPECT_EQ(Counter(), 0);
}

TEST_F(DoubleNothingTest, EachGuessEndsWithItsWordGoneWhenTheNextGuessStarts) {
    auto& dn = Stake(1000, 1);
    engine::Element& word = Must("DoubleOrNothing/Image/Result");
    EXPECT_FALSE(word.activeSelf());
    StackDraws(dn, dn.heartCards);
    // A right guess: nothing while the card turns, WIN once it shows, through the reset.
    TapOrFail("DoubleOrNothing/Image/Red");
    Run(0.3);
    EXPECT_FALSE(word.activeSelf());
    Run(kTurn - 0.3);
    EXPECT_TRUE(word.activeSelf());
    EXPECT_EQ(TextOf("DoubleOrNothing/Image/Result"), "WIN");
    Run(1.2);
    EXPECT_TRUE(word.activeSelf());
    // The next guess takes it away at once; this one is wrong.
    TapOrFail("DoubleOrNothing/Image/Spade");
    EXPECT_FALSE(word.activeSelf());
    Run(kTurn);
    EXPECT_TRUE(word.activeSelf());
    EXPECT_EQ(TextOf("DoubleOrNothing/Image/Result"), "LOSE");
    // The loss still closes the panel 2 s after the card shows.
    Run(2.0 - 0.1);
    EXPECT_EQ(dn.phase(), DoubleNothing::Phase::Lost);
    Run(0.2);
    EXPECT_EQ(dn.phase(), DoubleNothing::Phase::Closing);
}

}  // namespace
}  // namespace tabletest
