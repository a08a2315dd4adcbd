// Every picture the game's scenes and templates name has a recipe of its own: a name the
// art does not know would be drawn by the fallback, a plain placeholder on the player's screen.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "art/pictures.h"
#include "cards/Card.h"
#include "cards/Deck.h"
#include "common/GameMode.h"
#include "menu/MainMenuVP.h"
#include "menu/MiniGameSlots.h"
#include "menu/StartSlotMiniGame.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "presentation/Settings.h"
#include "scenes/bonus_content.h"
#include "scenes/card_content.h"
#include "scenes/panels.h"
#include "scenes/scenes.h"
#include "scenes/slot_machine.h"
#include "table/DoubleNothing.h"
#include "table/GamePlayVideoPoker.h"

namespace {

using namespace quorl::VideoPoker;

// Gathers the names of the pictures that element trees refer to. Walk reads the components of a
// tree and hands the templates it meets to Template, which builds them and calls Walk in turn;
// seen_ keeps this from going round for ever. A component with picture fields of its own needs a
// branch in Walk, or its pictures go unchecked unless they are found elsewhere.
class ScenePictures {
  public:
    // A set, so a picture used in many places is painted and reported once.
    std::set<std::string> names;

    void Add(const engine::Picture& p) {
        // A field left without a picture is passed over, as it has no name to look up.
        if (p.Valid()) names.insert(p.name);
    }
    template <class List>
    void AddAll(const List& list) {
        for (const engine::Picture& p : list)
            Add(p);
    }

    // The pictures an element tree shows or keeps in its components' fields, and those of
    // the templates it can instantiate.
    void Walk(const engine::Element& e) {
        // The branches are independent, not an else chain, because one element may carry several
        // of these components.
        if (auto* img = e.GetComponent<engine::Image>()) {
            Add(img->sprite);
            Add(img->overrideSprite);
        }
        if (auto* fx = e.GetComponent<engine::ParticleEffect>()) Add(fx->sprite);
        if (auto* s = e.GetComponent<Settings>()) AddAll(s->soundSprite);
        if (auto* s = e.GetComponent<StartSlotMiniGame>()) {
            Add(s->handleDown);
            Add(s->handleUp);
        }
        if (auto* t = e.GetComponent<MiniGameSlots>())
            for (const AllGainsManiaPot& row : t->ManiaPotAllGains)
                for (const engine::Picture* p : {&row.Row1, &row.Row2, &row.Row3})
                    Add(*p);
        if (auto* c = e.GetComponent<Card>()) {
            Add(c->cardFace);
            Add(c->cardBg);
        }
        if (auto* d = e.GetComponent<Deck>()) {
            AddAll(d->Cards52);
            AddAll(d->tempCards);
            Add(d->cardBackSprite);
            // Leads back into Walk, so the pictures of cards the deck has yet to create are found
            // without dealing.
            Template(d->cardTemplate);
        }
        if (auto* d = e.GetComponent<DoubleNothing>()) {
            // The list holds pointers to the fields, so the card lists are not copied for the
            // loop.
            for (auto* list : {&d->heartCards, &d->DiamondCards, &d->spadeCards, &d->clubCards,
                               &d->allCardSprites})
                AddAll(*list);
            for (auto* p : {&d->selectedSprite, &d->jackOrBetterBg, &d->tenOrBetterBg,
                            &d->ducesWildBg, &d->jokerPokerBG})
                Add(*p);
        }
        if (auto* t = e.GetComponent<GamePlayVideoPoker>()) {
            for (auto* list : {&t->backgrounds, &t->bottomSprites, &t->topSprites,
                               &t->chipbaseSprites, &t->cardTypebackground, &t->gameTypeLogo,
                               &t->jackBNormalSprite, &t->jackBWinSprite, &t->tenBNormalSprite,
                               &t->tenBWinSprite, &t->ducesNormalSprite, &t->ducesWinSprite,
                               &t->jokerPNormalSprite, &t->JokerPWinSprite})
                AddAll(*list);
            Add(t->currentCardBG);
            for (auto* tmpl : {&t->settings, &t->newPlayerBonus, &t->coinReceivedPop,
                               &t->getReardThroughChest, &t->DoubleOrNothingPanel})
                Template(*tmpl);
            for (const engine::Template& tmpl : t->winPopUps)
                Template(tmpl);
        }
        if (auto* m = e.GetComponent<MainMenuVP>())
            for (auto* tmpl :
                 {&m->settings, &m->getReardThroughChest, &m->coinReceivedPop, &m->SlotMachine})
                Template(*tmpl);
        // Children are visited whether active or not, so a panel that starts hidden has its
        // pictures checked too.
        for (const auto& ch : e.children())
            Walk(*ch);
    }

