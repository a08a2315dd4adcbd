#include "cards/CurrentMode.h"
#include "cards/Deck.h"
#include "cards/PokerHand.h"
#include "platform/engine/canvas.h"
#include "platform/engine/element.h"
#include "platform/engine/hit_test.h"
#include "presentation/CoroutineUtility.h"
#include "scenes/card_content.h"
#include "scenes/scenes.h"
#include "scenes/win_glow.h"
#include "table/GamePlayVideoPoker.h"

namespace scenes {

namespace {

using quorl::VideoPoker::Deck;
using quorl::VideoPoker::GamePlayVideoPoker;

// Stands in for the table's set-up and its Deal/Draw routine: lays out the first hand and
// advances the dealer on each press, turning bDeal first as the table does.
class CardsTestDealer : public engine::Component {
  public:
    engine::Ref<Deck> deck;
    engine::Ref<GamePlayVideoPoker> table;

    void Start() override {
        if (deck) deck->GenerateInitialDeck(CardBack(quorl::VideoPoker::CurrentGameMode()));
    }
    void Press() {
        if (!deck || !table) return;
        table->bDeal = !table->bDeal;
        deck->CheckDeckState();
    }
};

}  // namespace

void BuildCardsTestScene(engine::World& world) {
    AddProcessWideObjects(world);

    // The table takes the dealer's calls from a root of its own: above the dealer its set-up
    // would lay out a hand as well.
    auto& table = world.CreateRoot("CardsTableHost").AddComponent<GamePlayVideoPoker>();
    auto& root = world.CreateRoot("CardsTable");
    root.size = engine::kCanvasSize;
    root.SetAnchor(engine::Anchor::Cover);
    root.AddComponent<quorl::Utils::CoroutineUtility>();
    auto& dealer = root.AddComponent<CardsTestDealer>();

    // The judgement's light behind the row, as at the table.
    auto& glow = root.CreateChild("WinGlow");
    glow.localPosition = {0, -100, 0};
    glow.size = {1080, 420};
    auto& glowImage = glow.AddComponent<engine::Image>();
    glowImage.sprite = {"win_glow"};
    glow.SetActive(false);
    auto& deckElement = root.CreateChild("Deck");
    deckElement.localPosition = {0, -100, 0};
    deckElement.size = {1040, 300};
    auto& overlay = deckElement.CreateChild("overlay");
    overlay.size = {1040, 300};
    overlay.AddComponent<WinGlow>().glow = &glowImage;
    overlay.SetActive(false);
    auto& deck = deckElement.AddComponent<Deck>();
    deckElement.AddComponent<quorl::VideoPoker::PokerHand>();
    deck.cardPositions = {{-400, 0, 0}, {-200, 0, 0}, {0, 0, 0}, {200, 0, 0}, {400, 0, 0}};
    deck.Cards52 = CardFaces();
    deck.cardTemplate = CardTemplate();

    dealer.deck = &deck;
    dealer.table = &table;

    auto& button = root.CreateChild("DealButton");
    button.localPosition = {0, -700, 0};
    button.size = {420, 140};
    button.AddComponent<engine::Image>().sprite = {"button_deal"};
    button.AddComponent<engine::Button>().SetAction([d = engine::Ref<CardsTestDealer>(&dealer)] {
        if (d) d->Press();
    });
    auto& keys = root.AddComponent<engine::KeyBindings>();
    for (size_t i = 0; i < deck.cardPositions.size(); ++i)
        keys.Bind(static_cast<engine::Key>(static_cast<size_t>(engine::Key::Digit1) + i),
                  {{"Deck", deck.cardPositions[i]}});
    keys.Bind(engine::Key::Space, {{"DealButton"}});
    keys.Bind(engine::Key::Enter, {{"DealButton"}});
}

}  // namespace scenes
