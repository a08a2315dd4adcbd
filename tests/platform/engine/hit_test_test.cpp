#include "platform/engine/hit_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"

using namespace engine;

namespace {

// A small table: felt, a dealer with an overlay and five cards, a Deal button, a back button,
// and a hidden pop-up whose background receives touches. The keys are bound as a scene binds
// them: the card places, Deal, and the pop-up's Close before the back button.
class HitTestTest : public ::testing::Test {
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

        auto& keys = canvas->AddComponent<KeyBindings>();
        for (int i = 0; i < 5; ++i)
            keys.Bind(static_cast<Key>(i), {{"Deck", Vector3{-400.0f + 200 * i, 0, 0}}});
        keys.Bind(Key::Space, {{"Deal"}});
        keys.Bind(Key::Escape, {{"**/Close"}, {"BackButton"}});
    }

    Element* Named(const std::string& path) { return canvas->Find(path); }
};

TEST_F(HitTestTest, TapsHitTheTopmostInteractableButtonOrNothing) {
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

TEST_F(HitTestTest, APanelThatReceivesTouchesBlocksWhatLiesBelowButNotItsOwnButtons) {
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

TEST_F(HitTestTest, HiddenElementsAndDisabledButtonsAreSkipped) {
    Named("Deal")->SetActive(false);
    EXPECT_EQ(HitTest(eng.world(), {300, -700}), nullptr);
    deck->SetActive(false);  // a hidden ancestor hides the cards
    EXPECT_EQ(HitTest(eng.world(), {-400, -200}), nullptr);
    deck->SetActive(true);
    Named("Deck/card0")->GetComponent<Button>()->SetEnabled(false);
    EXPECT_EQ(HitTest(eng.world(), {-400, -200}), nullptr);
}

TEST_F(HitTestTest, TapsFollowScaleAndRotationOfTheTree) {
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

TEST_F(HitTestTest, KeysPressWhatTheSceneBindsUnlessCovered) {
    // Card keys tap the card places, whatever the order of the dealer's children.
    Named("Deck/card0")->SetAsLastSibling();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(PressKey(eng.world(), static_cast<Key>(i)));
        EXPECT_EQ(presses["card" + std::to_string(i)], 1);
    }
    EXPECT_TRUE(PressKey(eng.world(), Key::Space));
    EXPECT_EQ(presses["Deal"], 1);
    EXPECT_EQ(KeyTarget(eng.world(), Key::Escape)->name, "BackButton");
    EXPECT_EQ(KeyTarget(eng.world(), Key::Enter), nullptr);  // not bound

    // A card that cannot be tapped is not pressed by its key either.
    Named("Deck/card3")->GetComponent<Button>()->interactable = false;
    EXPECT_FALSE(PressKey(eng.world(), Key::Digit4));
    // A card away from its place (sliding in): its key presses nothing.
    Named("Deck/card4")->localPosition = {400, 600};
    EXPECT_EQ(KeyTarget(eng.world(), Key::Digit5), nullptr);

    // An open pop-up covers the table: Escape closes it, the table keys do nothing.
    popup->SetActive(true);
    EXPECT_EQ(KeyTarget(eng.world(), Key::Space), nullptr);
    EXPECT_EQ(KeyTarget(eng.world(), Key::Digit1), nullptr);
    EXPECT_TRUE(PressKey(eng.world(), Key::Escape));
    EXPECT_EQ(presses["Close"], 1);
    EXPECT_EQ(presses["BackButton"], 0);

    // Bindings of a hidden element do not count.
    popup->SetActive(false);
    canvas->GetComponent<KeyBindings>()->SetEnabled(false);
    EXPECT_FALSE(PressKey(eng.world(), Key::Space));
}

TEST_F(HitTestTest, ATapOnAnElementPressesItOnlyWhereAFingerCouldReachIt) {
    std::string why;
    EXPECT_TRUE(TapElement(eng.world(), *Named("Deal"), why)) << why;
    EXPECT_EQ(presses["Deal"], 1);

    // Half of Deal under a panel that takes touches: the finger taps the visible half.
    Element& cover = Add(*canvas, "Cover", {300 - 80, -700}, {200, 200}, false);
    cover.GetComponent<Image>()->raycastTarget = true;
    const auto point = TapPoint(eng.world(), *Named("Deal"));
    ASSERT_TRUE(point);
    EXPECT_GT(point->x, 300 + 20);
    EXPECT_TRUE(TapElement(eng.world(), *Named("Deal"), why)) << why;
    EXPECT_EQ(presses["Deal"], 2);
    cover.SetActive(false);

    struct Case {
        const char* path;
        std::function<void()> arrange;
        const char* why;
    };
    const Case cases[] = {
        {"Deal", [&] { popup->SetActive(true); }, "is covered by 'Canvas/Settings'"},
        {"Settings/Image/Close", [&] { popup->SetActive(false); },
         "is hidden ('Canvas/Settings' is hidden)"},
        {"Background", [] {}, "has no button"},
        {"Deck/card1", [&] { Named("Deck/card1")->GetComponent<Button>()->interactable = false; },
         "is not interactable"},
        {"Deck/card2",
         [&] {
             Named("Deck/card2")->localScale = {0, 0, 1};
         },
         "cannot be reached (it covers no part of the canvas)"},
    };
    for (const Case& c : cases) {
        c.arrange();
        EXPECT_FALSE(TapElement(eng.world(), *Named(c.path), why)) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
    }
    EXPECT_EQ(presses["Deal"], 2);
    EXPECT_EQ(presses["card1"] + presses["card2"], 0);
}

TEST(HitTestEmpty, AnEmptyWorldHasNothingToPress) {
    Engine eng{{.seed = 1}};
    EXPECT_EQ(HitTest(eng.world(), {0, 0}), nullptr);
    for (int k = 0; k <= static_cast<int>(Key::Escape); ++k)
        EXPECT_FALSE(PressKey(eng.world(), static_cast<Key>(k)));
}

}  // namespace

// A root kept on top stays the last root through scene loads and new roots, so it is drawn
// above them; one whose picture takes no touches lets a tap through to the button below.
TEST(OnTopRootTest, StaysLastAndLetsTouchesThrough) {
    Engine eng{{.seed = 1}};
    auto& world = eng.world();
    int deals = 0;
    world.RegisterScene("table", [&](World& w) {
        Element& canvas = w.CreateRoot("Canvas");
        canvas.size = {1080, 1920};
        Element& deal = canvas.CreateChild("Deal");
        deal.size = {400, 200};
        deal.AddComponent<Image>().raycastTarget = true;
        deal.AddComponent<Button>().SetAction([&] { ++deals; });
    });
    Element& notice = world.CreateRoot("Notice");
    notice.size = {600, 100};
    notice.AddComponent<Image>();  // takes no touches
    world.MarkOnTop(notice);
    world.LoadSceneNow("table");
    EXPECT_EQ(world.roots().back().get(), &notice);
    world.CreateRoot("Later");
    EXPECT_EQ(world.roots().back().get(), &notice);
    EXPECT_EQ(world.roots().size(), 3u);
    EXPECT_TRUE(Tap(world, {0, 0, 0}));
    EXPECT_EQ(deals, 1);
}