    // A template's tree, built dormant: no hook runs.
    void Template(const engine::Template& t) {
        // The name is noted before the tree is built, so a template that leads back to itself
        // stops here. Templates are told apart by name alone.
        if (!t.Valid() || !seen_.insert(t.name()).second) return;
        // The tree lives until this call returns; the names are kept as strings of their own and
        // outlast it.
        const std::unique_ptr<engine::Element> root = t.Build();
        Walk(*root);
    }

  private:
    // Kept for the whole life of the collector, so a template shared by several scenes is built
    // once.
    std::set<std::string> seen_;
};

TEST(ScenePictures, EveryPictureTheScenesNameIsPaintedByItsOwnRecipe) {
    ScenePictures found;
    for (const char* scene : {scenes::kTableScene, scenes::kCardsTestScene, scenes::kSpinWheelScene,
                              scenes::kMainMenuScene}) {
        // A fresh engine for each scene, so nothing one scene leaves in the world or the settings
        // reaches the next.
        engine::Engine eng{{.seed = 1}};
        // Set before the scene loads, so it is already in place for whatever reads it on loading
        // or in the first frame.
        eng.settings().SetInt("IsNewUser", 1);
        scenes::RegisterScenes(eng.world());
        eng.world().LoadSceneNow(scene);
        // Runs one frame before the walk, which then sees the fields as they stand in a running
        // scene.
        eng.Step(1.0f / 60);
        for (const auto& root : eng.world().roots())
            found.Walk(*root);
    }
    // Walked by name as well, in case no scene field leads to them; those already seen return at
    // once.
    for (const engine::Template& t : {scenes::CardTemplate(), scenes::SettingsTemplate(),
                                      scenes::ChestRewardTemplate(), scenes::SlotMachineTemplate()})
        found.Template(t);
    // A rolling reel passes every symbol.
    for (const char* symbol : scenes::kSlotSymbols)
        found.Add({symbol});
    found.AddAll(scenes::CardFaces());
    for (GameMode mode : {GameMode::JACKS_OR_BETTER, GameMode::TEN_OR_BETTER, GameMode::DEUCES_WILD,
                          GameMode::JOKER_POKER})
        found.Add(scenes::CardBack(mode));

    // The walk reaches the faces, the backs, the felts and the panels' pictures.
    ASSERT_GE(found.names.size(), 53u + 4u * 2);
    for (const char* some :
         {"card_ace_of_spades", "card_joker", "back_deuces_wild", "table_bg_joker_poker", "panel",
          "overlay_dim", "wheel", "slot_lever_down", "slot_symbol_crown", "menu_bg",
          "menu_tile_deuces_wild", "menu_sun_rays"})
        EXPECT_EQ(found.names.count(some), 1u) << some;

    std::string why;
    draw::Fonts* fonts = draw::Fonts::Shared(why);
    ASSERT_NE(fonts, nullptr) << why;
    // The small size keeps painting cheap, since the test looks at byName and not at the pixels.
    for (const std::string& name : found.names) {
        // Starts false, so a call that leaves it untouched counts as a failure.
        bool byName = false;
        art::PaintPicture(name, 24, 24, *fonts, &byName);
        EXPECT_TRUE(byName) << "\"" << name << "\" is drawn by the fallback";
    }
}

// The counterpart of the test above: were byName set to true for any name, that test would pass
// whatever the scenes asked for.
TEST(ScenePictures, ANameNoRecipeKnowsIsToldApart) {
    std::string why;
    draw::Fonts* fonts = draw::Fonts::Shared(why);
    ASSERT_NE(fonts, nullptr) << why;
    // Starts true, so the test passes only if PaintPicture itself writes false.
    bool byName = true;
    art::PaintPicture("mystery_picture", 24, 24, *fonts, &byName);
    EXPECT_FALSE(byName);
}

}  // namespace
