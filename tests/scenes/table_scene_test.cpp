#include <gtest/gtest.h>

#include <string>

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
        eng.settings().SetInt("IsNewUser", 1);
        scenes::RegisterScenes(eng.world());
        eng.world().LoadSceneNow(scenes::kTableScene);
        eng.Step(1.0f / 60);
        table = engine::FindObjectOfType<GamePlayVideoPoker>();
        ASSERT_NE(table, nullptr);
    }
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
    EXPECT_FALSE(deck->Find("overlay")->activeSelf());
    ASSERT_EQ(table->pokerHandTitle.size(), 10u);
    for (auto* row : table->pokerHandTitle) {
        EXPECT_NE(row->GetComponent<engine::Image>(), nullptr);
        EXPECT_NE(row->Find("Text"), nullptr);
        EXPECT_NE(row->Find("Amt"), nullptr);
    }
    ASSERT_NE(At("SelectBet/Image/Grid"), nullptr);
    EXPECT_EQ(At("SelectBet/Image/Grid")->ChildCount(), 9u);
    // Every picture list has an entry per variant, and every row list one per row.
    for (auto* list : {&table->backgrounds, &table->bottomSprites, &table->topSprites,
                       &table->chipbaseSprites, &table->cardTypebackground, &table->gameTypeLogo})
        EXPECT_EQ(list->size(), 4u);
    for (auto* list : {&table->jackBNormalSprite, &table->jackBWinSprite, &table->tenBNormalSprite,
                       &table->tenBWinSprite, &table->ducesNormalSprite, &table->ducesWinSprite,
                       &table->jokerPNormalSprite, &table->JokerPWinSprite})
        EXPECT_EQ(list->size(), 10u);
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
    for (auto& t : table->winPopUps)
        templates.push_back(&t);
    for (const engine::Template* t : templates) {
        ASSERT_TRUE(t->Valid());
        auto tree = t->Build();
        EXPECT_NE(tree->Find("Image"), nullptr) << t->name();
    }
}

}  // namespace
