#include "platform/desktop/input.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"

using namespace engine;
using desktop::HitTest;
using desktop::Key;
using desktop::KeyTarget;
using desktop::PressKey;
using desktop::Tap;

namespace {

// A small table: felt, a dealer with an overlay and five cards, a Deal button, a back button,
// and a hidden pop-up whose background receives touches.
class InputTest : public ::testing::Test {
  protected:
    Engine eng{{.seed = 1}};
    std::map<std::string, int> presses;
    Element* canvas = nullptr;
    Element* deck = nullptr;
    Element* popup = nullptr;

    Element& Add(Element& parent, const std::string& name, Vector3 pos, Vector2 size,
                 bool button = true) {
        Element& e = parent.CreateChild(name);
        e.localPosition = pos;
        e.size = size;
        e.AddComponent<Image>();
        if (button) e.AddComponent<Button>().SetAction([this, name] { ++presses[name]; });
        return e;
    }

    void SetUp() override {
        canvas = &eng.world().CreateRoot("Canvas");
        canvas->size = {1080, 1920};
        Add(*canvas, "Background", {0, 0}, {1080, 1920}, false);
        deck = &Add(*canvas, "Deck", {0, -200}, {1000, 300}, false);
        Add(*deck, "overlay", {0, 0}, {1000, 300}, false);
        for (int i = 0; i < 5; ++i)
            Add(*deck, "card" + std::to_string(i), {-400.0f + 200 * i, 0}, {190, 266});
        Add(*canvas, "Deal", {300, -700}, {320, 120});
        Add(*canvas, "BackButton", {-460, 880}, {100, 100});
        popup = &Add(*canvas, "Settings", {0, 0}, {1080, 1920}, false);
        popup->GetComponent<Image>()->raycastTarget = true;
        Element& body = Add(*popup, "Image", {0, 0}, {900, 1100}, false);
        Add(body, "Close", {380, 480}, {100, 100});
        popup->SetActive(false);
    }

