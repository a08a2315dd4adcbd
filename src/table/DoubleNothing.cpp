/*
 * Runs a gamble on one stake: a guess button draws a card at random, the card turns over, and the
 * stake is multiplied or lost. The draw and its result are fixed in Guess and saved with the table
 * before the animation starts; RotateCard, RotateCradWithImage and CheckForWin then play out that
 * decision. The phase ties the steps together: guesses start in Waiting, and a win passes through
 * Resetting back to Waiting, while a loss leads to a delayed close. The stake leaves through
 * OnclickClose or, if the panel is destroyed first, through OnDestroy, and is zeroed on both paths
 * before it is paid out.
 */
#include "table/DoubleNothing.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "player/VideoPokerController.h"
#include "presentation/CoroutineUtility.h"
#include "presentation/SoundManager.h"
#include "table/GamePlayVideoPoker.h"
#include "table/GameRecall.h"

using quorl::Utils::Pace;
using quorl::Utils::Tween;
using quorl::VideoPoker::GameMode;
using quorl::VideoPoker::VideoPokerController;

namespace {

void Click() {
    if (auto* sm = SoundManager::Instance) sm->PlayClickSound();
}

std::string N0(std::int64_t v) {
    return engine::CurrentCulture().FormatN0(v);
}

void SetPicture(engine::Element* e, const engine::Picture& p) {
    if (!e) return;
    if (auto* img = e->GetComponent<engine::Image>()) img->sprite = p;
}

}  // namespace

void DoubleNothing::Awake() {
    table_ = engine::FindObjectOfType<quorl::VideoPoker::GamePlayVideoPoker>();
    if (winParticle) winParticle->Stop();
    allCardSprites.clear();
    // Joins the four suits into the full deck that Guess can draw from, so the suit lists must be
    // filled before this runs.
    for (const auto* list : {&heartCards, &DiamondCards, &spadeCards, &clubCards})
        allCardSprites.insert(allCardSprites.end(), list->begin(), list->end());
    // Without a table the stake is 0, and Guess then refuses to start.
    currentWinAmt = table_ ? table_->winAmount : 0;
    ShowResult(nullptr);
    for (engine::Element* slot : lastGuesses)
        if (slot) slot->SetActive(false);
    UpdateWinAmount();
    if (card) cardStartPos = card->localPosition;
}

// Settles whatever stake is still open. A stake of 100 with a right suit guess still turning
// becomes 400 here and is credited, while a wrong one becomes 0 and credits nothing. After
// OnclickClose the phase is Closing, so the same stake is not paid twice.
void DoubleNothing::OnDestroy() {
    // A guess whose card is still turning was decided when it was made.
    if (phase_ == Phase::Turning)
        currentWinAmt =
            GuessIsRight() ? quorl::VideoPoker::SaturatingMul(currentWinAmt, winMutiplier) : 0;
    if (phase_ == Phase::Closing || currentWinAmt == 0) return;
    auto* player = VideoPokerController::Instance;
    if (!player) return;
    const std::int64_t stake = currentWinAmt;
    currentWinAmt = 0;
    player->UpdateCoin(stake, quorl::VideoPoker::ChipReason::kDoubleOrNothing);
    engine::LogLine("Leaving the table: the Double or Nothing stake of " + std::to_string(stake) +
                    " is credited");
}

// Turns the card face down again and refreshes the three amounts: a stake of 500 shows 500, 1,000
// and 2,000. The products saturate, so a huge stake cannot wrap round to a negative figure.
void DoubleNothing::UpdateWinAmount() {
    engine::Picture back = jackOrBetterBg;
    const GameMode mode = VideoPokerController::Instance ? VideoPokerController::Instance->mode
                                                         : GameMode::JACKS_OR_BETTER;
    // The size check keeps a mode beyond the end of titleBacks on the default back. The switch
    // below runs afterwards and overrides this choice for its three modes.
    if (HasOwnPays(mode) && static_cast<std::size_t>(mode) < titleBacks.size())
        back = titleBacks[static_cast<std::size_t>(mode)];
    switch (mode) {
        case GameMode::DEUCES_WILD:
            back = ducesWildBg;
            break;
        case GameMode::TEN_OR_BETTER:
            back = tenOrBetterBg;
            break;
        case GameMode::JOKER_POKER:
            back = jokerPokerBG;
            break;
        default:
            break;
    }
    for (engine::Element* e : allCards)
        SetPicture(e, back);
    SetPicture(card, back);
    using quorl::VideoPoker::SaturatingMul;
    if (currentWin) currentWin->text = N0(currentWinAmt);
    if (twoXWin) twoXWin->text = N0(SaturatingMul(currentWinAmt, 2));
    if (fourXWin) fourXWin->text = N0(SaturatingMul(currentWinAmt, 4));
}

