/*
 * Plays real hands at a scripted table and checks the history that GameRecall keeps: what goes
 * into a hand's entry, when it is written and how it is read back. Most tests open a table with
 * chosen cards, tap through a deal and a draw, let simulated time pass, then compare the hands
 * held in memory with those parsed from the settings entry. Others write an entry first, sound or
 * damaged, and open the table on it. The last ones step through the history panel, reached by way
 * of the settings panel. The list runs oldest to newest, so the latest hand is at its back, while
 * the panel counts from the newest.
 */
#include <algorithm>

#include "cards/Card.h"
#include "table/DoubleNothing.h"
#include "table/GameRecall.h"
#include "table/GameRecallPanel.h"
#include "table_fixture.h"

namespace tabletest {
namespace {

using quorl::VideoPoker::Card;
using quorl::VideoPoker::GameRecall;
using quorl::VideoPoker::GameRecallPanel;
using Hand = GameRecall::Hand;

// The lookup's result is dereferenced unchecked, so the token must be one that FaceForToken knows.
engine::Picture Face(const char* token) {
    return *scenes::FaceForToken(token);
}

std::array<engine::Picture, 5> Faces(std::array<const char*, 5> tokens) {
    std::array<engine::Picture, 5> out;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = Face(tokens[i]);
    return out;
}

// A stored hand told apart by its bet.
Hand PastHand(std::int64_t bet) {
    Hand h;
    // The time is noon plus one second per unit of bet, so a bet of 5 gives 12:00:05 and a larger
    // bet is a later hand.
    h.time =
        engine::DateTime::FromCivil(2026, 12, 1, 12, 0, 0).AddSeconds(static_cast<double>(bet));
    h.bet = bet;
    // Nothing is held and nothing is won, so the dealt and final cards can be the same. The damage
    // cases below search the serialized text for these very values.
    h.dealt = h.final = Faces({"2h", "5c", "9d", "Js", "Kh"});
    return h;
}

class GameRecallTest : public TableTest {
  protected:
    // Goes through the table, so it can be used only after Open and while the table's scene is
    // loaded.
    GameRecall& Recall() { return *table->element().GetComponent<GameRecall>(); }
    // Replaces the whole entry. Tests call it before Open, so that the table starts with these
    // hands.
    void Store(const std::deque<Hand>& hands) {
        eng.settings().SetString(GameRecall::kKey, GameRecall::Serialize(hands));
    }
    // The card lying in a place of the row (0 leftmost), tapped as a finger taps it.
    void TapCard(size_t place) {
        // Dropped cards and cards being destroyed can still be children of the deck, so they are
        // left out before places are counted.
        std::vector<engine::Element*> row;
        for (auto& ch : table->deck->element().children())
            if (auto* c = ch->GetComponent<Card>(); c && !c->isDropped() && !ch->IsDestroyed())
                row.push_back(ch.get());
        // The order of the children is not relied on: the place comes from each card's x in the
        // row.
        std::sort(row.begin(), row.end(), [](auto* a, auto* b) {
            return a->template GetComponent<Card>()->rowPosition.x <
                   b->template GetComponent<Card>()->rowPosition.x;
        });
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_LT(place, row.size());
        std::string why;
        engine::TapElement(eng.world(), *row[place], why);
        EXPECT_EQ(why, "") << "card " << place;
    }
    // The settings panel stays open underneath the history, which is why closing the history leads
    // back to it.
    void OpenHistory() {
        TapOrFail("TopUI/Settings");
        Run(2.5);  // the settings panel takes touches 2 s after it opens
        TapOrFail("Settings/Image/SidePopUp/History");
        Run(1.0);
    }
    // Counts over the whole log, which keeps growing within a test, so callers compare with a
    // count taken earlier.
    int DamageLines() {
        const auto& lines = eng.log().lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const auto& l) {
            return l.find("game recall") != std::string::npos &&
                   l.find("damaged") != std::string::npos;
        }));
    }
    GameRecallPanel& Panel() { return *Must("History").GetComponent<GameRecallPanel>(); }
};