    Element* Named(const std::string& path) { return canvas->Find(path); }
};

TEST_F(InputTest, TapsHitTheTopmostInteractableButtonOrNothing) {
    struct Case {
        Vector3 point;
        const char* want;  // nullptr: nothing
    };
    const Case cases[] = {
        {{-400, -200}, "card0"},       {{400, -200}, "card4"}, {{-400, -200 + 132}, "card0"},
        {{-400, -200 + 134}, nullptr},  // just above the card: felt
        {{300, -700}, "Deal"},         {{0, 500}, nullptr},    {{-460, 880}, "BackButton"},
    };
    for (const Case& c : cases) {
        Element* hit = HitTest(eng.world(), c.point);
        if (!c.want)
            EXPECT_EQ(hit, nullptr) << c.point.x << "," << c.point.y;
        else
            EXPECT_EQ(hit ? hit->name : "(none)", c.want) << c.point.x << "," << c.point.y;
    }
    // Overlapping buttons: the one drawn later (the later sibling) wins.
    Named("Deck/card1")->localPosition = {-300, 0};
    EXPECT_EQ(HitTest(eng.world(), {-340, -200})->name, "card1");
    EXPECT_TRUE(Tap(eng.world(), {300, -700}));
    EXPECT_FALSE(Tap(eng.world(), {0, 500}));
    EXPECT_EQ(presses["Deal"], 1);
}

TEST_F(InputTest, APanelThatReceivesTouchesBlocksWhatLiesBelowButNotItsOwnButtons) {
    popup->SetActive(true);
    EXPECT_EQ(HitTest(eng.world(), {300, -700}), nullptr);  // Deal is covered
    EXPECT_EQ(HitTest(eng.world(), {380, 480})->name, "Close");
    // Before the panel takes touches, taps go through it.
    popup->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(HitTest(eng.world(), {300, -700})->name, "Deal");
    // An image that takes touches on a button passes them to that button...
    Element& marker = Add(*Named("Deck/card2"), "Lock", {0, 100}, {150, 48}, false);
    marker.GetComponent<Image>()->raycastTarget = true;
    EXPECT_EQ(HitTest(eng.world(), {0, -100})->name, "card2");
    // ...and a button that is not interactable passes taps through, unless its image takes them.
    Named("Deck/card2")->GetComponent<Button>()->interactable = false;
    EXPECT_EQ(HitTest(eng.world(), {0, -200}), nullptr);
    EXPECT_EQ(HitTest(eng.world(), {0, -100}), nullptr);
    Element& under = Add(*canvas, "Under", {0, -200}, {50, 50});
    under.SetSiblingIndex(1);  // below the dealer
    EXPECT_EQ(HitTest(eng.world(), {0, -200})->name, "Under");
}

TEST_F(InputTest, HiddenElementsAndDisabledButtonsAreSkipped) {
    Named("Deal")->SetActive(false);
    EXPECT_EQ(HitTest(eng.world(), {300, -700}), nullptr);
    deck->SetActive(false);  // a hidden ancestor hides the cards
    EXPECT_EQ(HitTest(eng.world(), {-400, -200}), nullptr);
    deck->SetActive(true);
    Named("Deck/card0")->GetComponent<Button>()->SetEnabled(false);
    EXPECT_EQ(HitTest(eng.world(), {-400, -200}), nullptr);
}

TEST_F(InputTest, TapsFollowScaleAndRotationOfTheTree) {
    Element& deal = *Named("Deal");
    deal.localRotation = {0, 0, 45};
    // A corner of the unrotated rectangle is outside the turned one; the centre line inside.
    EXPECT_EQ(HitTest(eng.world(), {300 + 150, -700 + 55}), nullptr);
    EXPECT_EQ(HitTest(eng.world(), {300 + 40, -700 + 40})->name, "Deal");
    deal.localRotation = {};
    deck->localScale = {0.5f, 0.5f, 1};
    // card4 now sits at x 200 (half of 400) and is half as wide.
    EXPECT_EQ(HitTest(eng.world(), {200, -200})->name, "card4");
    EXPECT_EQ(HitTest(eng.world(), {400, -200}), nullptr);
    deck->localScale = {0, 0, 1};  // degenerate: nothing inside
    EXPECT_EQ(HitTest(eng.world(), {0, -200}), nullptr);
}

TEST_F(InputTest, KeysPressCardsDealAndBackUnlessCovered) {
    // The overlay comes first here and last after a judgement: neither counts as a card.
    Named("Deck/overlay")->SetAsLastSibling();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(PressKey(eng.world(), static_cast<Key>(i)));
        EXPECT_EQ(presses["card" + std::to_string(i)], 1);
    }
    EXPECT_TRUE(PressKey(eng.world(), Key::Deal));
    EXPECT_EQ(presses["Deal"], 1);
    EXPECT_EQ(KeyTarget(eng.world(), Key::Back)->name, "BackButton");

    // A card that cannot be tapped is not pressed by its key either.
    Named("Deck/card3")->GetComponent<Button>()->interactable = false;
    EXPECT_FALSE(PressKey(eng.world(), Key::Card4));
    // Fewer than five cards: the missing ones press nothing.
    eng.world().Destroy(Named("Deck/card4"));
    eng.Step(0.016f);
    EXPECT_EQ(KeyTarget(eng.world(), Key::Card5), nullptr);

    // An open pop-up covers the table: Escape closes it, the table keys do nothing.
    popup->SetActive(true);
    EXPECT_EQ(KeyTarget(eng.world(), Key::Deal), nullptr);
    EXPECT_EQ(KeyTarget(eng.world(), Key::Card1), nullptr);
    EXPECT_TRUE(PressKey(eng.world(), Key::Back));
    EXPECT_EQ(presses["Close"], 1);
    EXPECT_EQ(presses["BackButton"], 0);
}

TEST(InputEmpty, AnEmptyWorldHasNothingToPress) {
    Engine eng{{.seed = 1}};
    EXPECT_EQ(HitTest(eng.world(), {0, 0}), nullptr);
    for (int k = 0; k <= static_cast<int>(Key::Back); ++k)
        EXPECT_FALSE(PressKey(eng.world(), static_cast<Key>(k)));
}

}  // namespace
