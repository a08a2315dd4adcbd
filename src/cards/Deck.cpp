/*
 * Runs the deal, draw and judgement cycle of a video poker hand. CheckDeckState looks at deckState
 * and starts the next step: reveal the cards, replace those not held, or clear up and deal anew;
 * the judgement follows a draw on a timer. Faces move out of tempCards as they are dealt, so a
 * hand cannot repeat one while the deck is not refilled. The evaluator beside the dealer scores
 * the hand, and its result goes to the table before it is reset.
 */
#include "cards/Deck.h"

#include <algorithm>
#include <string>
#include <utility>

#include "cards/CardTable.h"
#include "cards/CurrentMode.h"
#include "cards/IListExtensions.h"
#include "cards/PokerHand.h"
#include "platform/engine/element.h"
#include "platform/engine/engine.h"
#include "presentation/PlaySpeed.h"
#include "presentation/SoundManager.h"

namespace quorl::VideoPoker {

namespace {

constexpr const char* kOverlay = "overlay";
constexpr size_t kPlainDeck = 52;

// QA cards stacked before any dealer was there to take them.
std::vector<engine::Picture>& PendingStack() {
    static std::vector<engine::Picture> pending;
    return pending;
}

CardTable* Table() {
    return engine::FindObjectOfType<CardTable>();
}

void PlayCardMoveSound() {
    if (SoundManager::Instance) SoundManager::Instance->PlayCardMoveSound();
}

}  // namespace

void Deck::Awake() {
    // The exchange empties the shared list, so only the first dealer to wake gets these cards.
    StackNextCards(std::exchange(PendingStack(), {}));
    tempCards.clear();
    dropCardPositions.clear();
    finalCards.clear();
    FillDeck();
}

void Deck::FillDeck() {
    // A short face list is only warned about; the deck is then built from the faces there are.
    // With 53 faces, Joker Poker takes all of them and the other variants the first 52.
    if (Cards52.size() < kPlainDeck)
        engine::LogWarning("Deck: Cards52 holds " + std::to_string(Cards52.size()) +
                           " faces but a deck needs 52; dealing from what there is");
    // The joker face, last in Cards52, is only in the Joker Poker deck.
    const size_t count = CurrentGameMode() == GameMode::JOKER_POKER
                             ? Cards52.size()
                             : std::min(Cards52.size(), kPlainDeck);
    tempCards.assign(Cards52.begin(), Cards52.begin() + static_cast<long>(count));
    IListExtensions::Shuffle(tempCards);
}

void Deck::StackNextCards(std::vector<engine::Picture> faces) {
    stacked_.insert(stacked_.end(), faces.begin(), faces.end());
}

void Deck::StackForNextDeck(std::vector<engine::Picture> faces) {
    auto& pending = PendingStack();
    pending.insert(pending.end(), faces.begin(), faces.end());
}

// An index equal to the deck's size means no card is chosen yet. A stacked face that is still
// undealt replaces it with its own position; otherwise a random one is drawn. The stacked entry is
// used up either way, so one missing face does not hold back those behind it.
std::optional<engine::Picture> Deck::TakeCard() {
    if (tempCards.empty()) {
        engine::LogError("Deck: no card left to deal");
        return std::nullopt;
    }
    size_t index = tempCards.size();
    if (!stacked_.empty()) {
        const engine::Picture wanted = stacked_.front();
        stacked_.pop_front();
        auto it = std::find(tempCards.begin(), tempCards.end(), wanted);
        if (it != tempCards.end())
            index = static_cast<size_t>(it - tempCards.begin());
        else
            engine::LogWarning("Deck: stacked card \"" + wanted.name +
                               "\" is not in the undealt deck; dealing a random card");
    }
    if (index == tempCards.size())
        index = static_cast<size_t>(engine::Rng().Range(0, static_cast<int>(tempCards.size())));
    engine::Picture face = std::move(tempCards[index]);
    tempCards.erase(tempCards.begin() + static_cast<long>(index));
    return face;
}

Card* Deck::DealCard(engine::Vector3 start, engine::Vector3 place, const engine::Picture& back) {
    // Checked before anything is created. TakeCard comes back empty only for an empty deck, so its
    // result can be dereferenced below without another test.
    if (tempCards.empty()) {
        engine::LogError("Deck: no card left to deal");
        return nullptr;
    }
    engine::Element& e = engine::Instantiate(cardTemplate, &element());
    Card* card = e.GetComponent<Card>();
    if (!card) {
        engine::LogError("Deck: the card template has no Card component; no card dealt");
        engine::Destroy(&e);
        return nullptr;
    }
    // The card leaves the deck only once it has a place on the table.
    card->SetCard(*TakeCard(), back);
    e.localPosition = start;
    card->rowPosition = place;
    // The first layout passes the same start and place, so those cards simply lie there;
    // replacements start at height 1100 and slide down.
    if (start != place) card->SlideTo(place, 0.3f);
    return card;
}

std::vector<engine::Element*> Deck::CardChildren() const {
    std::vector<engine::Element*> out;
    for (auto& child : element().children()) {
        const Card* card = child->GetComponent<Card>();
        // While the scene goes, every card is doomed: the hand is the cards not dropped.
        if (child->name == kOverlay || !card || card->isDropped() ||
            (child->IsDestroyed() && !leaving_))
            continue;
        out.push_back(child.get());
    }
    return out;
}

PokerHand* Deck::Evaluator() const {
    return element().GetComponent<PokerHand>();
}

std::vector<Card*> Deck::HandCards() const {
    std::vector<Card*> out;
    for (engine::Element* e : CardChildren())
        out.push_back(e->GetComponent<Card>());
    return out;
}

bool Deck::RestoreHand(const std::vector<engine::Picture>& faces, const std::vector<bool>& holds,
                       const engine::Picture& back) {
    // One hold flag is needed for each face and one face for each place in the row.
    if (faces.size() != cardPositions.size() || holds.size() != faces.size()) return false;
    // The rest of the variant's deck, shuffled anew: each face must come out of it once.
    FillDeck();
    for (const engine::Picture& face : faces) {
        auto it = std::find(tempCards.begin(), tempCards.end(), face);
        // A face given twice fails here, since its first copy has already left the deck. The
        // refill puts back whatever was taken out before the failure.
        if (it == tempCards.end()) {
            FillDeck();
            return false;
        }
        // Taking the faces out keeps the coming draw from dealing them again: five restored from
        // 52 leave 47.
        tempCards.erase(it);
    }
    cardBackSprite = back;
    for (size_t i = 0; i < faces.size(); ++i) {
        engine::Element& e = engine::Instantiate(cardTemplate, &element());
        Card* card = e.GetComponent<Card>();
        if (!card) return false;
        card->SetCard(faces[i], back);
        e.localPosition = card->rowPosition = cardPositions[i];
        // Face up at once, without the flip that would hold a wild card again.
        card->bFlip = true;
        if (auto* image = e.GetComponent<engine::Image>()) image->overrideSprite = faces[i];
        if (card->IsWild())
            if (engine::Element* marker = e.Find("WildCard")) marker->SetActive(true);
        // LockCard toggles and ignores cards that are not face up, so it has to come after bFlip
        // is set and run once per held card.
        if (holds[i]) card->LockCard();
    }
    deckState = DeckState::REVEAL_CARDS;
    return true;
}

std::pair<std::int32_t, std::int32_t> Deck::JudgeHand() {
    PokerHand* hand = Evaluator();
    if (!hand) return {0, 0};
    std::vector<Card*> cards = HandCards();
    // Diagnostics are silenced for this trial run and put back afterwards. The result is copied
    // out before the second reset, which leaves the evaluator clear for the real judgement;
    // finalCards is not touched.
    const bool diagnostics = std::exchange(hand->writeDiagnostics, false);
    hand->ResetPokerHand();
    hand->setPokerHand(cards);
    hand->printResult();
    const std::pair result{hand->strength, hand->pokerHaneId};
    hand->ResetPokerHand();
    hand->writeDiagnostics = diagnostics;
    return result;
}

void Deck::GenerateInitialDeck(const engine::Picture& cardBack) {
    cardBackSprite = cardBack;
    for (const engine::Vector3& place : cardPositions)
        DealCard(place, place, cardBack);
    deckState = DeckState::CARDS_ON_DECK;
}

void Deck::CheckDeckState() {
    switch (deckState) {
        case DeckState::CARDS_ON_DECK:
            StartRoutine(RevealCardAnimation());
            break;
        case DeckState::REVEAL_CARDS:
            DrawCards();
            break;
        // Presses do nothing while the judgement is pending; CheckDeckForResult moves the state
        // on.
        case DeckState::DRAW_CARDS:
            break;
        case DeckState::GENERATE_NEW_CARDS:
            // The deck is refilled before the new cards are dealt from it. The old cards still lie
            // on the table at this point and are dropped by GenerateNewCards.
            ResetDeck();
            StartRoutine(GenerateNewCards());
            break;
    }
}

engine::Routine Deck::RevealCardAnimation() {
    int n = 0;
    // The routine pauses a frame after each card, so it keeps references to the children and skips
    // one that has gone by the time its turn comes.
    std::vector<engine::Ref<engine::Element>> children;
    for (auto& child : element().children())
        children.emplace_back(child.get());
    for (auto& ref : children) {
        engine::LogDiagnostic(std::to_string(n));
        engine::Element* child = ref.get();
        if (!child || child->name == kOverlay) continue;
        Card* card = child->GetComponent<Card>();
        if (!card) continue;
        ++n;
        card->RevealCard();
        co_await engine::NextFrame{};
    }
    deckState = DeckState::REVEAL_CARDS;
}

void Deck::DrawCards() {
    deckState = DeckState::DRAW_CARDS;
    // The table is told first, while the holds can still be read; the loop below releases them.
    if (CardTable* table = Table()) table->HandDrawn(CardChildren());
    for (engine::Element* child : CardChildren()) {
        Card* card = child->GetComponent<Card>();
        if (card->isLocked()) {
            card->UnlockcardForDraw();
        } else {
            // Its place in the row, not where a hold or release may have left it mid-move.
            dropCardPositions.push_back(card->rowPosition);
            card->DropCard(0.3f);
        }
    }
    // With three cards held, two places were noted above, and two new cards slide into exactly
    // those.
    for (const engine::Vector3& place : dropCardPositions) {
        if (Card* card = DealCard({place.x, 1100, 0}, place, cardBackSprite)) card->RevealCard();
    }
    PlayCardMoveSound();
    judgeFor_ = Table();
    // OnDestroy looks this call up by its name, so the strings must stay the same.
    Invoke("CheckDeckForResult", presentation::CurrentTimings().judgement,
           [this] { CheckDeckForResult(); });
}

void Deck::OnDestroy() {
    // No pending call means the hand was already judged or never drawn, so it is not counted
    // twice.
    if (!IsInvoking("CheckDeckForResult")) return;
    CancelInvoke("CheckDeckForResult");
    // Must be set before the judgement, or CardChildren would leave out the cards already marked
    // for destruction.
    leaving_ = true;
    engine::LogLine("Deck: leaving before the judgement; the drawn hand is judged now");
    CheckDeckForResult();
}

void Deck::CheckDeckForResult() {
    if (playerHooks.handPlayed) playerHooks.handPlayed();
    // Moved on before the evaluator is looked up, so the next press can deal even if the hand
    // cannot be judged.
    deckState = DeckState::GENERATE_NEW_CARDS;
    for (engine::Element* child : CardChildren())
        finalCards.push_back(child->GetComponent<Card>());

    PokerHand* hand = Evaluator();
    if (!hand) {
        engine::LogError("Deck: no PokerHand beside the dealer; the hand is not judged");
        return;
    }
    hand->setPokerHand(finalCards);
    if (engine::Element* overlay = element().Find(kOverlay)) {
        overlay->SetActive(true);
        overlay->SetAsLastSibling();
    }
    hand->printResult();

    CardTable* table = judgeFor_ ? judgeFor_.get() : Table();
    judgeFor_ = {};
    lastJudged.strength = hand->strength;
    lastJudged.pokerHaneId = hand->pokerHaneId;
    lastJudged.highCard.clear();
    ++lastJudged.count;
    // A losing hand, strength 0, earns 10 chest points. A winning one earns 30 with id 4 and 50
    // from id 5 upwards; its cards are raised and their buttons, switched off for the draw, work
    // again.
    if (hand->strength < 1) {
        lastJudged.chestPoints = 10;
    } else {
        for (Card* card : hand->highCard) {
            card->MoveCardUp();
            if (auto* button = card->element().GetComponent<engine::Button>())
                button->interactable = true;
            lastJudged.highCard.push_back(card->cardFace);
        }
        lastJudged.chestPoints = hand->pokerHaneId >= 5 ? 50 : 30;
    }
    if (table)
        table->HandJudged(finalCards, *hand, lastJudged.chestPoints);
    else
        engine::LogWarning("Deck: no table in the scene to take the result");
    // Reset only after the table has been called, since it receives the evaluator itself and may
    // read the result from it.
    hand->ResetPokerHand();
}

void Deck::ResetDeck() {
    tempCards.clear();
    finalCards.clear();
    dropCardPositions.clear();
    if (CardTable* table = Table()) table->HandCleared();
    if (PokerHand* hand = Evaluator()) hand->ResetPokerHand();
    FillDeck();
    engine::LogDiagnostic("Temp Card Size = " + std::to_string(tempCards.size()));
}

engine::Routine Deck::GenerateNewCards() {
    // Dropping marks the old cards at once, so CardChildren reports only the new ones while the
    // old are still sliding away.
    for (engine::Element* child : CardChildren())
        child->GetComponent<Card>()->DropCard(0.3f);
    for (const engine::Vector3& place : cardPositions) {
        if (Card* card = DealCard({place.x, 1100, 0}, place, cardBackSprite)) card->RevealCard();
        deckState = DeckState::REVEAL_CARDS;
    }
    PlayCardMoveSound();
    co_await engine::WaitSeconds{0.2f};
}

}  // namespace quorl::VideoPoker