TEST_F(GameRecallTest, AHandIsRecordedWithItsCardsHoldsAndPayout) {
    // The first five cards are dealt and the next three replace what is not held. Holding places 0
    // and 2 puts 5h, Jd and 2c into places 1, 3 and 4, which makes three jacks.
    Stack("Jh 3c Js 7d 9s 5h Jd 2c");
    Open();
    const auto start = engine::DateTime::FromCivil(2026, 12, 24, 9, 30, 0);
    eng.clock().SetWallClock(start);
    TapOrFail("Deal");
    Run(2.0);
    TapCard(0);
    TapCard(2);
    TapOrFail("Deal");
    Run(1.5);

    ASSERT_EQ(Recall().hands().size(), 1u);
    const Hand& h = Recall().hands().back();
    EXPECT_EQ(h.dealt, Faces({"Jh", "3c", "Js", "7d", "9s"}));
    EXPECT_EQ(h.held, (std::array<bool, 5>{true, false, true, false, false}));
    // In the places of the row, not in the dealer's order (held cards first).
    EXPECT_EQ(h.final, Faces({"Jh", "5h", "Js", "Jd", "2c"}));
    EXPECT_EQ(h.mode, GameMode::JACKS_OR_BETTER);
    EXPECT_EQ(h.bet, 1000);
    EXPECT_EQ(h.pokerHaneId, 3);
    EXPECT_EQ(h.label, "Three of a kind");
    EXPECT_EQ(h.win, 2000);
    EXPECT_EQ(h.win, table->winAmount);
    // The runs add up to 3.5 s from the start, so this window accepts a time taken near the hand's
    // judgement and rejects one taken at the deal or at the draw, about 2 s in.
    EXPECT_GE(h.time.SecondsSince(start), 3.0);
    EXPECT_LE(h.time.SecondsSince(start), 4.0);
    EXPECT_TRUE(h.rounds.empty());
    // Saved as it is held.
    EXPECT_EQ(GameRecall::Stored(), Recall().hands());
    EXPECT_GE(eng.settings().saveCount(), 1);
}

// A classic title's four by its kicker is kept and read back like any hand.
TEST_F(GameRecallTest, AClassicTitlesKickerHandIsKept) {
    // Nothing is held, so all five cards are replaced by these: four aces with a 3, paying 400
    // times the bet of 1,000.
    Open({.mode = GameMode::DOUBLE_DOUBLE_BONUS, .draw = "Ah Ad Ac As 3s"});
    TapOrFail("Deal");
    Run(2.0);
    TapOrFail("Deal");
    Run(1.5);
    ASSERT_EQ(Recall().hands().size(), 1u);
    const Hand& h = Recall().hands().back();
    EXPECT_EQ(h.mode, GameMode::DOUBLE_DOUBLE_BONUS);
    EXPECT_EQ(h.pokerHaneId, quorl::VideoPoker::kFourAcesKicker);
    EXPECT_EQ(h.label, "Four Aces with 2-4");
    EXPECT_EQ(h.win, 400000);
    EXPECT_EQ(GameRecall::Stored(), Recall().hands());
}

TEST_F(GameRecallTest, ALosingHandHasNoCategoryAndNoWin) {
    // Four diamonds and a club, one card short of the flush that the next tests draw.
    Open({.draw = "3d 5d 9d 10d Kc"});
    DealAndDraw();
    Run(1.5);
    ASSERT_EQ(Recall().hands().size(), 1u);
    const Hand& h = Recall().hands().back();
    EXPECT_EQ(h.held, (std::array<bool, 5>{}));
    EXPECT_EQ(h.final, Faces({"3d", "5d", "9d", "10d", "Kc"}));
    EXPECT_EQ(h.pokerHaneId, 0);
    EXPECT_EQ(h.label, "");
    EXPECT_EQ(h.win, 0);
}

TEST_F(GameRecallTest, AHandDrawnAsThePlayerLeavesIsStillRecorded) {
    Open({.draw = "3d 5d 9d 10d Kd"});
    DealAndDraw();
    // The scene goes right after the draw, before the hand is judged on screen, so the entry has
    // to be written as the table is torn down.
    eng.world().LoadSceneNow(scenes::kStartScene);
    eng.Step(kFrame);
    // Read from the settings, since the table and its GameRecall went with the scene.
    const auto stored = GameRecall::Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.back().final, Faces({"3d", "5d", "9d", "10d", "Kd"}));
    EXPECT_EQ(stored.back().win, 6000);
}