void DoubleNothing::ShowResult(const char* word) {
    if (!resultText) return;
    if (word) resultText->text = word;
    resultText->element().SetActive(word != nullptr);
}

void DoubleNothing::Guess(bool& flag, int multiplier, const std::vector<engine::Picture>& own) {
    Click();
    // One guess at a time: while the card turns, resets or after a loss, a press only clicks.
    if (phase_ != Phase::Waiting) return;
    if (currentWinAmt < 1) return;
    auto* player = VideoPokerController::Instance;
    // While the player's count is 0, or without a player, the card comes from the guess's own list
    // and the guess is therefore right. Otherwise all four suits are in the draw.
    const auto& source =
        player && player->GetDoubleNothingGameWinCount() != 0 ? allCardSprites : own;
    // Leaves before a flag is set, so an empty list leaves no guess pending.
    if (source.empty()) return;
    // The multiplier, flag and drawn card must all be set before SaveStake, because GuessIsRight
    // reads the flag and the card. The multiplier is kept for WinGame and OnDestroy, which apply
    // it later.
    winMutiplier = multiplier;
    flag = true;
    selectedSprite =
        source[static_cast<size_t>(engine::Rng().Range(0, static_cast<int>(source.size())))];
    // The guess is decided by its card now: a kill while the card turns cannot undo it.
    if (table_)
        table_->SaveStake(
            GuessIsRight() ? quorl::VideoPoker::SaturatingMul(currentWinAmt, multiplier) : 0,
            selectedSprite.name);
    phase_ = Phase::Turning;
    ShowResult(nullptr);
    StartRoutine(RotateCard(card));
}

void DoubleNothing::OnClickSpade() {
    Guess(bSpade, 4, spadeCards);
}
void DoubleNothing::OnClickClub() {
    Guess(bClub, 4, clubCards);
}
void DoubleNothing::OnClickHeart() {
    Guess(bHeart, 4, heartCards);
}
void DoubleNothing::OnClickDiamond() {
    Guess(bDiamond, 4, DiamondCards);
}
// The own list here is hearts alone, though Outcome accepts a diamond for red as well.
void DoubleNothing::OnClickRed() {
    Guess(bRed, 2, heartCards);
}
void DoubleNothing::OnClickBlack() {
    Guess(bBlack, 2, spadeCards);
}

engine::Routine DoubleNothing::RotateCard(engine::Ref<engine::Element> go) {
    if (winParticle) winParticle->Stop();
    if (auto* sm = SoundManager::Instance) sm->PlayCardFlipSound();
    if (!go) co_return;
    const engine::Vector3 fromRotation = go->localRotation;
    const engine::Vector3 fromScale = go->localScale;
    const engine::Vector3 from = cardStartPos;
    const engine::Vector3 to = cardEndPos ? cardEndPos->localPosition : cardStartPos;
    // Turns the card to 90 degrees, edge-on to the viewer, so that the picture can be swapped
    // unseen in the next step.
    co_await Tween(go, 0.25f, Pace::GameClock,
                   [fromRotation, fromScale, from, to](engine::Element& e, float t) {
                       e.localRotation = engine::Lerp(fromRotation, {0, 90, 0}, t);
                       e.localScale = engine::Lerp(fromScale, engine::Vector3::Uniform(1.2f), t);
                       e.localPosition = engine::Lerp(from, to, t);
                   });
    // The card may have been destroyed during the wait, so the reference is tested again before
    // use.
    if (go) co_await RotateCradWithImage(go);
}

engine::Routine DoubleNothing::RotateCradWithImage(engine::Ref<engine::Element> go) {
    if (!go) co_return;
    SetPicture(go.get(), selectedSprite);
    const engine::Vector3 fromScale = go->localScale;
    co_await Tween(go, 0.1f, Pace::GameClock, [fromScale](engine::Element& e, float t) {
        e.localRotation = engine::Lerp({0, 90, 0}, {0, 0, 0}, t);
        e.localScale = engine::Lerp(fromScale, engine::Vector3::One(), t);
    });
    if (go) CheckForWin();
}

bool DoubleNothing::Holds(const std::vector<engine::Picture>& list, const engine::Picture& p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}

