#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "card_table.h"
#include "cards/IListExtensions.h"

namespace cards_test {
namespace {

TEST(CardNames, RankAndSuitParseFromSubstringsInOrder) {
    engine::Engine eng{{.seed = 1}};
    auto& card = eng.world().CreateRoot("card").AddComponent<Card>();
    struct Case {
        const char* name;
        Value rank;
        Suite suit;
    };
    const Case cases[] = {
        {"card_10_of_hearts", Value::TEN, Suite::HEARTS},
        {"card_2_of_diamonds", Value::TWO, Suite::DIAMONDS},
        {"card_9_of_spades", Value::NINE, Suite::SPADES},
        {"card_jack_of_clubs", Value::JACK, Suite::CLUBS},
        {"card_ace_of_spades", Value::ACE, Suite::SPADES},
        {"card_joker", Value::JOKER, Suite::CLUBS},
        // A lower number wins over "10"; a word wins over any number.
        {"10_and_3_heart", Value::THREE, Suite::HEARTS},
        {"queen_7_diamond", Value::QUEEN, Suite::DIAMONDS},
        // The words are tested in order: "jack" before "king", "club" before "heart".
        {"king_jack_heart_club", Value::JACK, Suite::CLUBS},
        // Nothing recognised: TWO and CLUBS; the tests are case-sensitive.
        {"blank", Value::TWO, Suite::CLUBS},
        {"ACE_OF_HEARTS", Value::TWO, Suite::CLUBS},
        {"1", Value::TWO, Suite::CLUBS},
    };
    for (const Case& c : cases) {
        card.SetCard({c.name}, {"back"});
        EXPECT_EQ(card.cardNumber, c.rank) << c.name;
        EXPECT_EQ(card.cardSuite, c.suit) << c.name;
        EXPECT_EQ(card.cardFace.name, c.name);
        EXPECT_EQ(card.cardBg.name, "back");
    }
}

TEST(Shuffle, KeepsEveryElementOnceAndLeavesShortListsAlone) {
    engine::Engine eng{{.seed = 3}};
    std::vector<int> empty;
    IListExtensions::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<std::string> one{"only"};
    IListExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<std::string>{"only"});