TEST_F(GameRecallTest, TheDoubleOrNothingRunOfAWinFollowsItsHand) {
    Open({.draw = "3d 5d 9d 10d Kd"});  // a flush: 6,000
    DealAndDraw();
    Run(2.9);
    TapOrFail("WinPopUp1/Doubleup");
    Run(0.5);
    auto* dn = Must("DoubleOrNothing").GetComponent<DoubleNothing>();
    TapOrFail("DoubleOrNothing/Image/Black");  // the first guess ever wins
    Run(1.7);
    // With only hearts left to draw from, the second guess of black is bound to lose.
    dn->allCardSprites = dn->heartCards;  // the next card is a heart
    TapOrFail("DoubleOrNothing/Image/Black");
    Run(0.4);
    // A copy, so that the saved entry can be compared later with the rounds as they stood here.
    const std::vector<GameRecall::Round> rounds = Recall().hands().back().rounds;
    ASSERT_EQ(rounds.size(), 2u);
    EXPECT_EQ(rounds[0].guess, "black");
    EXPECT_TRUE(rounds[0].won);
    // A round stores the stake after the guess: the 6,000 win doubled to 12,000. A wrong guess
    // stores 0.
    EXPECT_EQ(rounds[0].stake, 12000);
    EXPECT_NE(std::find(dn->spadeCards.begin(), dn->spadeCards.end(), rounds[0].card),
              dn->spadeCards.end());
    EXPECT_EQ(rounds[1], (GameRecall::Round{dn->selectedSprite, "black", false, 0}));
    Run(3);
    // The opening 500,000 less the bet of 1,000; the 6,000 was lost with the second guess.
    EXPECT_EQ(Coins(), 499000);
    EXPECT_EQ(GameRecall::Stored().back().rounds, rounds);
}

// The gift is staked before any hand is played, so there is no entry for its guess to join and
// nothing is written.
TEST_F(GameRecallTest, TheGiftStakedIsNoHandsRun) {
    Open({.newUser = true});
    TapOrFail("NewPlayerBonus/Image/DoubleOrNothing");
    Run(1.0);
    TapOrFail("DoubleOrNothing/Image/Red");
    Run(0.5);
    EXPECT_TRUE(Recall().hands().empty());
    EXPECT_FALSE(eng.settings().HasKey(GameRecall::kKey));
}

TEST_F(GameRecallTest, OnlyTheLastHundredHandsAreKept) {
    std::deque<Hand> full;
    for (int bet = 1; bet <= 100; ++bet)
        full.push_back(PastHand(bet));
    Store(full);
    Open({.draw = "3d 5d 9d 10d Kc"});
    DealAndDraw();
    Run(1.5);
    const auto stored = GameRecall::Stored();
    ASSERT_EQ(stored.size(), GameRecall::kMaxHands);
    // The played hand, bet 1,000, is the 101st and pushes out bet 1. Bets 2 to 100 move down to
    // places 0 to 98.
    EXPECT_EQ(stored.front().bet, 2);
    EXPECT_EQ(stored[98].bet, 100);
    EXPECT_EQ(stored.back().bet, 1000);
    // A longer list (0 to 101, written by hand) is cut to the newest hundred when read.
    full.push_front(PastHand(0));
    full.push_back(PastHand(101));
    // Bets 0 to 101 are 102 hands, so reading drops the two oldest, 0 and 1.
    EXPECT_EQ(GameRecall::Deserialize(GameRecall::Serialize(full))->front().bet, 2);
}

TEST_F(GameRecallTest, ADamagedEntryIsLoggedAndTheGamePlaysOn) {
    const std::string good = GameRecall::Serialize({PastHand(5)});
    // Changes the first match only, so removing the 2 of hearts shortens the dealt cards and
    // leaves the final ones whole. If the text is not found, replace throws, so a changed format
    // cannot pass unnoticed.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not json", "[{\"t\""},
        {"not a list", "{}"},
        {"four cards", with("\"card_2_of_hearts\",", "")},
        {"an unknown variant", with("\"m\":0", "\"m\":17")},
        {"a negative win", with("\"w\":0", "\"w\":-1")},
        {"a bad time", with("2026-12-01", "2026-13-01")},
        {"a bad hold mask", with("\"00000\"", "\"0000x\"")},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        eng.settings().SetString(GameRecall::kKey, text);
        // Taken before Open, because opening the table reads the entry and logs the damage.
        const int before = DamageLines();
        Open({.draw = "3d 5d 9d 10d Kc"});
        EXPECT_TRUE(Recall().hands().empty());
        EXPECT_GT(DamageLines(), before);
        DealAndDraw();
        Run(1.5);
        EXPECT_EQ(Coins(), 499000);
        // The new hand alone is stored: the damaged text has been overwritten, not added to.
        EXPECT_EQ(GameRecall::Stored().size(), 1u);
    }
    // A text entry is expected: a number there is damage too.
    eng.settings().SetInt(GameRecall::kKey, 3);
    EXPECT_TRUE(GameRecall::Stored().empty());
}