// Guess sets one flag at a time and CheckForWin clears them all, so the order of the tests does
// not matter. The result of Holds converts to 1 or 0, which leaves -1 for the case with no flag
// set.
int DoubleNothing::Outcome() const {
    const engine::Picture& c = selectedSprite;
    int right = -1;  // -1: no guess pending
    if (bClub)
        right = Holds(clubCards, c);
    else if (bSpade)
        right = Holds(spadeCards, c);
    else if (bDiamond)
        right = Holds(DiamondCards, c);
    else if (bHeart)
        right = Holds(heartCards, c);
    else if (bRed)
        right = Holds(heartCards, c) || Holds(DiamondCards, c);
    else if (bBlack)
        right = Holds(spadeCards, c) || Holds(clubCards, c);
    return right;
}

void DoubleNothing::CheckForWin() {
    const int right = Outcome();
    // Taken before WinGame or LooseGame changes the stake, as the recall is given the amount that
    // was risked.
    const std::int64_t stakeBefore = currentWinAmt;
    if (right == 1)
        WinGame();
    else if (right == 0)
        LooseGame();
    else if (phase_ == Phase::Turning)
        phase_ = Phase::Waiting;
    if (right >= 0) {
        RememberGuess(selectedSprite, right == 1);
        quorl::VideoPoker::GameRecall::Guessed(table_.get(), *this, right == 1, stakeBefore);
    }
    // Cleared last, since Outcome and the recall call above run while the guess is still marked.
    bClub = bSpade = bDiamond = bHeart = bRed = bBlack = false;
}

void DoubleNothing::RememberGuess(const engine::Picture& drawn, bool right) {
    if (lastGuesses.empty()) return;
    // With three slots showing A, B, C, a new card D gives D, A, B, C, and the resize then drops
    // C.
    past_.insert(past_.begin(), {drawn, right});
    if (past_.size() > lastGuesses.size()) past_.resize(lastGuesses.size());
    for (size_t i = 0; i < lastGuesses.size(); ++i) {
        engine::Element* slot = lastGuesses[i];
        if (!slot) continue;
        slot->SetActive(i < past_.size());
        if (i >= past_.size()) continue;
        SetPicture(slot, past_[i].card);
        SetPicture(slot->Find("Mark"), past_[i].right ? rightMark : wrongMark);
    }
}

// Raises the stake at once, but the labels keep the old amounts until ResetWin fires. Closing in
// between pays the raised stake.
void DoubleNothing::WinGame() {
    if (auto* player = VideoPokerController::Instance) player->IncrementDoubleNothingWinCount();
    if (winParticle) winParticle->Play();
    if (auto* sm = SoundManager::Instance) sm->PlayMiniWinSound();
    engine::LogDiagnostic("win");
    ShowResult("WIN");
    currentWinAmt = quorl::VideoPoker::SaturatingMul(currentWinAmt, winMutiplier);
    phase_ = Phase::Resetting;
    ResetWin();
}

void DoubleNothing::LooseGame() {
    if (auto* player = VideoPokerController::Instance) player->IncrementDoubleNothingWinCount();
    if (auto* sm = SoundManager::Instance) sm->PlayMiniLooseSound();
    currentWinAmt = 0;
    phase_ = Phase::Lost;
    ShowResult("LOSE");
    // The player may close the panel sooner; the delayed call then finds the phase at Closing and
    // does no more than click.
    Invoke("OnclickClose", 2.0f, [this] { OnclickClose(); });
    engine::LogDiagnostic("Loose");
}

void DoubleNothing::ResetWin() {
    Invoke("ResetWin", 1.2f, [this] {
        if (card) {
            card->localRotation = {0, 0, 0};
            card->localPosition = cardStartPos;
        }
        UpdateWinAmount();
        // If the panel was closed during the 1.2 seconds, the phase is Closing and must stay so,
        // or guesses would be accepted again.
        if (phase_ == Phase::Resetting) phase_ = Phase::Waiting;
    });
}

void DoubleNothing::OnclickClose() {
    Click();
    // Closing acts once, and not while the card turns: that guess is already made.
    if (phase_ == Phase::Closing || phase_ == Phase::Turning) return;
    // Set before the stake is handed over, so that a second press, the delayed close after a loss
    // and OnDestroy all see it as settled.
    phase_ = Phase::Closing;
    if (auto* cu = engine::FindObjectOfType<quorl::Utils::CoroutineUtility>())
        cu->ClosePopUpEffect(element().Find("Image"), 0.3f);
    const std::int64_t stake = currentWinAmt;
    currentWinAmt = 0;
    if (table_)
        table_->CloseDoubleOrNothing(stake);
    else if (auto* player = VideoPokerController::Instance) {
        player->UpdateCoin(stake, quorl::VideoPoker::ChipReason::kDoubleOrNothing);
    }
    // The half second leaves time for the 0.3 second closing effect to finish.
    engine::Destroy(&element(), 0.5f);
}
