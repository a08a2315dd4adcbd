/*
 * Checks the artwork tables for cards against the code that consumes them. Faces are handed to a
 * real Card, which has to read the rank and suit back from the sprite, so a wrongly named picture
 * shows up as a wrong card. The short tokens, such as "10h" or "JK", are tested in both
 * directions: valid ones reach a distinct face and malformed ones reach none. The last test builds
 * the card template and plays its flip and hold button on a running engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "cards/Card.h"
#include "platform/engine/engine.h"
#include "scenes/card_content.h"

namespace {

using namespace quorl::VideoPoker;

TEST(CardFaces, EachFaceParsesToItsOwnRankAndSuitOnly) {
    engine::Engine eng{{.seed = 1}};
    auto& card = eng.world().CreateRoot("c").AddComponent<Card>();
    const auto faces = scenes::CardFaces();
    // 13 ranks times 4 suits is 52, plus the joker, which has to be the last entry because the
    // search below leaves that one out.
    ASSERT_EQ(faces.size(), 53u);
    EXPECT_EQ(faces.back().name, "card_joker");
    card.SetCard(faces.back(), {});
    EXPECT_EQ(card.cardNumber, Value::JOKER);

    const char* ranks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    const char suits[] = {'h', 'd', 'c', 's'};
    std::set<std::string> names;
    for (int r = 0; r < 13; ++r) {
        for (int s = 0; s < 4; ++s) {
            // Rank first, then one suit letter; r = 8 and s = 0 give "10h", the only rank with two
            // characters.
            const std::string token = ranks[r] + std::string(1, suits[s]);
            auto face = scenes::FaceForToken(token);
            ASSERT_TRUE(face) << token;
            // The range ends before the joker, and that same position means "not found", so an
            // ordinary token that led to the joker would fail here.
            EXPECT_NE(std::find(faces.begin(), faces.end() - 1, *face), faces.end() - 1) << token;
            card.SetCard(*face, {});
            // The rank's value is its index plus 2: "2" is 2, "J" at index 9 is 11 and "A" at
            // index 12 is 14. Suits use the index as it is, so the order of both arrays matters.
            EXPECT_EQ(static_cast<int>(card.cardNumber), r + 2) << face->name;
            EXPECT_EQ(static_cast<int>(card.cardSuite), s) << face->name;
            names.insert(face->name);
        }
    }
    EXPECT_EQ(names.size(), 52u);  // no two faces alike
    EXPECT_EQ(scenes::FaceForToken("JK"), faces.back());
}

TEST(CardFaces, BadTokensNameNoFace) {
    // Covers ranks that do not exist, an unknown suit, a joker with a suit, a rank without a suit,
    // lower case, and extra characters at the end. Matching is exact, with no trimming.
    for (const char* token : {"", "h", "1h", "11h", "0s", "Ax", "JKs", "10", "jh", "Ah ", "10hh"})
        EXPECT_FALSE(scenes::FaceForToken(token)) << '"' << token << '"';
}

TEST(CardBacks, OnePerVariant) {
    EXPECT_EQ(scenes::CardBack(GameMode::JACKS_OR_BETTER).name, "back_jacks_or_better");
    EXPECT_EQ(scenes::CardBack(GameMode::DEUCES_WILD).name, "back_deuces_wild");
    EXPECT_EQ(scenes::CardBack(GameMode::TEN_OR_BETTER).name, "back_ten_or_better");
    EXPECT_EQ(scenes::CardBack(GameMode::JOKER_POKER).name, "back_joker_poker");
}

TEST(CardTemplate, CarriesTheCardItsAnimationsAndMarkers) {
    engine::Engine eng{{.seed = 1}};
    auto& e = eng.world().Instantiate(scenes::CardTemplate(), nullptr);
    EXPECT_EQ(e.size, (engine::Vector2{190, 270}));
    auto* card = e.GetComponent<Card>();
    ASSERT_TRUE(card && e.GetComponent<engine::Image>() && e.GetComponent<engine::Button>());
    // Both sides must be set before the flip, as the loop below tells them apart by sprite name.
    card->SetCard({"card_9_of_clubs"}, {"back_deuces_wild"});

    // The flip turns the card edge-on and shows the face at that moment.
    auto* animator = e.GetComponent<engine::Animator>();
    ASSERT_TRUE(animator && animator->clips.count("Flip"));
    card->RevealCard();
    auto* image = e.GetComponent<engine::Image>();
    // Stays true once the back has been seen beyond 80 degrees in any frame. The 20 frames of 0.01
    // s also give the flip time to finish, so the face and the angle of 0 can be checked
    // afterwards.
    bool edgeOnWithBack = false;
    for (int i = 0; i < 20; ++i) {
        eng.Step(0.01f);
        if (e.localRotation.y > 80) edgeOnWithBack |= image->shown().name == "back_deuces_wild";
    }
    EXPECT_TRUE(edgeOnWithBack);
    EXPECT_EQ(image->shown().name, "card_9_of_clubs");
    EXPECT_FLOAT_EQ(e.localRotation.y, 0);

    // Kept for the end of the test, where pressing the button has to show this marker as well as
    // lock the card.
    auto* lock = e.Find("Lock");
    ASSERT_TRUE(lock);
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_EQ(lock->GetComponent<engine::Image>()->sprite.name, "hold_marker");
    EXPECT_TRUE(lock->GetComponent<engine::Animator>()->clips.count("LockAnim"));
    auto* wild = e.Find("WildCard");
    ASSERT_TRUE(wild);
    EXPECT_FALSE(wild->activeSelf());
    EXPECT_EQ(wild->GetComponent<engine::Image>()->sprite.name, "wild_marker");

    // The button holds the card.
    e.GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(card->isLocked());
    EXPECT_TRUE(lock->activeSelf());
}

}  // namespace
