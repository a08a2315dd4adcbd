/*
 * Shows one card's back or face and moves it as it is held, released, raised or dropped. SetCard
 * puts up the back; RevealCard triggers the flip, whose event calls ShowCard, which swaps in the
 * face and starts CheckForLock to mark a wild card and perhaps hold it. Holding, releasing and
 * raising aim at rowPosition, so that must be set before the first of them.
 */
#include "cards/Card.h"

#include <string>

#include "cards/CardTable.h"
#include "cards/CurrentMode.h"
#include "platform/engine/element.h"
#include "platform/engine/engine.h"
#include "presentation/CoroutineUtility.h"
#include "presentation/PlaySpeed.h"
#include "presentation/SoundManager.h"

namespace quorl::VideoPoker {

namespace {

// The table's bDeal: true while the next Deal/Draw press deals a new hand. Without a
// table the cards behave as before the first deal.
bool TableDeals() {
    auto* table = engine::FindObjectOfType<CardTable>();
    return table ? table->DealsNext() : true;
}

bool Contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

}  // namespace

// Matches are case-sensitive substrings, words tried before digits. "10_of_clubs" holds none of 2
// to 9, so the loop gets as far as 10; a name without any rank becomes a two.
Value Card::StringToFaceValue(std::string_view input) {
    if (Contains(input, "jack")) return Value::JACK;
    if (Contains(input, "queen")) return Value::QUEEN;
    if (Contains(input, "king")) return Value::KING;
    if (Contains(input, "ace")) return Value::ACE;
    if (Contains(input, "joker")) return Value::JOKER;
    // Lowest first, so "10" only counts when no digit 2..9 is in the name.
    for (int n = 2; n <= 10; ++n)
        if (Contains(input, std::to_string(n))) return static_cast<Value>(n);
    return Value::TWO;
}

Suite Card::StringToSuite(std::string_view input) {
    if (Contains(input, "club")) return Suite::CLUBS;
    if (Contains(input, "diamond")) return Suite::DIAMONDS;
    if (Contains(input, "spade")) return Suite::SPADES;
    if (Contains(input, "heart")) return Suite::HEARTS;
    return Suite::CLUBS;
}

void Card::SetCard(const engine::Picture& cardSprite, const engine::Picture& cardBG) {
    cardFace = cardSprite;
    cardBg = cardBG;
    if (auto* image = element().GetComponent<engine::Image>()) image->overrideSprite = cardBg;
    cardNumber = StringToFaceValue(cardSprite.name);
    cardSuite = StringToSuite(cardSprite.name);
}

// bFlip is set before the animation plays, so LockCard accepts a hold from here on. If the table's
// next press deals, this card belongs to a drawn hand and its button is switched off.
void Card::RevealCard() {
    bFlip = true;
    if (auto* animator = element().GetComponent<engine::Animator>()) animator->SetTrigger("Flip");
    if (TableDeals()) DisbaleCards();
}

void Card::ShowCard() {
    if (SoundManager::Instance) SoundManager::Instance->PlayCardFlipSound();
    if (auto* image = element().GetComponent<engine::Image>()) image->overrideSprite = cardFace;
    StartRoutine(CheckForLock());
}

void Card::LockCard() {
    if (SoundManager::Instance) SoundManager::Instance->PlayPCardClickSound();
    // A card not yet revealed takes no hold, though the click is still heard.
    if (!bFlip) return;
    bLock = !bLock;
    engine::Element* marker = element().Find("Lock");
    if (bLock) {
        if (marker) {
            marker->SetActive(true);
            if (auto* animator = marker->GetComponent<engine::Animator>())
                animator->SetTrigger("LockAnim");
        }
        MoveCardUp();
    } else {
        if (marker) marker->SetActive(false);
        SlideTo(rowPosition, 0.1f);
    }
}

// Expects a held card, because it toggles bLock rather than clearing it; DrawCards asks isLocked
// first.
void Card::UnlockcardForDraw() {
    bLock = !bLock;
    if (engine::Element* marker = element().Find("Lock")) marker->SetActive(false);
    DisbaleCards();
    SlideTo(rowPosition, 0.1f);
}

void Card::MoveCardUp() {
    // Measured from the row place, not from where the card is now, so raising it twice still
    // leaves it 50 up, not 100.
    SlideTo(rowPosition + engine::Vector3(0, 50, 0), 0.1f);
}

// The flag takes the card out of the hand at once, while its element lives on until the slide is
// over: a drop of 0.3 s destroys it after 0.4 s.
void Card::DropCard(float sec) {
    bDropped = true;
    DisbaleCards();
    SlideTo({element().localPosition.x, -1500, 0}, sec);
    engine::Destroy(&element(), sec + 0.1f);
}

bool Card::IsWild() const {
    const GameMode mode = CurrentGameMode();
    return (mode == GameMode::DEUCES_WILD && cardNumber == Value::TWO) ||
           (mode == GameMode::JOKER_POKER && cardNumber == Value::JOKER);
}

void Card::DisbaleCards() {
    if (auto* button = element().GetComponent<engine::Button>()) button->interactable = false;
}

engine::Routine Card::CheckForLock() {
    co_await engine::WaitSeconds{presentation::CurrentTimings().wildHold};
    if (!IsWild()) co_return;
    if (engine::Element* marker = element().Find("WildCard")) marker->SetActive(true);
    // Only a card of the hand just dealt is held by itself; a drawn one is only marked.
    if (!TableDeals()) LockCard();
}

void Card::SlideTo(engine::Vector3 target, float seconds) {
    // The old move is stopped on the mover that started it, before the lookup below replaces
    // mover_.
    if (mover_ && move_) mover_->StopRoutine(move_);
    move_ = {};
    mover_ = engine::FindObjectOfType<quorl::Utils::CoroutineUtility>();
    if (mover_) {
        move_ = mover_->MoveOverTime(&element(), target, seconds);
    } else {
        // No animation routines in this scene: the card goes straight to its place.
        element().localPosition = target;
    }
}

}  // namespace quorl::VideoPoker