    std::vector<int> list(53);
    std::iota(list.begin(), list.end(), 0);
    int moved = 0;
    for (int round = 0; round < 20; ++round) {
        std::vector<int> before = list;
        IListExtensions::Shuffle(list);
        moved += before != list;
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> expected(53);
        std::iota(expected.begin(), expected.end(), 0);
        ASSERT_EQ(sorted, expected);
    }
    EXPECT_EQ(moved, 20);
}

class CardTaps : public CardTable {};

TEST_F(CardTaps, AFaceDownCardOnlyClicks) {
    Open(GameMode::JACKS_OR_BETTER);
    Card* card = Cards().at(0);
    const auto before = card->element().localPosition;
    ASSERT_TRUE(Tap(card));
    eng.Run(0.5);
    EXPECT_EQ(Played("cardClickSound"), 1);
    EXPECT_FALSE(card->isLocked());
    EXPECT_FALSE(Shows(card, "Lock"));
    EXPECT_EQ(card->element().localPosition, before);
}

TEST_F(CardTaps, TwoTapsHoldAndRelease) {
    Open(GameMode::JACKS_OR_BETTER);
    Press();  // deal
    Card* card = Cards().at(2);
    const auto row = card->element().localPosition;
    ASSERT_TRUE(Tap(card));
    eng.Run(0.2);
    EXPECT_TRUE(card->isLocked());
    EXPECT_TRUE(Shows(card, "Lock"));
    EXPECT_EQ(card->element().Find("Lock")->GetComponent<engine::Animator>()->fired(),
              std::vector<std::string>{"LockAnim"});
    EXPECT_EQ(card->element().localPosition, row + engine::Vector3(0, 50, 0));

    ASSERT_TRUE(Tap(card));
    eng.Run(0.2);
    EXPECT_FALSE(card->isLocked());
    EXPECT_FALSE(Shows(card, "Lock"));
    EXPECT_EQ(card->element().localPosition, row);
    EXPECT_EQ(Played("cardClickSound"), 2);
}

TEST_F(CardTaps, TheFlipShowsTheFaceHalfWayThrough) {
    Open(GameMode::JACKS_OR_BETTER);
    Card* card = Cards().at(0);
    auto* image = card->element().GetComponent<engine::Image>();
    EXPECT_EQ(image->shown(), scenes::CardBack(GameMode::JACKS_OR_BETTER));
    Press(0.05);
    EXPECT_EQ(image->shown(), card->cardBg);
    EXPECT_GT(card->element().localRotation.y, 0.0f);
    eng.Run(0.3);
    EXPECT_EQ(image->shown(), card->cardFace);
    EXPECT_EQ(card->element().localRotation.y, 0.0f);
    EXPECT_EQ(Played("cardFlipSound"), 5);
}

// Wild cards by variant: the hand is stacked so that card 0 is a deuce and card 1 the joker.
TEST_F(CardTaps, WildCardsDealtAreMarkedAndHeldByThemselves) {
    struct Case {
        GameMode mode;
        bool deuceWild, jokerWild;
    };
    for (const Case c :
         {Case{GameMode::JACKS_OR_BETTER, false, false},
          Case{GameMode::TEN_OR_BETTER, false, false}, Case{GameMode::DEUCES_WILD, true, false},
          Case{GameMode::JOKER_POKER, false, true}}) {
        SCOPED_TRACE(std::string(GameModeName(c.mode)));
        // The joker is only in the Joker Poker deck; elsewhere a random card comes instead.
        Open(c.mode, "2s JK 7h 9d Qc");
        Press(0.3);  // the faces show within the first frames
        auto cards = Cards();
        eng.Run(0.25);  // not yet half a second after the face
        EXPECT_FALSE(cards[0]->isLocked());
        eng.Run(0.35);
        EXPECT_EQ(Shows(cards[0], "WildCard"), c.deuceWild);
        EXPECT_EQ(cards[0]->isLocked(), c.deuceWild);
        EXPECT_EQ(Shows(cards[1], "WildCard"), c.jokerWild);
        EXPECT_EQ(cards[1]->isLocked(), c.jokerWild);
        for (int i = 2; i < 5; ++i)
            EXPECT_FALSE(Shows(cards[i], "WildCard") || cards[i]->isLocked());
        if (c.deuceWild) {
            EXPECT_TRUE(Shows(cards[0], "Lock"));
            EXPECT_EQ(cards[0]->element().localPosition.y, 50.0f);
        }
        eng.world().LoadSceneNow(scenes::kStartScene);
    }
}

TEST_F(CardTaps, TappingAWildCardBeforeItHoldsItselfReleasesIt) {
    Open(GameMode::DEUCES_WILD, "2s 5h 7h 9d Qc");
    Press(0.2);
    Card* deuce = Cards().at(0);
    ASSERT_TRUE(Tap(deuce));
    EXPECT_TRUE(deuce->isLocked());
    eng.Run(0.6);
    EXPECT_FALSE(deuce->isLocked());
    EXPECT_TRUE(Shows(deuce, "WildCard"));
    EXPECT_FALSE(Shows(deuce, "Lock"));
    EXPECT_EQ(deuce->element().localPosition.y, 0.0f);
}

TEST_F(CardTaps, AWildCardDrawnIsOnlyMarked) {
    Open(GameMode::DEUCES_WILD, "5h 7h 9d Qc Ks 2s");
    Press();  // deal
    Card* dropped = Cards().at(0);
    for (int i = 1; i < 5; ++i)
        Tap(Cards()[static_cast<size_t>(i)]);
    eng.Run(0.2);
    Press(1.0);  // draw: the deuce replaces the five of hearts
    auto cards = Cards();
    ASSERT_EQ(cards.size(), 5u);
    EXPECT_EQ(std::find(cards.begin(), cards.end(), dropped), cards.end());
    Card* deuce = cards.back();
    EXPECT_EQ(deuce->cardFace.name, "card_2_of_spades");
    EXPECT_TRUE(Shows(deuce, "WildCard"));
    EXPECT_FALSE(deuce->isLocked());
    EXPECT_FALSE(Shows(deuce, "Lock"));
}

// From the draw until the judgement no card takes a tap, so none shows HELD on a drawn hand.
TEST_F(CardTaps, FromTheDrawEveryCardIgnoresTaps) {
    Open(GameMode::JACKS_OR_BETTER, "3h 8d 5c 9s Jh");
    Press();
    Tap(Cards()[0]);
    eng.Run(0.2);
    Press(1.0 / 60);
    for (Card* c : Cards()) {
        EXPECT_FALSE(Tap(c)) << c->cardFace.name;
        EXPECT_FALSE(c->isLocked() || Shows(c, "Lock")) << c->cardFace.name;
    }
    eng.Run(0.5);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(Cards()[i]->element().localPosition.y, 0.0f) << i;
}

// Holding raises a card to 50 above its place in the row and releasing brings it back there,
// wherever a slide or an earlier tap had taken it.
TEST_F(CardTaps, HoldAndReleaseEndOnTheRowWhereverTheCardWas) {
    struct Case {
        const char* what;
        std::vector<double> tapGaps;  // seconds before each tap on card 1
        bool held;
    };
    const Case cases[] = {
        {"tapped while it slides in", {0.1}, true},
        {"released half way up", {0.4, 0.05}, false},
        {"held again half way down", {0.4, 0.05, 0.03}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(GameMode::JACKS_OR_BETTER);
        Press();
        Press();                         // draw; judged before the next deal
        Press(0);                        // the second deal: five new cards slide in from above
        Card* card = Cards().at(5 + 1);  // after the five of the last hand, on their way out
        const engine::Vector3 row = deck->cardPositions.at(1);
        for (double gap : c.tapGaps) {
            eng.Run(gap);
            ASSERT_TRUE(Tap(card));
        }
        eng.Run(0.5);
        EXPECT_EQ(card->isLocked(), c.held);
        EXPECT_EQ(card->element().localPosition, row + engine::Vector3(0, c.held ? 50.0f : 0, 0));
        eng.world().LoadSceneNow(scenes::kStartScene);
    }
}

// A card released just before the draw is still on its way down; its replacement comes to
// the row, not to where the released card happened to be.
TEST_F(CardTaps, AReplacementTakesTheRowPlaceOfACardReleasedJustBeforeTheDraw) {
    Open(GameMode::JACKS_OR_BETTER);
    Press();
    for (Card* held : Cards())
        ASSERT_TRUE(Tap(held));
    eng.Run(0.2);
    Card* card = Cards().at(3);
    ASSERT_TRUE(Tap(card));
    Press(0.6);
    auto cards = Cards();
    ASSERT_EQ(cards.size(), 5u);
    EXPECT_EQ(cards.back()->element().localPosition, deck->cardPositions.at(3));
}

}  // namespace
}  // namespace cards_test
