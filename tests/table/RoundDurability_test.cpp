// The round survives a kill, and the one win slot never loses a win still waiting.
#include <algorithm>
#include <functional>
#include <string>

#include "presentation/SoundManager.h"
#include "support/ledger_check.h"
#include "table/DoubleNothing.h"
#include "table/NewPlayerDeal.h"
#include "table/RoundState.h"
#include "table_fixture.h"

namespace tabletest {
namespace {

using quorl::VideoPoker::NewPlayerDeal;
using quorl::VideoPoker::SavedRound;

class DurableRoundTest : public TableTest {
  public:
    using TableTest::DealAndDraw;
    using TableTest::eng;
    using TableTest::Panel;
    using TableTest::PopUpNamed;
    using TableTest::Run;
    using TableTest::table;
    using TableTest::TapOrFail;

    // The flush of the fixture on the 1000 bet, judged and waiting for its collect.
    void WinFlush() {
        DealAndDraw();
        Run(1.35);
        ASSERT_TRUE(table->winPending());
    }
    // Ends the game as a kill does: no hook runs, the process-wide objects are gone.
    void Kill() {
        eng.Kill();
        VideoPokerController::Instance = nullptr;
        SoundManager::Instance = nullptr;
    }
    // Kills it, keeping what the settings hold, then starts it again the way the game starts:
    // the start-up scene, the saved round finished, the table opened.
    void KillAndStart() {
        Kill();
        eng.world().LoadSceneNow(scenes::kStartScene);
        if (auto mode = quorl::VideoPoker::FinishSavedRound()) Player().mode = *mode;
        eng.world().LoadSceneNow(scenes::kTableScene);
        eng.Step(kFrame);
        table = engine::FindObjectOfType<GamePlayVideoPoker>();
    }
    // The undealt deck of a reopened hand: the variant's other cards, each once.
    void ExpectTheRestShuffled(const std::vector<std::string>& hand) {
        std::vector<std::string> undealt;
        for (const auto& p : table->deck->tempCards)
            undealt.push_back(p.name);
        const size_t deckSize = Player().mode == GameMode::JOKER_POKER ? 53 : 52;
        EXPECT_EQ(undealt.size(), deckSize - hand.size());
        for (const auto& face : hand)
            EXPECT_EQ(std::count(undealt.begin(), undealt.end(), face), 0) << face;
        std::sort(undealt.begin(), undealt.end());
        EXPECT_EQ(std::adjacent_find(undealt.begin(), undealt.end()), undealt.end());
    }
};

// Killed at any moment of a round, the next start ends it as the round would have ended: no
// bet comes back, no win is lost or paid twice.
TEST_F(DurableRoundTest, AKilledRoundIsFinishedAtTheNextStart) {
    struct Case {
        const char* when;
        std::function<void(DurableRoundTest&)> play;
        std::int64_t change;   // from the opening balance, once the next start has finished it
        bool reopens = false;  // a dealt hand: it waits at the table to be drawn
    };
    const Case cases[] = {
        {"the bet counting out",
         [](DurableRoundTest& t) {
             t.TapOrFail("Deal");
             t.Run(0.1);
         },
         -1000, true},
        {"a drawn hand before its judgement",
         [](DurableRoundTest& t) {
             t.DealAndDraw();
             t.Run(0.5);
         },
         -1000 + 6000},
        {"a judged win in its pop-up",
         [](DurableRoundTest& t) {
             t.WinFlush();
             t.Run(1.6);
         },
         -1000 + 6000},
        {"a win counting in",
         [](DurableRoundTest& t) {
             t.WinFlush();
             t.Run(1.6);
             t.TapOrFail("WinPopUp1/Image/Collect");
             t.Run(0.2);
         },
         -1000 + 6000},
        {"an open stake after a right guess",
         [](DurableRoundTest& t) {
             t.WinFlush();
             t.Run(1.6);
             t.TapOrFail("WinPopUp1/Doubleup");
             t.TapOrFail("DoubleOrNothing/Image/Black");
             t.Run(0.5);
         },
         -1000 + 12000},
        {"a wrong guess whose card still turns",
         [](DurableRoundTest& t) {
             t.WinFlush();
             t.Run(1.6);
             t.TapOrFail("WinPopUp1/Doubleup");
             t.eng.settings().SetInt("DoubleNothingWinCount", 1);
             t.Panel()->allCardSprites = t.Panel()->heartCards;  // a sure loss for black
             t.TapOrFail("DoubleOrNothing/Image/Black");
             t.Run(0.1);
         },
         -1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Kill();
        eng.settings().DeleteAll();
        eng.settings().SetInt("DoubleNothingWinCount", 0);
        Open({.draw = "2h 5h 9h Jh Kh"});
        const std::int64_t start = Coins();
        c.play(*this);
        EXPECT_TRUE(vptest::LedgerHolds());
        KillAndStart();
        // A count in flight completes at the next start; so does any other part of the round.
        Run(1.0);
        EXPECT_EQ(Coins() - start, c.change);
        EXPECT_EQ(eng.settings().HasKey(SavedRound::KEY), c.reopens);
        EXPECT_EQ(table->bDeal, !c.reopens);
        EXPECT_TRUE(vptest::LedgerHolds());
        // Finished once: another kill pays nothing more.
        KillAndStart();
        EXPECT_EQ(Coins() - start, c.change);
    }
}

TEST_F(DurableRoundTest, AHandKilledBeforeTheDrawReopensToBeDrawn) {
    Open({.mode = GameMode::DEUCES_WILD, .draw = "3c 5d 9s Jh Kc"});  // a hand that pays nothing
    DealAndDraw();
    Run(3.0);
    Stack("2h 6s 7h 8d Qc");
    TapOrFail("Deal");
    Run(2.0);
    // Hold the 8 as a finger does; the deuce held itself.
    std::string why;
    EXPECT_TRUE(engine::TapElement(eng.world(), table->deck->HandCards()[3]->element(), why))
        << why;
    Run(0.1);
    const std::string saved = eng.settings().GetString(SavedRound::KEY);
    const std::int64_t coins = Coins();
    Player().mode = GameMode::JACKS_OR_BETTER;  // the next start opens another variant
    KillAndStart();
    EXPECT_EQ(Player().mode, GameMode::DEUCES_WILD);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(TextOf("Deal/Text"), "Draw");
    EXPECT_FALSE(table->bDeal);
    EXPECT_EQ(eng.settings().GetString(SavedRound::KEY), saved);
    const auto round = SavedRound::Parse(saved);
    ASSERT_TRUE(round);
    EXPECT_EQ(round->holds, (std::vector<bool>{true, false, false, true, false}));
    // The draw is not on disk: the stored round names the five and their holds, no deck.
    EXPECT_EQ(saved.find("deck"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("card_", saved.find("holds")), std::string::npos) << saved;
    ExpectTheRestShuffled(round->cards);
    std::vector<std::string> shown, held;
    for (auto* card : table->deck->HandCards()) {
        shown.push_back(card->cardFace.name);
        held.push_back(card->isLocked() ? "held" : "-");
    }
    EXPECT_EQ(shown, round->cards);
    EXPECT_EQ(held, (std::vector<std::string>{"held", "-", "-", "held", "-"}));
    // The deuce is not held again (and so released) by its own check when the card shows.
    Run(1.0);
    EXPECT_TRUE(table->deck->HandCards()[0]->isLocked());
    // The draw comes from the rest of the deck: none of the five comes back.
    TapOrFail("Deal");
    Run(1.5);
    EXPECT_EQ(table->deck->lastJudged.count, 1);
    int kept = 0;
    for (auto* card : table->deck->HandCards())
        kept += static_cast<int>(
            std::count(round->cards.begin(), round->cards.end(), card->cardFace.name));
    EXPECT_EQ(kept, 2);  // the two held
    Run(3.0);
    EXPECT_TRUE(vptest::LedgerHolds());
}

// A dealt hand stored by an earlier build, with its undealt deck in order: it reopens, and the
// stored order is thrown away (here a deck of three, which would have decided the draw).
TEST_F(DurableRoundTest, AnEarlierBuildsDealtHandReopensWithItsDeckReshuffled) {
    Open();
    const std::int64_t coins = Coins();
    eng.settings().SetString(SavedRound::KEY,
                             "phase dealt\nmode JACKS_OR_BETTER\nbet 1000\n"
                             "cards card_4_of_diamonds card_6_of_spades card_7_of_hearts "
                             "card_8_of_diamonds card_queen_of_clubs\nholds 0 1 1 1 0\n"
                             "deck card_5_of_hearts card_9_of_clubs card_ace_of_spades\n"
                             "win 0\nhand 0\n");
    KillAndStart();
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(TextOf("Deal/Text"), "Draw");
    ExpectTheRestShuffled({"card_4_of_diamonds", "card_6_of_spades", "card_7_of_hearts",
                           "card_8_of_diamonds", "card_queen_of_clubs"});
    // Saved again on the next hold, it no longer carries a deck.
    std::string why;
    EXPECT_TRUE(engine::TapElement(eng.world(), table->deck->HandCards()[0]->element(), why))
        << why;
    Run(0.1);
    EXPECT_EQ(eng.settings().GetString(SavedRound::KEY).find("deck"), std::string::npos);
    TapOrFail("Deal");
    Run(3.0);
    EXPECT_EQ(table->deck->lastJudged.count, 1);
    EXPECT_TRUE(vptest::LedgerHolds());
}

// Every path that would overwrite or zero the one win slot credits the win waiting there.
TEST_F(DurableRoundTest, AWinStillWaitingIsCreditedBeforeItsSlotIsReused) {
    struct Case {
        const char* path;
        std::function<void(DurableRoundTest&)> reuse;
        std::int64_t change;  // from the opening balance after everything has counted in
    };
    const auto gift = [](DurableRoundTest& t) -> NewPlayerDeal& {
        t.table->ShowNewPlayerBonusPopup();
        return *t.PopUpNamed("NewPlayerBonus")->GetComponent<NewPlayerDeal>();
    };
    const Case cases[] = {
        {"a second judgement",
         [](DurableRoundTest& t) {
             t.table->ShowingWinPanel(2, 2);
             ASSERT_TRUE(t.table->winPending());
             EXPECT_EQ(t.table->winAmount, 2000);
         },
         -1000 + 6000},
        {"taking the gift", [&](DurableRoundTest& t) { gift(t).OnClickClose(); },
         -1000 + 6000 + 1000000},
        {"staking the gift",
         [&](DurableRoundTest& t) {
             gift(t).OnClickDoubleOrNothing();
             ASSERT_NE(t.Panel(), nullptr);
             EXPECT_EQ(t.Panel()->currentWinAmt, 1000000);
         },
         -1000 + 6000},
        {"closing Double or Nothing",
         [](DurableRoundTest& t) {
             t.table->ShowDoubleNothingGame();  // stakes the 6000
             t.table->ShowingWinPanel(1, 1);    // and a win of 1000 waits beside it
             t.Panel()->OnclickClose();
         },
         -1000 + 1000 + 6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Open({.draw = "2h 5h 9h Jh Kh"});
        const std::int64_t start = Coins();
        WinFlush();
        c.reuse(*this);
        Run(2.0);
        EXPECT_EQ(Coins() - start, c.change);
        EXPECT_TRUE(vptest::LedgerHolds());
        eng.world().LoadSceneNow(scenes::kStartScene);
    }
}

// Deal unlocks 2 s after the draw, the win pop-up shows at 2.3 s: a deal tapped in between
// credits the waiting win, and that win's pop-up must then not show, or its Double Up would
// stake the win a second time.
TEST_F(DurableRoundTest, ADealBeforeTheWinPopUpShowsPaysTheWinOnce) {
    Open({.draw = "2h 5h 9h Jh Kh"});
    const std::int64_t start = Coins();
    DealAndDraw();
    Run(2.05);
    ASSERT_TRUE(table->winPending());
    TapOrFail("Deal");
    Run(1.0);
    for (const char* tier : {"WinPopUp0", "WinPopUp1", "WinPopUp2", "WinPopUp3"})
        EXPECT_EQ(PopUpNamed(tier), nullptr) << tier;
    // The Double Up of a stale pop-up, had one been left, stakes nothing.
    table->ShowDoubleNothingGame();
    EXPECT_EQ(Panel(), nullptr);
    Run(2.0);
    EXPECT_EQ(Coins() - start, -1000 + 6000 - 1000);
    EXPECT_TRUE(vptest::LedgerHolds());
}

TEST(SavedRoundTest, TheTextReadsBackAndDamageIsRefused) {
    SavedRound r;
    r.phase = SavedRound::Phase::Stake;
    r.mode = GameMode::JOKER_POKER;
    r.bet = 5000;
    r.win = 40000;
    r.guessCard = "card_joker";
    const auto back = SavedRound::Parse(r.Text());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Text(), r.Text());

    const struct {
        const char* text;
        const char* why;
    } bad[] = {
        {"mode JOKER_POKER\n", "no phase or variant"},
        {"phase later\nmode JOKER_POKER\n", "line 1: unknown phase later"},
        {"phase dealt\nmode POKER\n", "line 2: unknown variant POKER"},
        {"phase dealt\nmode JOKER_POKER\nbet lots\n", "line 3: bad line \"bet lots\""},
        {"phase dealt\nmode JOKER_POKER\ncards a b\nholds 1\n", "holds do not match the cards"},
        // A negative held win would take chips when the next start credits it.
        {"phase judged\nmode JOKER_POKER\nbet 1000\nwin -5000\n", "a negative bet or win"},
        {"phase stake\nmode JOKER_POKER\nbet -1\nwin 0\n", "a negative bet or win"},
    };
    for (const auto& b : bad) {
        std::string why;
        EXPECT_FALSE(SavedRound::Parse(b.text, &why)) << b.text;
        EXPECT_EQ(why, b.why);
    }
}

}  // namespace
}  // namespace tabletest