TEST_F(GameRecallTest, HandsArePagedNewestFirstAndTheTableUnderneathIsOutOfReach) {
    // Stored oldest first, so the 5,000 bet is hand 1 on the panel.
    Store({PastHand(1000), PastHand(2000), PastHand(5000)});
    Open();
    OpenHistory();
    EXPECT_EQ(TextOf("History/Image/Page"), "HAND 1 OF 3");
    EXPECT_EQ(TextOf("History/Image/Hand/Game"), "JACKS OR BETTER - BET 5K");
    EXPECT_EQ(TextOf("History/Image/Hand/Category"), "No win");
    EXPECT_EQ(TextOf("History/Image/Hand/Win"), "WIN 0");
    // Forward leads to newer hands, so it is locked on the newest; Back leads to older ones.
    EXPECT_FALSE(Interactable("History/Image/Forward"));
    // Both layers below must refuse the tap: the settings panel and the table under it.
    EXPECT_NE(TapWhy("Settings/Image/SidePopUp/Close"), "");
    EXPECT_NE(TapWhy("Deal"), "");

    struct Step {
        const char* button;
        const char* page;
        const char* game;
        // Whether each button can be used after the step's tap, not before it.
        bool back, forward;
    };
    const Step steps[] = {
        {"Back", "HAND 2 OF 3", "JACKS OR BETTER - BET 2K", true, true},
        {"Back", "HAND 3 OF 3", "JACKS OR BETTER - BET 1K", false, true},
        {"Forward", "HAND 2 OF 3", "JACKS OR BETTER - BET 2K", true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.page);
        TapOrFail(std::string("History/Image/") + s.button);
        EXPECT_EQ(TextOf("History/Image/Page"), s.page);
        EXPECT_EQ(TextOf("History/Image/Hand/Game"), s.game);
        EXPECT_EQ(Interactable("History/Image/Back"), s.back);
        EXPECT_EQ(Interactable("History/Image/Forward"), s.forward);
    }
    // The steps end on hand 2, so one more Back reaches hand 3 and the next is refused.
    EXPECT_EQ(TapWhy("History/Image/Back"), "");
    EXPECT_NE(TapWhy("History/Image/Back"), "");  // the oldest: locked

    TapOrFail("History/Image/Close");
    Run(0.5);
    EXPECT_EQ(PopUpNamed("History"), nullptr);
    EXPECT_EQ(TapWhy("Settings/Image/SidePopUp/Close"), "");
}

TEST_F(GameRecallTest, WithNoHandsThePanelSaysSo) {
    Open();
    OpenHistory();
    EXPECT_TRUE(Must("History/Image/Empty").ActiveInHierarchy());
    EXPECT_FALSE(Must("History/Image/Hand").ActiveInHierarchy());
    EXPECT_FALSE(Interactable("History/Image/Back"));
    EXPECT_FALSE(Interactable("History/Image/Forward"));
}

TEST_F(GameRecallTest, APanelShowsTheHeldCardsAndTheLastGuesses) {
    Hand h = PastHand(1000);
    h.held = {true, false, false, true, false};
    h.pokerHaneId = 1;
    h.label = "Pair";
    h.win = 1000;
    // Each right guess of a suit multiplies the stake by four: 4,000, 16,000, 64,000 and so on to
    // 4,096,000 for the sixth.
    for (int i = 0; i < 6; ++i)
        h.rounds.push_back({Face("Ks"), "spades", true, 1000LL << (2 * (i + 1))});
    Store({h});
    Open();
    OpenHistory();
    auto& panel = Panel();
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(panel.dealtCards[i]->sprite, h.dealt[i]);
        EXPECT_EQ(panel.heldMarks[i]->ActiveInHierarchy(), h.held[i]) << i;
    }
    EXPECT_EQ(TextOf("History/Image/Hand/Category"), "Pair");
    EXPECT_EQ(TextOf("History/Image/Hand/Win"), "WIN 1,000");
    // Six guesses, four rows: the run's end shows.
    EXPECT_EQ(TextOf("History/Image/Hand/Round1"), "3. Spades: right, stake 64,000");
    EXPECT_EQ(TextOf("History/Image/Hand/Round4"), "6. Spades: right, stake 4,096,000");
}

}  // namespace
}  // namespace tabletest
