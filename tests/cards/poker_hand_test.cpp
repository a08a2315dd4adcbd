/*
 * Checks how a PokerHand judges five cards under the game variants: the result id, the strength,
 * and the cards it raises in highCard. Hands are written as tokens such as "10h" or "JK", turned
 * into Card components, run through Judge and compared with a table row by Check. The variant
 * reaches the evaluator through the shared VideoPokerController::Instance, so it must be set
 * before a hand is judged. Result flags live on the one hand a test uses, so ResetPokerHand has to
 * run between hands. Further tests fix the log lines, the sorting of the caller's list and the
 * refusal of hands that are not five cards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "card_table.h"

namespace cards_test {
namespace {

// Judges hands of bare cards the way the dealer does: setPokerHand, printResult, then read.
class Judging : public ::testing::Test {
  protected:
    engine::Engine eng{{.seed = 1}};
    PokerHand* hand = nullptr;

    // The scenes must be registered before one can be loaded by name, and the start scene is
    // loaded before any test touches VideoPokerController::Instance, which Judge dereferences
    // without a check. The hand sits on a root of its own, and the world owns it; the fixture only
    // borrows the pointer.
    void SetUp() override {
        scenes::RegisterScenes(eng.world());
        eng.world().LoadSceneNow(scenes::kStartScene);
        hand = &eng.world().CreateRoot("hand").AddComponent<PokerHand>();
    }

    // Each token becomes a new root in the world, in the order written. That order matters,
    // because the expected order of equal ranks depends on it. The pointers are borrowed from the
    // world, and cards of earlier hands simply stay there until the engine goes.
    std::vector<Card*> MakeCards(std::string_view tokens) {
        std::vector<Card*> out;
        for (const auto& face : Faces(tokens)) {
            auto& card = eng.world().CreateRoot(face.name).AddComponent<Card>();
            card.SetCard(face, {"back"});
            out.push_back(&card);
        }
        return out;
    }

    struct Result {
        std::int32_t id, strength;
        std::string label, raised;
    };
    // The initializer list is evaluated from left to right, so printResult has run before highCard
    // is read. The id and strength start as 0 and are copied afterwards, because printResult is
    // what sets them from the flags.
    Result Judge(GameMode mode, std::string_view tokens) {
        VideoPokerController::Instance->mode = mode;
        auto cards = MakeCards(tokens);
        hand->ResetPokerHand();
        hand->setPokerHand(cards);
        Result r{0, 0, hand->printResult(), Tokens(hand->highCard)};
        r.id = hand->pokerHaneId;
        r.strength = hand->strength;
        return r;
    }

    // Ranks start at 2, so the table is indexed by cardNumber - 2: an ace, 14, finds "A" at index
    // 12 and the joker, 15, finds "JK" at 13. A value outside 2 to 15 would read past the table.
    // The joker returns before its suit is looked at, so it prints without a suit letter.
    static std::string Token(const Card* c) {
        static const char* kRanks[] = {"2", "3",  "4", "5", "6", "7", "8",
                                       "9", "10", "J", "Q", "K", "A", "JK"};
        const std::string rank = kRanks[static_cast<int>(c->cardNumber) - 2];
        if (c->cardNumber == Value::JOKER) return rank;
        return rank + "hdcs"[static_cast<int>(c->cardSuite)];
    }
    static std::string Tokens(const std::vector<Card*>& cards) {
        std::string out;
        for (const Card* c : cards) {
            if (!out.empty()) out += ' ';
            out += Token(c);
        }
        return out;
    }
    // `from` is the log's endIndex taken before the action under test; the result is what was
    // written from then on, and is empty when nothing was.
    std::vector<std::string> LogSince(size_t from) {
        std::vector<std::string> out;
        for (size_t i = from; i < eng.log().endIndex(); ++i)
            out.push_back(eng.log().At(i));
        return out;
    }
};

// One table row. The id ranks the hand while the strength is its worth, and two ids may share a
// strength: two pair (2) and three of a kind (3) both have 2. An empty `raised` means that no card
// is lifted.
struct Case {
    GameMode mode;
    const char* hand;
    std::int32_t id, strength;
    const char* raised;  // highCard in its order (equal ranks in the exchange sort's order)
};

// The checks do not stop the loop, so one run reports each wrong row; the variant and the hand in
// the message tell which row it was.
void Check(Judging& t, const Case& c, std::int32_t id, std::int32_t strength,
           const std::string& raised) {
    EXPECT_EQ(id, c.id) << GameModeName(c.mode) << " " << c.hand;
    EXPECT_EQ(strength, c.strength) << GameModeName(c.mode) << " " << c.hand;
    EXPECT_EQ(raised, c.raised) << GameModeName(c.mode) << " " << c.hand;
    (void)t;
}

constexpr GameMode JB = GameMode::JACKS_OR_BETTER;
constexpr GameMode TB = GameMode::TEN_OR_BETTER;
constexpr GameMode DW = GameMode::DEUCES_WILD;
constexpr GameMode JP = GameMode::JOKER_POKER;

TEST_F(Judging, HandsWithoutWildCards) {
    // The plain evaluator sorts first, and the same group is tried at different places in the
    // sorted hand. The sort swaps a card with any later, lower one, which moves equal ranks about:
    // in "9c 9d 9h 9s 3h" the 9c changes places with the 3h, giving "3h 9d 9h 9s 9c", so the nines
    // are raised as "9d 9h 9s 9c". A lone pair pays from jacks in JB, from tens in TB and from
    // kings in DW and JP.
    const Case cases[] = {
        {JB, "Ah Kh Qh Jh 10h", 10, 200, "10h Jh Qh Kh Ah"},
        {JB, "Ah 2h 3h 4h 5h", 8, 50, "2h 3h 4h 5h Ah"},
        {JB, "Kh 9h 10h Jh Qh", 8, 50, "9h 10h Jh Qh Kh"},
        {JB, "9c 9d 9h 9s 3h", 7, 20, "9d 9h 9s 9c"},
        {JB, "3h 9c 9d 9h 9s", 7, 20, "9c 9d 9h 9s"},
        {JB, "4h 4d Kc Ks Kh", 6, 8, "4h 4d Kc Ks Kh"},
        {JB, "Kc Ks Kh 4h 4d", 6, 8, "4h 4d Kh Kc Ks"},
        {JB, "2c 9c 4c Jc 7c", 5, 6, "2c 4c 7c 9c Jc"},
        {JB, "Ah 2d 3c 4s 5h", 4, 4, "2d 3c 4s 5h Ah"},
        {JB, "6h 7d 8c 9s 10h", 4, 4, "6h 7d 8c 9s 10h"},
        {JB, "10h Jd Qc Ks Ah", 4, 4, "10h Jd Qc Ks Ah"},
        {JB, "Qh Kd Ac 2s 3h", 0, 0, ""},  // no wrap around the ace
        {JB, "5h 5d 5c 9s Kh", 3, 2, "5h 5d 5c"},
        {JB, "2h 5d 5c 5s Kh", 3, 2, "5d 5c 5s"},
        {JB, "2h 3d 5c 5s 5h", 3, 2, "5c 5s 5h"},
        {JB, "5h 5d 9c 9s Kh", 2, 2, "5h 5d 9c 9s"},
        {JB, "5h 5d 9c Ks Kh", 2, 2, "5h 5d Ks Kh"},
        {JB, "3h 5d 5c Ks Kh", 2, 2, "5d 5c Ks Kh"},
        {JB, "Jh Jd 3c 4s 9h", 1, 1, "Jd Jh"},
        {JB, "3c Ah 4s 9h Ad", 1, 1, "Ah Ad"},
        {JB, "10h 10d 3c 4s 9h", 0, 0, ""},
        {JB, "2h 5d 8c Qs Ah", 0, 0, ""},
        {TB, "10h 10d 3c 4s 9h", 1, 1, "10d 10h"},
        {TB, "9h 9d 3c 4s Kh", 0, 0, ""},
        {DW, "Kh Kd 3c 4s 9h", 1, 1, "Kd Kh"},
        {DW, "Qh Qd 3c 4s 9h", 0, 0, ""},
        {JP, "Kh Kd 3c 4s 9h", 1, 1, "Kd Kh"},
        {JP, "Qh Qd 3c 4s 9h", 0, 0, ""},
        {JP, "2h 2d 3c 4s 9h", 0, 0, ""},  // twos are natural in Joker Poker
        {JP, "2h 3h 4h 5h 6h", 8, 50, "2h 3h 4h 5h 6h"},
    };
    for (const Case& c : cases) {
        const Result r = Judge(c.mode, c.hand);
        Check(*this, c, r.id, r.strength, r.raised);
    }
}

TEST_F(Judging, DeucesWild) {
    // Wild twos are raised first, then the natural cards from low to high. Naturals fit a straight
    // when they span at most five ranks: with three twos, 3h 7h makes a straight flush (3 to 7),
    // but 3h 8h needs six ranks and falls to four of a kind. The ace may also count low, as in "2s
    // 2c 2d 3h Ah". When only the wild cards make the group, they join the highest natural card,
    // so "2s 2c 6h 8d Jc" raises the jack.
    const Case cases[] = {
        {DW, "2s 2c 2d 2h 9h", 9, 100, "2s 2c 2d 2h 9h"},
        {DW, "2s 2c 2d 2h 3c", 9, 100, "2s 2c 2d 2h 3c"},
        {DW, "2s 2c 2d 2h 10h", 10, 200, "2s 2c 2d 2h 10h"},
        {DW, "2s 2c Ah 2d 2h", 10, 200, "2s 2c 2d 2h Ah"},
        {DW, "2s 10h Jh Qh Kh", 10, 200, "2s 10h Jh Qh Kh"},
        {DW, "Kh Qh 2s Jh 9h", 8, 50, "2s 9h Jh Qh Kh"},
        {DW, "2s 3h 4h 5h Ah", 8, 50, "2s 3h 4h 5h Ah"},
        {DW, "2s 3h 4d 5c As", 4, 4, "2s 3h 4d 5c As"},
        {DW, "2s 2c 3h 4h Ah", 8, 50, "2s 2c 3h 4h Ah"},
        {DW, "2s 2c 3h 4d Ac", 4, 4, "2s 2c 3h 4d Ac"},
        {DW, "2s 2c 2d 3h 7h", 8, 50, "2s 2c 2d 3h 7h"},
        {DW, "2s 2c 2d 3h 8h", 7, 20, "2s 2c 2d 8h"},
        {DW, "2s 2c 2d 3h Ah", 8, 50, "2s 2c 2d 3h Ah"},
        {DW, "2s 2c 2d Qh Kh", 10, 200, "2s 2c 2d Qh Kh"},
        {DW, "2s 2c 2d 9h 9d", 9, 100, "2s 2c 2d 9h 9d"},
        {DW, "2s 2c 2d 4h 9d", 7, 20, "2s 2c 2d 9d"},
        {DW, "2s 2c Jh Qh Ah", 10, 200, "2s 2c Jh Qh Ah"},
        {DW, "2s 2c 5h 8h 9h", 8, 50, "2s 2c 5h 8h 9h"},
        {DW, "2s 2c 5h 8h 10h", 5, 6, "2s 2c 5h 8h 10h"},
        {DW, "2s 2c 7h 7d 7c", 9, 100, "2s 2c 7h 7d 7c"},
        {DW, "2s 7h 2c 7d Kc", 7, 20, "2s 2c 7h 7d"},
        {DW, "2s 2c 6h 8d 10c", 4, 4, "2s 2c 6h 8d 10c"},
        {DW, "2s 2c 6h 8d Jc", 3, 2, "2s 2c Jc"},
        {DW, "2s 9h 9d 9c 9s", 9, 100, "2s 9h 9d 9c 9s"},
        {DW, "2s 9h 9d 9c 4s", 7, 20, "2s 9d 9c 9h"},
        {DW, "2s 4s 9d 9c 9h", 7, 20, "2s 9d 9c 9h"},
        {DW, "2s 7h 7d 9c 9s", 6, 8, "2s 7h 7d 9c 9s"},
        {DW, "2s 7h 7d 9c Qs", 3, 2, "2s 7h 7d"},
        {DW, "2s 5h 8d Jc Qs", 0, 0, ""},
        {DW, "2s 5h 8d Jc Ks", 1, 1, "2s Ks"},
        {DW, "2s 5h 8d Jc As", 1, 1, "2s As"},
        {DW, "2s 4h 6h 8h 9h", 5, 6, "2s 4h 6h 8h 9h"},
        {DW, "2s 6d 7h 8c 10s", 4, 4, "2s 6d 7h 8c 10s"},
    };
    for (const Case& c : cases) {
        const Result r = Judge(c.mode, c.hand);
        Check(*this, c, r.id, r.strength, r.raised);
    }
}

TEST_F(Judging, JokerPoker) {
    // Only the joker is wild here, and it is raised first wherever it was dealt. Twos keep their
    // rank: "JK 2h 2d 9c Qs" is three twos, not a hand with three wild cards. A pair made with the
    // joker still needs a king or better, so a queen beside it wins nothing.
    const Case cases[] = {
        {JP, "JK 10h Jh Qh Kh", 10, 200, "JK 10h Jh Qh Kh"},
        {JP, "9h JK 10h Jh Kh", 8, 50, "JK 9h 10h Jh Kh"},
        {JP, "JK As Ad Ac Ah", 9, 100, "JK As Ad Ac Ah"},
        {JP, "JK 2h 3h 4h 5h", 8, 50, "JK 2h 3h 4h 5h"},
        {JP, "JK 2h 3d 4c As", 4, 4, "JK 2h 3d 4c As"},
        {JP, "JK 3h 4d 5c As", 4, 4, "JK 3h 4d 5c As"},
        {JP, "JK 3h 4h 5h Ah", 8, 50, "JK 3h 4h 5h Ah"},
        {JP, "JK 2h 2d 9c Qs", 3, 2, "JK 2h 2d"},
        {JP, "JK 2h 2d 2c Qs", 7, 20, "JK 2h 2d 2c"},
        {JP, "JK 2h 2d Qc Qs", 6, 8, "JK 2h 2d Qc Qs"},
        {JP, "JK 5h 8d Jc Qs", 0, 0, ""},
        {JP, "JK 5h 8d Jc Ks", 1, 1, "JK Ks"},
        {JP, "JK 2h 4h 7h 9h", 5, 6, "JK 2h 4h 7h 9h"},
        {JP, "JK 7h 8d 9c Jd", 4, 4, "JK 7h 8d 9c Jd"},
    };
    for (const Case& c : cases) {
        const Result r = Judge(c.mode, c.hand);
        Check(*this, c, r.id, r.strength, r.raised);
    }
}

TEST_F(Judging, MoreJokersThanTheDeckHoldsFollowTheWildRules) {
    VideoPokerController::Instance->mode = JP;
    auto cards = MakeCards("JK JK JK 2h 7h");
    // The joker evaluator is called directly, without setPokerHand. 2h and 7h span six ranks, one
    // too many for a straight flush, so the three jokers join the 7h as four of a kind.
    hand->CheckResultForJokerPoker(cards);
    hand->printResult();
    EXPECT_EQ(hand->pokerHaneId, 7);  // four of a kind, not a straight flush
    EXPECT_EQ(Tokens(hand->highCard), "JK JK JK 7h");

    hand->ResetPokerHand();
    cards = MakeCards("JK JK JK JK 9c");
    hand->CheckResultForJokerPoker(cards);
    hand->printResult();
    EXPECT_EQ(hand->pokerHaneId, 9);
    EXPECT_EQ(hand->highCard.size(), 5u);
}

TEST_F(Judging, PrintResultMapsTheFirstFlagAndResetClearsEverything) {
    // With no flag set, printResult returns the error label and leaves strength and id at 0.
    EXPECT_EQ(hand->printResult(), "error setting hand.");
    EXPECT_EQ(hand->strength, 0);
    EXPECT_EQ(hand->pokerHaneId, 0);

    struct Row {
        bool PokerHand::*flag;
        std::int32_t strength, id;
        const char* label;
    };
    // Rows run in the order in which printResult looks at the flags, from the best hand down.
    const Row rows[] = {
        {&PokerHand::RYL_FLUSH, 200, 10, "Royal Flush"},
        {&PokerHand::FIVE_A_KIND, 100, 9, "Five of a kind"},
        {&PokerHand::STRAIGHT_FLUSH, 50, 8, "Straight Flush"},
        {&PokerHand::FOUR_A_KIND, 20, 7, "Four of a kind"},
        {&PokerHand::FULL_HOUSE, 8, 6, "Full house"},
        {&PokerHand::FLUSH, 6, 5, "Flush"},
        {&PokerHand::STRIAGHT, 4, 4, "Straight"},
        {&PokerHand::THREE_A_KIND, 2, 3, "Three of a kind"},
        {&PokerHand::TWO_PAIR, 2, 2, "Two Pair"},
        {&PokerHand::PAIR, 1, 1, "Pair"},
    };
    for (const Row& row : rows) {
        // Without this reset the better flag of the row before would still be set and would win
        // over this row's.
        hand->ResetPokerHand();
        hand->*row.flag = true;
        hand->PAIR = true;  // a lower flag set as well: the first in the order wins
        EXPECT_EQ(hand->printResult(), row.label);
        EXPECT_EQ(hand->strength, row.strength);
        EXPECT_EQ(hand->pokerHaneId, row.id);
    }

    auto cards = MakeCards("Ah Kh Qh Jh 10h");
    hand->setPokerHand(cards);
    hand->printResult();
    // A judged royal has filled the flag, the raised cards, the strength and the id, so the checks
    // below show that the reset clears real values and not ones that were empty anyway.
    hand->ResetPokerHand();
    for (const Row& row : rows)
        EXPECT_FALSE(hand->*row.flag) << row.label;
    EXPECT_TRUE(hand->highCard.empty());
    EXPECT_EQ(hand->strength, 0);
    EXPECT_EQ(hand->pokerHaneId, 0);
}

// The plain evaluator reorders the vector passed to it, while the deuces evaluator leaves it as
// dealt. A caller that needs the dealt order after a hand without wild cards must keep its own
// copy.
TEST_F(Judging, OnlyThePlainEvaluatorSortsTheListItIsGiven) {
    VideoPokerController::Instance->mode = JB;
    auto cards = MakeCards("Kd 3c 9h 3s 5h");
    hand->setPokerHand(cards);
    EXPECT_EQ(Tokens(cards), "3c 3s 5h 9h Kd");

    hand->ResetPokerHand();
    VideoPokerController::Instance->mode = DW;
    cards = MakeCards("Kd 2c 9h 3s 5h");
    hand->setPokerHand(cards);
    EXPECT_EQ(Tokens(cards), "Kd 2c 9h 3s 5h");
}

TEST_F(Judging, DiagnosticLines) {
    struct LogCase {
        GameMode mode;
        const char* hand;
        std::vector<std::string> lines;
    };
    // The lines are compared whole and in order. The plain path names the five cards after
    // sorting; the wild paths first write the count of wild cards, under the words "Two Count"
    // even for jokers. With no joker, Joker Poker goes on to the plain path. A winning hand writes
    // no closing "NoWin".
    const LogCase cases[] = {
        {JB,
         "Ah 8c 2h Qs 5d",
         {"CardNumberTWO", "CardNumberFIVE", "CardNumberEIGHT", "CardNumberQUEEN", "CardNumberACE",
          "No Win"}},
        // A pair below the minimum writes nothing more.
        {JB,
         "10h 10d 3c 4s 9h",
         {"CardNumberTHREE", "CardNumberFOUR", "CardNumberNINE", "CardNumberTEN", "CardNumberTEN"}},
        {DW, "2s 5h 8d Jc Qs", {"Two Count1", "playingDuces but 1 2", "NoWin"}},
        {DW, "2s 2h 2d Jc Qs", {"Two Count3", "playingDuces but 3 2"}},
        {JP, "JK 5h 8d Jc Qs", {"Two Count1", "playingJokerPoker but 1 joker", "NoWin"}},
        {JP,
         "Jh 5h 8d Jc Qs",
         {"Two Count0", "CardNumberFIVE", "CardNumberEIGHT", "CardNumberJACK", "CardNumberJACK",
          "CardNumberQUEEN"}},
    };
    for (const LogCase& c : cases) {
        const size_t from = eng.log().endIndex();
        Judge(c.mode, c.hand);
        EXPECT_EQ(LogSince(from), c.lines) << c.hand;
    }

    // Switched off, the flag silences both the wild and the plain evaluator.
    hand->writeDiagnostics = false;
    const size_t from = eng.log().endIndex();
    Judge(DW, "2s 5h 8d Jc Qs");
    Judge(JB, "Ah 8c 2h Qs 5d");
    EXPECT_TRUE(LogSince(from).empty());
}

// An unlisted variant takes the plain path, as its "No Win" line shows, but has no minimum pair,
// so even aces pay nothing. Hands that do not depend on that minimum, such as two pair, are still
// recognised.
TEST_F(Judging, AVariantOutsideTheFourPaysNoPair) {
    const auto unknown = static_cast<GameMode>(99);
    const size_t from = eng.log().endIndex();
    Result r = Judge(unknown, "Ah Ad 3c 4s 9h");
    EXPECT_EQ(r.id, 0);
    EXPECT_EQ(LogSince(from).back(), "No Win");
    r = Judge(unknown, "Ah Ad 3c 3s 9h");
    EXPECT_EQ(r.id, 2);
}

TEST_F(Judging, AHandOfOtherThanFiveCardsIsLoggedAndNotJudged) {
    for (GameMode mode : {JB, DW, JP}) {
        VideoPokerController::Instance->mode = mode;
        for (const char* tokens : {"Ah Ad Ac", "Ah Ad Ac As Kh Kd", ""}) {
            auto cards = MakeCards(tokens);
            const size_t from = eng.log().endIndex();
            hand->ResetPokerHand();
            hand->setPokerHand(cards);
            EXPECT_EQ(hand->printResult(), "error setting hand.") << tokens;
            EXPECT_TRUE(hand->highCard.empty());
            // Read after printResult, so the refusal must be the last line written. The check for
            // an empty list comes first, because back() on one is undefined.
            const auto lines = LogSince(from);
            ASSERT_FALSE(lines.empty());
            EXPECT_NE(lines.back().find("a hand is five cards"), std::string::npos) << lines.back();
        }
    }
    VideoPokerController::Instance->mode = JB;
    auto cards = MakeCards("Ah Ad Ac As");
    // The list now has five entries, so its size alone does not give it away; the null has to be
    // noticed before a card is read. No reset is needed, since nothing above was judged and no
    // flag is set.
    cards.push_back(nullptr);
    hand->setPokerHand(cards);
    EXPECT_EQ(hand->printResult(), "error setting hand.");
}

}  // namespace
}  // namespace cards_test
