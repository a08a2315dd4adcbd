/*
 * Loads the real table scene on a seeded engine and checks how it is put together, with no round
 * played. A fixture opens the scene afresh for each test and finds its GamePlayVideoPoker, whose
 * element is the root of the paths looked up and whose fields hold the rows, pictures, panels and
 * templates. The tests then go over the named elements and list sizes, the bodies of panels and
 * templates, and how pop-ups dim the canvas and stop touches. Panels already stand in the scene,
 * while templates must be built before they can be looked into.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cards/Deck.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "scenes/scenes.h"
#include "table/GamePlayVideoPoker.h"

namespace {

using quorl::VideoPoker::GamePlayVideoPoker;

class TableSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Stored before the load, so code that runs as the scene opens already finds it.
        eng.settings().SetInt("IsNewUser", 1);
        scenes::RegisterScenes(eng.world());
        eng.world().LoadSceneNow(scenes::kTableScene);
        eng.Step(1.0f / 60);
        table = engine::FindObjectOfType<GamePlayVideoPoker>();
        // A fatal failure in SetUp keeps the test body from running, so the tests use `table`
        // without checking it again.
        ASSERT_NE(table, nullptr);
    }
    // Null when nothing lies at the path, so callers assert the result before they follow it.
    engine::Element* At(const std::string& path) { return table->element().Find(path); }

    engine::Engine eng{{.seed = 1}};
    GamePlayVideoPoker* table = nullptr;
};

TEST_F(TableSceneTest, LoadsOnItsOwnWithEveryNamedElement) {
    for (const char* path : {"Background", "BottomUI/Bar", "TopUI/bg", "TopUI/Chips",
                             "TopUI/Chips/Amount", "BottomUI/Bet/Amount", "BottomUI/MaxBet/Amount",
                             "Deal/Text", "HoldText", "ChestBar/TopChest"})
        EXPECT_NE(At(path), nullptr) << path;
    engine::Element* chips = At("BottomUI/Chips");
    ASSERT_NE(chips, nullptr);
    ASSERT_EQ(chips->ChildCount(), 5u);
    for (auto& chip : chips->children())
        for (const char* part : {"Chip", "Text", "Highlight"})
            EXPECT_NE(chip->Find(part), nullptr) << chip->name << "/" << part;
    engine::Element* deck = At("Deck");
    ASSERT_NE(deck, nullptr);
    EXPECT_NE(deck->GetComponent<quorl::VideoPoker::Deck>(), nullptr);
    ASSERT_NE(deck->Find("overlay"), nullptr);
    // Hidden at the start: it shows once a round is judged and goes again with the next deal.
    EXPECT_FALSE(deck->Find("overlay")->activeSelf());
    ASSERT_EQ(table->pokerHandTitle.size(), 13u);  // the most a title shows
    for (auto* row : table->pokerHandTitle) {
        EXPECT_NE(row->GetComponent<engine::Image>(), nullptr);
        EXPECT_NE(row->Find("Text"), nullptr);
        EXPECT_NE(row->Find("Amt"), nullptr);
    }
    ASSERT_NE(At("SelectBet/Image/Grid"), nullptr);
    EXPECT_EQ(At("SelectBet/Image/Grid")->ChildCount(), 9u);
    // Every picture list has an entry per variant, and every row list one per row.
    for (auto* list : {&table->backgrounds, &table->bottomSprites, &table->topSprites,
                       &table->chipbaseSprites, &table->cardTypebackground, &table->gameTypeLogo,
                       &table->titleRowNormal, &table->titleRowWin})
        EXPECT_EQ(list->size(), static_cast<size_t>(quorl::VideoPoker::kGameModeCount));
    // A normal and a win list for each of four games. The braces hold pointers of one type, so a
    // list of another type needs a loop of its own.
    for (auto* list : {&table->jackBNormalSprite, &table->jackBWinSprite, &table->tenBNormalSprite,
                       &table->tenBWinSprite, &table->ducesNormalSprite, &table->ducesWinSprite,
                       &table->jokerPNormalSprite, &table->JokerPWinSprite})
        EXPECT_EQ(list->size(), 13u);
    EXPECT_EQ(table->winPopUps.size(), 4u);
}

TEST_F(TableSceneTest, EveryPanelAndTemplateHasItsImageBody) {
    for (engine::Element* panel :
         {table->selectBet, table->noCash, table->dealAgainPopup, table->Store}) {
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->activeSelf()) << panel->name;
        EXPECT_NE(panel->Find("Image"), nullptr) << panel->name;
    }
    std::vector<const engine::Template*> templates = {
        &table->settings, &table->newPlayerBonus, &table->coinReceivedPop,
        &table->getReardThroughChest, &table->DoubleOrNothingPanel};
    // By reference, since the address is kept: a copy's would dangle after its turn of the loop.
    for (auto& t : table->winPopUps)
        templates.push_back(&t);
    for (const engine::Template* t : templates) {
        ASSERT_TRUE(t->Valid());
        // The built tree belongs to this turn of the loop and is freed at its end.
        auto tree = t->Build();
        EXPECT_NE(tree->Find("Image"), nullptr) << t->name();
    }
}

// Each pop-up covers the canvas with its dim, and dim and body keep a tap from the table from
// the moment it shows. Titles sit inside bodies.
TEST_F(TableSceneTest, PanelsDimTheCanvasAndBlockTouchesAtOnce) {
    // Just one of `built` and `present` is set, and the loop below takes whichever it is.
    struct Case {
        std::string name;
        std::unique_ptr<engine::Element> built;  // templates are built apart
        engine::Element* present;                // panels in the scene
    };
    // Filled by push_back because the unique_ptr makes a Case move-only, and an initializer list
    // would have to copy it.
    std::vector<Case> cases;
    cases.push_back({"SelectBet", nullptr, table->selectBet});
    cases.push_back({"NoCash", nullptr, table->noCash});
    cases.push_back({"Store", nullptr, table->Store});
    cases.push_back({"Settings", table->settings.Build(), nullptr});
    cases.push_back({"NewPlayerBonus", table->newPlayerBonus.Build(), nullptr});
    cases.push_back({"ChestReward", table->getReardThroughChest.Build(), nullptr});
    cases.push_back({"DoubleOrNothing", table->DoubleOrNothingPanel.Build(), nullptr});
    for (auto& t : table->winPopUps)
        cases.push_back({t.name(), t.Build(), nullptr});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Element* root = c.present ? c.present : c.built.get();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->size, (engine::Vector2{1080, 1920}));
        const auto* dim = root->GetComponent<engine::Image>();
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->sprite.name, "overlay_dim");
        EXPECT_TRUE(dim->raycastTarget);
        const engine::Element* body = root->Find("Image");
        ASSERT_NE(body, nullptr);
        // A body need not have a picture of its own, but one that does must take touches too.
        if (const auto* picture = body->GetComponent<engine::Image>()) {
            EXPECT_TRUE(picture->raycastTarget);
        }
        const engine::Element* title = body->Find("Title");
        if (!title) title = body->Find("SidePopUp/Title");
        if (!title) continue;  // the win banners carry their words in the picture
        // Positions run from the body's centre, so the title's far edge is its offset plus half
        // its height. In a body 800 high, a title 100 high at y 340 ends at 390, within 400; at
        // 360 it would end at 410 and fail.
        EXPECT_LE(std::abs(title->localPosition.y) + title->size.y / 2, body->size.y / 2);
        EXPECT_LE(title->size.x, body->size.x);
    }
}

}  // namespace
