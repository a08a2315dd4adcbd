/*
 * Plays video poker hands through the table's Deal button and card taps, then checks what the
 * dealer did with its undealt cards, its state, the card elements and the judged result. On a
 * fresh table the first press turns over the cards already lying there, the next one draws, and
 * from then on presses alternate between a new deal and a draw. Results depend on simulated time,
 * so the wait after a press decides which phase a check sees. Tests that open several tables
 * return to the start scene between them. The last test builds a bare dealer without the table and
 * feeds it broken content.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "card_table.h"

namespace cards_test {
namespace {

class Dealer : public CardTable {
  protected:
    // Holds the cards at these positions of the table's current order.
    void Hold(const std::vector<int>& positions) {
        // The list is taken once, before the first tap, so the positions refer to one fixed order.
        // A failed assertion here leaves only this helper; the calling test goes on.
        auto cards = Cards();
        for (int p : positions)
            ASSERT_TRUE(Tap(cards.at(static_cast<size_t>(p))));
        // Gives the tapped cards time to finish rising, so a following draw or height check starts
        // from cards at rest.
        eng.Run(0.2);
    }
    static std::vector<float> Heights(const std::vector<Card*>& cards) {
        std::vector<float> out;
        for (Card* c : cards)
            out.push_back(c->element().localPosition.y);
        return out;
    }
    static std::vector<bool> Tappable(const std::vector<Card*>& cards) {
        std::vector<bool> out;
        for (Card* c : cards)
            out.push_back(c->element().GetComponent<engine::Button>()->interactable);
        return out;
    }
    static bool HasJoker(const std::vector<engine::Picture>& faces) {
        return std::find(faces.begin(), faces.end(), engine::Picture{"card_joker"}) != faces.end();
    }
};

TEST_F(Dealer, TheJokerIsInTheJokerPokerDeckOnly) {
    for (GameMode mode : {GameMode::JACKS_OR_BETTER, GameMode::DEUCES_WILD, GameMode::TEN_OR_BETTER,
                          GameMode::JOKER_POKER}) {
        SCOPED_TRACE(std::string(GameModeName(mode)));
        const bool joker = mode == GameMode::JOKER_POKER;
        Open(mode);
        // The five cards laid out have already left tempCards, so the full deck is the two
        // together: 47 + 5 = 52, or 48 + 5 = 53 with the joker.
        auto undealt = deck->tempCards;
        for (Card* c : Cards())
            undealt.push_back(c->cardFace);
        EXPECT_EQ(undealt.size(), joker ? 53u : 52u);
        EXPECT_EQ(HasJoker(undealt), joker);
        const auto names = FaceNames();
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 5u);

        // Every later deal starts from a full deck again.
        Press();
        Press();
        // The two presses above finish the first hand. Marking the end of the log here means that
        // only a size logged by the new deal can satisfy the check.
        const size_t from = eng.log().endIndex();
        Press();
        EXPECT_TRUE(Logged(joker ? "Temp Card Size = 53" : "Temp Card Size = 52", from));
        EXPECT_EQ(deck->tempCards.size(), joker ? 48u : 47u);
        undealt = deck->tempCards;
        for (Card* c : Cards())
            undealt.push_back(c->cardFace);
        EXPECT_EQ(HasJoker(undealt), joker);
        eng.world().LoadSceneNow(scenes::kStartScene);
    }
}

TEST_F(Dealer, TheFirstDealTurnsOverTheCardsLyingThere) {
    Open(GameMode::JACKS_OR_BETTER);
    const auto laid = Cards();
    ASSERT_EQ(laid.size(), 5u);
    for (size_t i = 0; i < laid.size(); ++i) {
        EXPECT_FALSE(laid[i]->bFlip);
        EXPECT_EQ(laid[i]->element().localPosition, deck->cardPositions[i]);
    }
    EXPECT_EQ(deck->deckState, DeckState::CARDS_ON_DECK);

    // Uses TapDeal instead of Press because no time may pass before the first check: the first
    // card turns within the tap itself.
    TapDeal();
    // One card a frame: the first at once, then one in each following frame.
    EXPECT_TRUE(laid[0]->bFlip);
    EXPECT_FALSE(laid[1]->bFlip);
    eng.Step(1.0f / 60);
    EXPECT_TRUE(laid[1]->bFlip);
    // The state changes only after the turning is under way, so two flipped cards still count as
    // cards on the deck.
    EXPECT_EQ(deck->deckState, DeckState::CARDS_ON_DECK);
    eng.Run(1.0);
    EXPECT_EQ(deck->deckState, DeckState::REVEAL_CARDS);
    // The same Card objects in the same order show that this deal turned cards over and created
    // none; the undealt deck stays at 52 - 5 = 47.
    EXPECT_EQ(Cards(), laid);
    EXPECT_EQ(deck->tempCards.size(), 47u);
    for (Card* c : laid)
        EXPECT_EQ(c->element().GetComponent<engine::Image>()->shown(), c->cardFace);
}

TEST_F(Dealer, HoldingAllFiveReplacesNothing) {
    Open(GameMode::JACKS_OR_BETTER, "2h 5h 9h Jh Kh");
    Press();
    const auto hand = Cards();
    Hold({0, 1, 2, 3, 4});
    const auto undealt = deck->tempCards;
    // Stops just short of the judgement, which comes about 1.3 s after the draw. At 1.2 s nothing
    // has been judged; the further 0.2 s below crosses that point.
    Press(1.2);
    EXPECT_EQ(Cards(), hand);
    EXPECT_EQ(deck->tempCards, undealt);
    EXPECT_EQ(deck->deckState, DeckState::DRAW_CARDS);
    EXPECT_EQ(deck->lastJudged.count, 0);
    eng.Run(0.2);  // 1.3 s after the draw
    EXPECT_EQ(deck->deckState, DeckState::GENERATE_NEW_CARDS);
    EXPECT_EQ(deck->lastJudged.count, 1);
    EXPECT_EQ(deck->lastJudged.pokerHaneId, 5);
    // The five hearts make a flush, so the cards stay raised as winners although their locks are
    // cleared. After the judgement, height and lock no longer go together.
    EXPECT_EQ(Heights(hand), std::vector<float>(5, 50.0f));
    for (Card* c : hand)
        EXPECT_FALSE(c->isLocked());
}

TEST_F(Dealer, HoldingNoneBringsFiveNewCardsIntoTheSamePlaces) {
    Open(GameMode::JACKS_OR_BETTER);
    Press();
    const auto old = Cards();
    std::vector<std::string> oldFaces = FaceNames();
    // At 0.35 s the dropped cards have reached -1500 but still exist beside their replacements,
    // hence ten cards. The further 0.1 s passes the removal, and from then on the pointers in old
    // are only compared, not followed.
    Press(0.35);
    auto now = Cards();
    ASSERT_EQ(now.size(), 10u);  // the dropped cards go 0.4 s after the draw
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(old[i]->element().localPosition.y, -1500.0f);
    eng.Run(0.1);
    now = Cards();
    ASSERT_EQ(now.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(std::find(old.begin(), old.end(), now[i]), old.end());
        EXPECT_EQ(now[i]->element().localPosition, deck->cardPositions[i]);
        EXPECT_TRUE(now[i]->bFlip);
        // Dropped faces do not go back into the undealt deck during a hand, so no replacement can
        // show one: 52 - 5 dealt - 5 drawn leaves 42.
        EXPECT_EQ(std::find(oldFaces.begin(), oldFaces.end(), now[i]->cardFace.name),
                  oldFaces.end());
    }
    EXPECT_EQ(deck->tempCards.size(), 42u);
}

TEST_F(Dealer, ReplacementsNeverRepeatACardOfTheSameHand) {
    Open(GameMode::JOKER_POKER);
    std::set<std::string> everSeen;
    int repeatsAcrossHands = 0;
    for (int round = 0; round < 40; ++round) {
        Press();  // deal; a joker holds itself
        const auto dealt = Cards();
        std::vector<std::string> hand = FaceNames();
        // The tapped position moves on each round. If the joker lies there, the tap releases it,
        // because it is already holding itself.
        Hold({round % 5});
        Press();  // draw
        // Adds only the replacements, since held cards are already in the list from the deal. The
        // list then has each face dealt in this hand, including the dropped ones.
        for (Card* c : Cards())
            if (std::find(dealt.begin(), dealt.end(), c) == dealt.end())
                hand.push_back(c->cardFace.name);
        // The fewest cards come with a joker and one other card held: 5 dealt + 3 drawn = 8. One
        // held card gives 9, and a released joker gives 10.
        ASSERT_GE(hand.size(), 8u);
        ASSERT_EQ(std::set<std::string>(hand.begin(), hand.end()).size(), hand.size())
            << "round " << round;
        // insert reports false for a face seen in an earlier round. At eight or more faces a hand,
        // 53 cards could not last through a seventh hand without a refill.
        for (const auto& f : hand)
            repeatsAcrossHands += !everSeen.insert(f).second;
    }
    EXPECT_GT(repeatsAcrossHands, 0);  // each deal starts from a full deck
}

TEST_F(Dealer, APressWhileDrawingDoesNothing) {
    Open(GameMode::JACKS_OR_BETTER);
    Press();
    // Half a second into the draw the dropped cards are gone and the judgement is still to come,
    // so any change after the next press would come from that press. The tap itself must succeed;
    // it is the dealer that ignores it.
    Press(0.5);
    const auto cards = Cards();
    const auto undealt = deck->tempCards;
    ASSERT_EQ(deck->deckState, DeckState::DRAW_CARDS);
    Press(0.1);
    EXPECT_EQ(deck->deckState, DeckState::DRAW_CARDS);
    EXPECT_EQ(Cards(), cards);
    EXPECT_EQ(deck->tempCards, undealt);
}

TEST_F(Dealer, ALosingHandRaisesNothingAndAWinRaisesExactlyItsCards) {
    struct Case {
        GameMode mode;
        const char* stacked;  // five dealt, then the replacements
        std::vector<int> hold;
        std::int32_t id, chest;
        // Held cards come first, then replacements. Holding positions 0 and 2 of "Qc 8d Qs 3h 7h"
        // gives Qc Qs 2c 4d 9h, so the pair is at the front: 50, 50, 0, 0, 0. In a losing hand
        // even the held cards come back down.
        std::vector<float> heights;  // in the table's order after the draw
    };
    const Case cases[] = {
        // Hold 3h 8d: drawn 5c 9s Kh, no win.
        {GameMode::JACKS_OR_BETTER, "3h 8d Qc Qs 7h 5c 9s Kh", {0, 1}, 0, 10, {0, 0, 0, 0, 0}},
        // Hold the queens, draw 2c 4d 9h: the pair of queens.
        {GameMode::JACKS_OR_BETTER, "Qc 8d Qs 3h 7h 2c 4d 9h", {0, 2}, 1, 30, {50, 50, 0, 0, 0}},
        // A straight from the deal: 30 chest points.
        {GameMode::TEN_OR_BETTER, "6c 7d 8s 9h 10h", {0, 1, 2, 3, 4}, 4, 30, {50, 50, 50, 50, 50}},
        // The deuce holds itself; with the sevens and two drawn: three of a kind.
        {GameMode::DEUCES_WILD, "2s 7h 7d 9c Qs 4c 8d", {1, 2}, 3, 30, {50, 50, 50, 0, 0}},
        // The joker with four hearts drawn to: a flush, 50 chest points.
        {GameMode::JOKER_POKER, "JK 3h 8h Jh Ks 5h", {1, 2, 3}, 5, 50, {50, 50, 50, 50, 50}},
        {GameMode::JACKS_OR_BETTER,
         "10s Js Qs Ks As",
         {0, 1, 2, 3, 4},
         10,
         50,
         {50, 50, 50, 50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stacked);
        Open(c.mode, c.stacked);
        const int played = VideoPokerController::Instance->totalGamesPlayed;
        // The wait must outlast the delay before a wild card holds itself. The hold lists leave
        // wild cards out, because a tap on one already held would release it.
        Press(1.0);  // deal; wild cards hold themselves
        Hold(c.hold);
        Press();  // draw and judgement
        const auto cards = Cards();
        EXPECT_EQ(deck->lastJudged.pokerHaneId, c.id);
        EXPECT_EQ(deck->lastJudged.chestPoints, c.chest);
        EXPECT_EQ(Heights(cards), c.heights);
        std::vector<bool> raised;
        for (float h : c.heights)
            raised.push_back(h > 0);
        // After the judgement only the winning cards accept taps, so the same flags describe both
        // the raised and the tappable cards.
        EXPECT_EQ(Tappable(cards), raised);
        EXPECT_EQ(deck->lastJudged.highCard.size(),
                  static_cast<size_t>(std::count(raised.begin(), raised.end(), true)));
        EXPECT_EQ(VideoPokerController::Instance->totalGamesPlayed, played + 1);
        // Each case stacks exactly the cards its hand uses, five plus one for each card dropped,
        // so a leftover would mean that fewer were drawn than expected.
        EXPECT_EQ(deck->stackedCount(), 0u);
        // The evaluator is left reset for the next hand.
        auto* hand = deck->element().GetComponent<PokerHand>();
        // The result therefore has to be read from lastJudged, which keeps it after the evaluator
        // is cleared.
        EXPECT_EQ(hand->pokerHaneId, 0);
        EXPECT_TRUE(hand->highCard.empty());
        eng.world().LoadSceneNow(scenes::kStartScene);
    }
}

TEST_F(Dealer, TheJudgedHandIsHeldCardsThenReplacementsAndTheOverlayComesLast) {
    Open(GameMode::JACKS_OR_BETTER, "Ac 3d Ah 9s 5c Kh Kd Ks");
    Press();
    // Tapped in reverse on purpose: the expected hand still starts with the ace of clubs, so the
    // order follows the places on the table and not the order of taps.
    Hold({2, 0});
    Press();
    EXPECT_EQ(FaceNames(), (std::vector<std::string>{"card_ace_of_clubs", "card_ace_of_hearts",
                                                     "card_king_of_hearts", "card_king_of_diamonds",
                                                     "card_king_of_spades"}));
    EXPECT_EQ(deck->lastJudged.pokerHaneId, 6);  // full house
    auto& children = deck->element().children();
    // Cards are children of the same element, so the overlay must still come after the
    // replacements added during the draw.
    EXPECT_EQ(children.back()->name, "overlay");
    EXPECT_TRUE(children.back()->activeSelf());
}

TEST_F(Dealer, TheStateFollowsTheCycle) {
    Open(GameMode::JACKS_OR_BETTER);
    std::vector<DeckState> seen{deck->deckState};
    for (int i = 0; i < 5; ++i) {
        // The default wait of 2 s runs past the judgement, so DRAW_CARDS is passed through but not
        // seen. CARDS_ON_DECK appears only before the first deal.
        Press();
        seen.push_back(deck->deckState);
    }
    EXPECT_EQ(seen,
              (std::vector<DeckState>{DeckState::CARDS_ON_DECK, DeckState::REVEAL_CARDS,
                                      DeckState::GENERATE_NEW_CARDS, DeckState::REVEAL_CARDS,
                                      DeckState::GENERATE_NEW_CARDS, DeckState::REVEAL_CARDS}));
}

TEST_F(Dealer, AStackedCardNoLongerInTheDeckIsLoggedAndDealtAtRandom) {
    Open(GameMode::JACKS_OR_BETTER, "Ah Ah Kd");
    // "Ah" twice: the second is gone by then.
    const auto faces = FaceNames();
    EXPECT_EQ(faces[0], "card_ace_of_hearts");
    EXPECT_NE(faces[1], "card_ace_of_hearts");
    EXPECT_EQ(faces[2], "card_king_of_diamonds");
    EXPECT_TRUE(
        Logged("Deck: stacked card \"card_ace_of_hearts\" is not in the undealt deck; dealing a "
               "random card"));
    // Only three cards were stacked, so the second, fourth and fifth are random; none may repeat
    // another.
    EXPECT_EQ(std::set<std::string>(faces.begin(), faces.end()).size(), 5u);
}

TEST_F(Dealer, QaCardsFromTokensReachTheDealerNowOrOnceTheTableLoads) {
    // Nothing stacked when one token is bad.
    EXPECT_EQ(scenes::StackNextCards({"Kh", "1x"}), "bad card \"1x\"");
    // No dealer yet: the next one takes them.
    EXPECT_EQ(scenes::StackNextCards({"9c", "9d", "3s", "5h", "Kd"}), "");
    Open(GameMode::JACKS_OR_BETTER);
    EXPECT_EQ(FaceNames()[0], "card_9_of_clubs");
    EXPECT_EQ(FaceNames()[1], "card_9_of_diamonds");
    Press();
    Hold({0, 1, 2, 3});
    // With a table open the card goes to the current dealer, and the draw that replaces the king
    // of diamonds takes it.
    EXPECT_EQ(scenes::StackNextCards({"9h"}), "");
    Press();
    EXPECT_EQ(FaceNames().back(), "card_9_of_hearts");
    EXPECT_EQ(deck->stackedCount(), 0u);
}

// A scene set up with too few faces, or a template without a card, is logged, not a crash.
TEST(DealerContent, MissingFacesAndABrokenTemplateAreLogged) {
    engine::Engine eng{{.seed = 1}};
    eng.world().RegisterScene("Short", [](engine::World& w) {
        scenes::AddProcessWideObjects(w);
        auto& root = w.CreateRoot("Deck");
        auto& deck = root.AddComponent<Deck>();
        root.AddComponent<PokerHand>();
        deck.Cards52 = {{"card_ace_of_hearts"}, {"card_king_of_hearts"}};
        deck.cardTemplate = scenes::CardTemplate();
        // Three places for two faces: two cards are dealt and the third place finds the deck
        // empty.
        deck.cardPositions = {{0, 0, 0}, {200, 0, 0}, {400, 0, 0}};
    });
    eng.world().LoadSceneNow("Short");
    auto* deck = engine::FindObjectOfType<Deck>();
    deck->GenerateInitialDeck({"back"});
    deck->CheckDeckState();
    eng.Run(0.5);
    // Kept as a reference because the last message is logged after this point and must still be
    // found through it.
    const auto& lines = eng.log().lines();
    auto logged = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(
        logged("Deck: Cards52 holds 2 faces but a deck needs 52; dealing from what there is"));
    EXPECT_TRUE(logged("Deck: no card left to deal"));
    EXPECT_EQ(deck->element().ChildCount(), 2u);

    deck->cardTemplate = engine::Template("NoCard", [](engine::Element&) {});
    deck->Cards52 = scenes::CardFaces();
    // Refilled by hand so that an empty deck cannot be the reason why no card appears. The count
    // must stay at 53: a failed deal uses up no face and leaves no extra element behind.
    deck->tempCards = deck->Cards52;
    deck->GenerateInitialDeck({"back"});
    eng.Step(1.0f / 60);
    EXPECT_TRUE(logged("Deck: the card template has no Card component; no card dealt"));
    EXPECT_EQ(deck->element().ChildCount(), 2u);
    EXPECT_EQ(deck->tempCards.size(), 53u);
}

}  // namespace
}  // namespace cards_test
