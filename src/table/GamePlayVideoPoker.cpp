/*
 * Runs the video poker table from the Deal press to the payout. One coroutine, dealState, serves
 * both presses: bDeal says whether the next one deals or draws. The deal freezes the bet and hand
 * count in roundBet_ and roundHands_, and the payout works from those. SaveRound records the
 * stages of a round so that a closed game can be taken up again, while winPending_ marks a win
 * neither collected nor staked yet. Coins normally move through CountCoins, whose unfinished
 * counts stay in counts_ until they end or OnDestroy settles them. Start must complete before Deal
 * does anything.
 */
#include "table/GamePlayVideoPoker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "cards/CurrentMode.h"
#include "cards/MultiHand.h"
#include "cards/PokerHand.h"
#include "common/scene_names.h"
#include "platform/engine/engine.h"
#include "player/CurrencyConvertion.h"
#include "player/VideoPokerController.h"
#include "presentation/CoroutineUtility.h"
#include "presentation/PlaySpeed.h"
#include "presentation/PopUp.h"
#include "presentation/SoundManager.h"
#include "table/ChestBar.h"
#include "table/GameRecall.h"
#include "table/HoldAdvice.h"
#include "table/HoldStats.h"
#include "table/WinPopUp.h"

namespace quorl::VideoPoker {

namespace {

constexpr const char* kBetKey = "CurrentBetAmount";
constexpr int kCountSteps = 50;

// Dereferences the instance without a check. Start leaves the table idle when there is none, and
// OnDestroy tests the pointer itself because the player state may be gone by then.
VideoPokerController& Player() {
    return *VideoPokerController::Instance;
}

SoundManager* Sound() {
    return SoundManager::Instance;
}

engine::Image* ImageAt(engine::Element& root, const char* path) {
    engine::Element* e = root.Find(path);
    return e ? e->GetComponent<engine::Image>() : nullptr;
}

void SetText(engine::Element* e, const std::string& text) {
    if (!e) return;
    if (auto* t = e->GetComponent<engine::Text>()) t->text = text;
}

void Show(engine::Element* e, bool on) {
    if (e) e->SetActive(on);
}

// Bets are 64-bit but the preference store is written here as 32-bit. Clamping keeps the sign:
// 3,000,000,000 is stored as 2,147,483,647 instead of wrapping to a negative bet.
std::int32_t ToInt32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::string N0(std::int64_t v) {
    return engine::CurrentCulture().FormatN0(v);
}

}  // namespace

// Clamped so that the result can index per-mode lists, even when the player's mode value lies
// outside the known range. The lists may still be shorter, so callers check their size too.
int GamePlayVideoPoker::ModeIndex() const {
    return std::clamp(static_cast<int>(Player().mode), 0, kGameModeCount - 1);
}

const std::vector<std::int32_t>& GamePlayVideoPoker::VariantBets() const {
    return Player().BetAmountsFor(Player().mode);
}

void GamePlayVideoPoker::SetInteractable(engine::Element* e, bool on) {
    if (!e) return;
    if (auto* b = e->GetComponent<engine::Button>()) b->interactable = on;
}

void GamePlayVideoPoker::SetAmount(engine::Element* e, const std::string& text) {
    if (e) SetText(e->Find("Amount"), text);
}

engine::Element* GamePlayVideoPoker::FirstChip() const {
    return bottomChips ? bottomChips->Child(0) : nullptr;
}

// Locks the press area inside each chip, not the chip element itself.
void GamePlayVideoPoker::SetChipsInteractable(bool on) {
    if (!bottomChips) return;
    for (auto& chip : bottomChips->children())
        SetInteractable(chip->Find("Chip"), on);
}

// --- set-up, bets and credits ---

void GamePlayVideoPoker::Start() {
    // Returning here leaves setUp_ false, which makes Deal ignore presses.
    if (!VideoPokerController::Instance) {
        engine::LogError("The table needs the player state; it stays idle");
        return;
    }
    // A round a closed game left: its result is credited, or its dealt hand reopens here in
    // its own variant.
    FinishSavedRound();
    const std::optional<SavedRound> saved = SavedRound::Load();
    // The mode has to be in place before UpdateUI, VariantBets and LayOutRows below, since they
    // all read it from the player.
    if (saved) Player().mode = saved->mode;
    engine::Element& root = element();
    background = ImageAt(root, "Background");
    bottomSprite = ImageAt(root, "BottomUI/Bar");
    topSprite = ImageAt(root, "TopUI/bg");
    chipBaseSprite = ImageAt(root, "TopUI/Chips");
    bottomChips = root.Find("BottomUI/Chips");
    if (engine::Element* d = root.Find("Deck")) deck = d->GetComponent<Deck>();
    dealButton = root.Find("Deal");
    SetInteractable(hintButton, false);
    Show(trainerText ? &trainerText->element() : nullptr, false);

    UpdateUI(ModeIndex());

    const auto& levels = VariantBets();
    // Copies no more levels than both lists hold. Slots of betAmounts beyond n keep the values
    // they had.
    const size_t n = std::min(levels.size(), betAmounts.size());
    std::copy_n(levels.begin(), n, betAmounts.begin());

    auto& prefs = engine::Prefs();
    if (n > 0) {
        // Written without a save: the choice below saves it.
        const std::int32_t stored = prefs.GetInt(kBetKey, 1000);
        // Pulls a bet remembered from another variant into this one's range. With levels running
        // from 100 to 5000, a stored 10000 becomes 5000 and a stored 50 becomes 100.
        if (stored < betAmounts[0])
            prefs.SetInt(kBetKey, betAmounts[0]);
        else if (stored > betAmounts[n - 1])
            prefs.SetInt(kBetKey, betAmounts[n - 1]);
    }
    // Read again because the clamp above may have replaced the stored value.
    const std::int64_t base = prefs.GetInt(kBetKey, 1000);
    UpdateBottomBar(base);
    UpdateCash();
    ChooseBetAmount(base);
    // Highlights the first chip, which UpdateBottomBar has just given the base amount itself.
    ChipClicked(currentBetAmount, FirstChip(), 0);
    // The title's rows, then the title's own count (or the one QA set for this table), which
    // lays the screen out for it.
    LayOutRows();
    if (const int next = MultiHand::TakeNextTableCount()) MultiHand::SaveCount(Player().mode, next);
    // Comes before the saved hand is reopened: ReopenSavedHand then overrides this count with the
    // one its round was dealt with.
    SetHandCount(MultiHand::SavedCount(Player().mode));

    // A fresh deck is laid out when there is no saved round or when its hand could not be
    // restored, so the table never starts with a half-restored one.
    if (deck && !(saved && ReopenSavedHand(*saved))) deck->GenerateInitialDeck(currentCardBG);
    ResetWinCardImage();
    StartRoutine(ButtonAnim(dealButton));
    FillChestBar(0);

    // The gift is kept until it is taken or staked: a table left, or a game quit or killed,
    // with its panel up offers it again.
    if (Player().IsNewUser() == 0) ShowNewPlayerBonusPopup();
    // From here on Deal accepts presses. Bet, hand count and deck are all settled by this point.
    setUp_ = true;
    SetInteractable(dealButton, true);
}

// Settles what is still owed when the table goes: first the running counts, then a win nobody
// collected, and last the saved round is dropped so that the next start does not pay it again.
void GamePlayVideoPoker::OnDestroy() {
    auto* player = VideoPokerController::Instance;
    if (!player) return;
    // The list is emptied before the loop, so no id in it can be finished a second time.
    for (const auto id : std::exchange(counts_, {})) {
        // Taken before FinishCount, which settles the remainder, so that the log can still name
        // it.
        const std::int64_t rest = player->CountRest(id);
        player->FinishCount(id);
        if (rest != 0)
            engine::LogLine("Leaving the table: the running count settles " + std::to_string(rest));
    }
    // Collecting and staking both lower winPending_, so a win that already went either way is not
    // paid again here.
    if (winPending_) {
        winPending_ = false;
        player->UpdateCoin(winAmount, ChipReason::kWin);
        engine::LogLine("Leaving the table: the uncollected win of " + std::to_string(winAmount) +
                        " is credited");
    }
    // Everything is settled: no round is left to finish.
    if (roundPhase_) {
        ClearRound();
        engine::Prefs().Save();
    }
}

void GamePlayVideoPoker::Update() {
    HoldTables::Shared().Pump();
    // Holds can change only while a dealt hand is waiting for its draw. Testing the deck here also
    // covers HandHolds, which uses it unchecked.
    if (bDeal || !deck || deck->deckState != DeckState::REVEAL_CARDS ||
        roundPhase_ != SavedRound::Phase::Dealt)
        return;
    // A hold is the player's choice: on disk at once, like the hand it belongs to.
    if (HandHolds() != savedHolds_) {
        // SaveRound also refreshes savedHolds_, so one change of holds causes one write and not
        // one per frame.
        SaveRound(SavedRound::Phase::Dealt, true);
        ShowHoldsOnExtraHands();
    }
}

// One flag per card in the order of HandCards. SaveRound stores the card names in that same order,
// so flag i belongs to card i when the hand is restored. The deck must exist.
std::vector<bool> GamePlayVideoPoker::HandHolds() const {
    std::vector<bool> holds;
    for (const Card* c : deck->HandCards())
        holds.push_back(c->isLocked());
    return holds;
}

// Builds a complete record for the given phase and replaces the previous one. Which fields are
// filled depends on the phase: the cards while dealt or drawn, the holds while dealt, and the hand
// id once it is drawn or judged. With now set the write goes out through SaveNow, otherwise
// through the ordinary Save.
void GamePlayVideoPoker::SaveRound(SavedRound::Phase phase, bool now, std::int64_t win,
                                   const std::string& guessCard) {
    SavedRound r;
    r.phase = phase;
    r.mode = Player().mode;
    r.bet = roundBet_;
    r.hands = roundHands_;
    r.win = win;
    r.guessCard = guessCard;
    if (deck && (phase == SavedRound::Phase::Dealt || phase == SavedRound::Phase::Drawn))
        for (const Card* c : deck->HandCards())
            r.cards.push_back(c->cardFace.name);
    // savedHolds_ must match what is written, because Update compares against it to find the next
    // change.
    if (deck && phase == SavedRound::Phase::Dealt) r.holds = savedHolds_ = HandHolds();
    // judgedHand_ has to be set before this call. Both dealState and ShowingWinPanel assign it
    // first.
    if (phase == SavedRound::Phase::Drawn || phase == SavedRound::Phase::Judged)
        r.pokerHaneId = judgedHand_;
    // The record goes into the preferences before either save below, so the save carries it.
    r.Put();
    roundPhase_ = phase;
    if (now)
        engine::Prefs().SaveNow();
    else
        engine::Prefs().Save();
}

// Removes the record without saving. The caller saves, or lets the next write carry the removal
// together with the coins that belong to it.
void GamePlayVideoPoker::ClearRound() {
    SavedRound::Clear();
    roundPhase_.reset();
}

// Puts the table back where dealState leaves it after a deal: cards up, bets locked, and the next
// press draws. No coins are taken here, since the stake was charged when the hand was dealt.
// Returns false after dropping a record the deck cannot restore, and Start then lays out a fresh
// deck.
bool GamePlayVideoPoker::ReopenSavedHand(const SavedRound& round) {
    const auto pictures = [](const std::vector<std::string>& names) {
        std::vector<engine::Picture> out;
        for (const auto& n : names)
            out.push_back({n});
        return out;
    };
    // Tried before any round state changes, so a failure leaves the table ready for a normal deal.
    if (!deck->RestoreHand(pictures(round.cards), round.holds, currentCardBG)) {
        engine::LogError("The hand the game was closed in cannot be laid out again; it is dropped");
        ClearRound();
        engine::Prefs().Save();
        return false;
    }
    std::string hand;
    for (size_t i = 0; i < round.cards.size(); ++i)
        hand += ' ' + round.cards[i] + (round.holds[i] ? " (held)" : "");
    engine::LogLine("The hand the game was closed in reopens, to be drawn:" + hand);
    // The bet comes from the record because the bet on display may differ from the one this hand
    // was staked with.
    roundBet_ = round.bet;
    roundHands_ = round.hands;
    // The round keeps the count it was dealt with.
    SetHandCount(round.hands);
    SetInteractable(handsButton, false);
    // Phase and holds are set directly, without SaveRound, because the stored record already
    // describes this hand.
    roundPhase_ = SavedRound::Phase::Dealt;
    savedHolds_ = round.holds;
    // Makes the next press take the draw branch of dealState and makes RoundInPlay refuse bet
    // changes.
    bDeal = false;
    SetInteractable(bet, false);
    SetInteractable(maxBet, false);
    SetChipsInteractable(false);
    Show(holdText, true);
    if (dealButton) SetText(dealButton->Find("Text"), "Draw");
    SetInteractable(dealButton, true);
    SetInteractable(hintButton, true);
    HoldTables::Shared().Prepare(Player().mode);
    ShowHoldsOnExtraHands();
    return true;
}

void GamePlayVideoPoker::UpdateUI(int index) {
    // A mode without an entry in a list gets an empty picture instead of an out-of-range read.
    const auto at = [index](const std::vector<engine::Picture>& list) {
        return static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)]
                                                        : engine::Picture{};
    };
    if (background) background->sprite = at(backgrounds);
    if (bottomSprite) bottomSprite->sprite = at(bottomSprites);
    if (topSprite) topSprite->sprite = at(topSprites);
    if (chipBaseSprite) chipBaseSprite->sprite = at(chipbaseSprites);
    currentCardBG = at(cardTypebackground);
    if (currentGameLogo)
        if (auto* logo = currentGameLogo->GetComponent<engine::Image>()) {
            logo->sprite = {};
            logo->sprite = at(gameTypeLogo);
        }
}

// Gives chip i the base amount times i + 1, so a base of 1000 yields 1000, 2000, 3000 and so on.
// The product saturates, so a huge base cannot wrap. The actions are rebuilt too, since each one
// carries its amount by value.
void GamePlayVideoPoker::UpdateBottomBar(std::int64_t initialAmount) {
    if (!bottomChips) return;
    const size_t count = std::min(bottomChips->ChildCount(), bottomBarBetAmounts.size());
    for (size_t i = 0; i < count; ++i) {
        engine::Element* chip = bottomChips->Child(i);
        const std::int64_t amount = SaturatingMul(initialAmount, static_cast<std::int64_t>(i + 1));
        bottomBarBetAmounts[i] = amount;
        if (engine::Element* press = chip->Find("Chip"))
            if (auto* button = press->GetComponent<engine::Button>()) {
                const int index = static_cast<int>(i);
                // The round is tested at the moment of the press. This holds even after the draw,
                // when the chips are unlocked again but the hand is not yet judged.
                button->SetAction([this, amount, chip, index] {
                    if (!RoundInPlay()) ChipClicked(amount, chip, index);
                });
            }
        SetText(chip->Find("Text"), Player().CurrencyConvertion(static_cast<double>(amount)));
    }
}

void GamePlayVideoPoker::ResetBottomBarChips() {
    if (!bottomChips) return;
    for (auto& chip : bottomChips->children()) {
        chip->localPosition.y = 0;
        Show(chip->Find("Highlight"), false);
    }
}

// Selects a chip and makes its amount the bet. A null chip still sets the bet, just without a
// highlight.
void GamePlayVideoPoker::ChipClicked(std::int64_t amount, engine::Element* chipObject, int index) {
    bottomChipIndex = index;
    // All chips go back to height 0 first, so the raise below always ends at 50, however often the
    // same chip is pressed.
    ResetBottomBarChips();
    if (chipObject) {
        Show(chipObject->Find("Highlight"), true);
        chipObject->localPosition.y += 50;
    }
    ChooseBetAmount(amount);
}

void GamePlayVideoPoker::ChooseBetAmount(std::int64_t amount) {
    currentBetAmount = amount;
    // Stored before UpdateBet, because the pay rows read their stake back from this preference and
    // would otherwise show the previous bet.
    engine::Prefs().SetInt(kBetKey, ToInt32(amount));
    engine::Prefs().Save();
    UpdateBet();
}

void GamePlayVideoPoker::UpdateBet() {
    SetAmount(bet, Player().CurrencyConvertion(static_cast<double>(currentBetAmount)));
    SetWinAmountInPokerHand();
}

// Opens the bet panel and binds each grid cell to one level of betAmounts. Cells beyond the number
// of levels are left as they are.
void GamePlayVideoPoker::ShowBetAmounts() {
    if (auto* sm = Sound()) sm->PlayClickSound();
    if (!selectBet) return;
    selectBet->SetActive(true);
    if (engine::Element* grid = selectBet->Find("Image/Grid")) {
        const size_t count = std::min(grid->ChildCount(), betAmounts.size());
        for (size_t i = 0; i < count; ++i) {
            engine::Element* cell = grid->Child(i);
            // Captured by value: the action runs long after this loop has ended.
            const std::int64_t amount = betAmounts[i];
            if (auto* button = cell->GetComponent<engine::Button>())
                button->SetAction([this, amount] { SelectBetAmount(amount); });
            SetText(cell->Find("Text"), Player().CurrencyConvertion(static_cast<double>(amount)));
        }
    }
    presentation::StartEnableTouch(*selectBet);
    presentation::OpenPopUp(*selectBet, 1.0f);
}

void GamePlayVideoPoker::SelectBetAmount(std::int64_t amount) {
    if (auto* sm = Sound()) sm->PlayClickSound();
    // The panel can still be up when a round starts under it: the hand is paid on its bet.
    if (RoundInPlay()) {
        engine::LogLine("The bet cannot change during a round");
        return;
    }
    if (selectBet)
        if (auto* p = selectBet->GetComponent<PopUp>()) p->ClosePopUp();
    BetOnNewBase(amount);
}

// Makes the amount the new base: the bar is rebuilt from it, and the first chip, which now carries
// exactly that amount, is highlighted. The order matters, as UpdateBottomBar reads the
// currentBetAmount that the line before it sets.
void GamePlayVideoPoker::BetOnNewBase(std::int64_t amount) {
    ChooseBetAmount(amount);
    UpdateBottomBar(currentBetAmount);
    ChipClicked(currentBetAmount, FirstChip(), bottomChipIndex);
}

// bDeal alone is not enough: dealState raises it at the draw, before the result is known. The deck
// state covers that gap.
bool GamePlayVideoPoker::RoundInPlay() const {
    // Dealt and not yet drawn, or drawn and not yet judged.
    return !bDeal || (deck && deck->deckState == DeckState::DRAW_CARDS);
}

// Finds the highest level the balance covers for all hands, walking from the last level down, so
// the levels must be in ascending order. With levels 100, 500 and 1000, four hands and 2500 coins,
// 1000 would cost 4000 and is passed over, while 500 costs 2000 and is taken. If no level fits,
// maxBetAmount keeps its earlier value, which is why OnClickMaxBet checks the balance again.
void GamePlayVideoPoker::ShowMaxBetAmount() {
    const auto& levels = VariantBets();
    const std::int64_t balance = Player().GetCoins();
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        if (SaturatingMul(*it, handCount) <= balance) {
            maxBetAmount = *it;
            break;
        }
    SetAmount(maxBet, Player().CurrencyConvertion(static_cast<double>(maxBetAmount)));
}

void GamePlayVideoPoker::OnClickMaxBet() {
    if (auto* sm = Sound()) sm->PlayVibration();
    // While the Deal/Draw button is locked a round step is running: no bet and no deal then.
    if (auto* b = dealButton ? dealButton->GetComponent<engine::Button>() : nullptr;
        b && !b->interactable)
        return;
    // No level covered yet (0) is a refusal, not a free round.
    if (maxBetAmount >= 1 && Player().GetCoins() >= SaturatingMul(maxBetAmount, handCount)) {
        // The bet must change before Deal, because the round is staked on whatever
        // currentBetAmount holds when it starts.
        BetOnNewBase(maxBetAmount);
        Deal();
    } else {
        ShowNoCash();
    }
}

void GamePlayVideoPoker::ShowNoCash() {
    if (!noCash) return;
    noCash->SetActive(true);
    presentation::StartEnableTouch(*noCash);
    presentation::OpenPopUp(*noCash, 1.0f);
}

// The highest affordable bet depends on the balance, so both are refreshed together, also on each
// step of a running count.
void GamePlayVideoPoker::UpdateCash() {
    ShowMaxBetAmount();
    SetAmount(chips, N0(Player().GetCoins()));
}

void GamePlayVideoPoker::ShowCoinReceivedPop(std::int64_t coin) {
    if (auto* sm = Sound()) sm->PlayCoinSound();
    if (!coinReceivedPop.Valid()) return;
    engine::Element& pop = engine::Instantiate(coinReceivedPop, canvas, false);
    presentation::OpenPopUp(pop, 1.0f);
    SetText(pop.Find("Image/Amt"), N0(coin));
    engine::Destroy(&pop, 3.0f);
}

// Fills the pay table with stake times multiplier: a bet of 1000 on a row paying 25 shows the
// exact form of 25,000. The amounts are per hand and are not multiplied by the number of hands.
void GamePlayVideoPoker::SetWinAmountInPokerHand() {
    const std::int64_t stake = engine::Prefs().GetInt(kBetKey, 0);
    // Each row shows what its hand pays, never a rounding above it.
    const auto ids = RowIds();
    const Pays pays = CurrentPays();
    const size_t rows = std::min(pokerHandTitle.size(), ids.size());
    for (size_t i = 0; i < rows; ++i) {
        // The remainder keeps the lookup inside the pay table, whatever id a row list contains.
        const std::int32_t multiplier = pays[static_cast<size_t>(ids[i]) % pays.size()];
        SetText(pokerHandTitle[i]->Find("Amt"),
                FormatExactShortAmount(SaturatingMul(stake, multiplier), engine::CurrentCulture()));
    }
}

// Tells which hand each row stands for. A mode with its own pays can list its ids freely; the
// others, and such a mode without a list, use 1 up to kCategoryCount. Code that lights or prices a
// row must go through these ids and not assume row i is hand i + 1.
std::vector<std::int32_t> GamePlayVideoPoker::RowIds() const {
    const auto m = static_cast<size_t>(ModeIndex());
    if (HasOwnPays(static_cast<GameMode>(ModeIndex())) && m < titleRowIds.size() &&
        !titleRowIds[m].empty())
        return titleRowIds[m];
    // Row i is the hand of pokerHaneId i + 1.
    std::vector<std::int32_t> ids;
    for (std::int32_t id = 1; id <= PokerHand::kCategoryCount; ++id)
        ids.push_back(id);
    return ids;
}

// Returns the lit or unlit pictures, one per row. The result is a copy, and for the standard modes
// it may be shorter than the row list, so callers check the index.
std::vector<engine::Picture> GamePlayVideoPoker::RowPictures(bool win) const {
    const auto mode = static_cast<GameMode>(ModeIndex());
    if (HasOwnPays(mode)) {
        // One picture for every row of a title.
        const auto& list = win ? titleRowWin : titleRowNormal;
        const auto m = static_cast<size_t>(mode);
        return std::vector<engine::Picture>(pokerHandTitle.size(),
                                            m < list.size() ? list[m] : engine::Picture{});
    }
    switch (mode) {
        case GameMode::DEUCES_WILD:
            return win ? ducesWinSprite : ducesNormalSprite;
        case GameMode::TEN_OR_BETTER:
            return win ? tenBWinSprite : tenBNormalSprite;
        case GameMode::JOKER_POKER:
            return win ? JokerPWinSprite : jokerPNormalSprite;
        case GameMode::JACKS_OR_BETTER:
        default:
            return win ? jackBWinSprite : jackBNormalSprite;
    }
}

// Spreads the rows the mode needs over the height the scene gave the first ones and hides the
// rest. It measures the rows' own positions, so it expects them as the scene placed them: running
// it again after a squeeze would measure the squeezed rows.
void GamePlayVideoPoker::LayOutRows() {
    const auto ids = RowIds();
    const auto mode = static_cast<GameMode>(ModeIndex());
    const auto m = static_cast<size_t>(mode);
    const size_t shown = std::min(ids.size(), pokerHandTitle.size());
    // The scene lays the first ten rows out; more rows share the same height between them.
    const size_t laid = std::min<size_t>(pokerHandTitle.size(), PokerHand::kCategoryCount);
    // With at least two laid rows, the divisor of the step below cannot be zero.
    if (laid < 2) return;
    const float bottom = pokerHandTitle[0]->localPosition.y;
    const float top = pokerHandTitle[laid - 1]->localPosition.y;
    const float height = pokerHandTitle[0]->size.y;
    for (size_t i = 0; i < pokerHandTitle.size(); ++i) {
        engine::Element* row = pokerHandTitle[i];
        row->SetActive(i < shown);
        if (i >= shown) continue;
        // With ten laid rows from 0 to 270, ten or fewer shown rows keep the step of 270 / 9 = 30.
        // Thirteen shown rows get 270 / 12 = 22.5, so the last one ends at 270 again.
        const float step = (top - bottom) / static_cast<float>(std::max(shown, laid) - 1);
        row->localPosition.y = bottom + step * static_cast<float>(i);
        row->size.y =
            shown > laid ? height * static_cast<float>(laid) / static_cast<float>(shown) : height;
        if (HasOwnPays(mode) && m < titleRowNames.size() && i < titleRowNames[m].size())
            SetText(row->Find("Text"), titleRowNames[m][i]);
    }
}

// Puts every row back to its unlit picture and clears the row counts. The first row's label also
// depends on the mode, because the pair it stands for is named differently with wild cards.
void GamePlayVideoPoker::ResetWinCardImage() {
    const auto mode = static_cast<GameMode>(ModeIndex());
    const bool highPair = mode == GameMode::DEUCES_WILD || mode == GameMode::JOKER_POKER;
    if (!pokerHandTitle.empty() && !HasOwnPays(mode))
        SetText(pokerHandTitle[0]->Find("Text"), highPair ? "Pair-K,A" : "Pair");
    SetRowCounts(false);
    const auto& pictures = RowPictures(false);
    for (size_t i = 0; i < pokerHandTitle.size(); ++i)
        if (auto* img = pokerHandTitle[i]->GetComponent<engine::Image>()) {
            // Cleared first, so a row with no picture in the list does not stay lit.
            img->sprite = {};
            if (i < pictures.size()) img->sprite = pictures[i];
        }
}

// Rows are matched by hand id and not by position: index 3 looks for id 4, wherever the mode
// placed it. Other rows are left alone, so undoing the highlight is up to ResetWinCardImage.
void GamePlayVideoPoker::SetWinCardImage(int index) {
    // index is pokerHaneId - 1: light the row of that hand.
    const auto ids = RowIds();
    const auto& pictures = RowPictures(true);
    for (size_t i = 0; i < ids.size() && i < pokerHandTitle.size() && i < pictures.size(); ++i)
        if (ids[i] == index + 1)
            if (auto* img = pokerHandTitle[i]->GetComponent<engine::Image>())
                img->sprite = pictures[i];
}

// Settles nothing itself. Running counts and an uncollected win are taken care of in OnDestroy
// when the table goes.
void GamePlayVideoPoker::BackButton() {
    if (auto* sm = Sound()) sm->PlayClickSound();
    engine::Scenes().LoadScene(scenes::kMainMenuScene);
}

void GamePlayVideoPoker::OpenStore() {
    if (auto* sm = Sound()) sm->PlayClickSound();
    if (!Store) return;
    Store->SetActive(true);
    presentation::StartEnableTouch(*Store);
    presentation::OpenPopUp(*Store, 0.8f);
}

void GamePlayVideoPoker::OpenSettings() {
    if (auto* sm = Sound()) sm->PlayClickSound();
    if (!settings.Valid()) return;
    engine::Element& panel = engine::Instantiate(settings, canvas, false);
    presentation::StartEnableTouch(panel);
    presentation::OpenPopUp(panel, 1.0f);
}

// --- round flow and payouts ---

void GamePlayVideoPoker::Deal() {
    // Before set-up there is no bet yet: a deal would play a round at 0.
    if (!setUp_) return;
    if (auto* sm = Sound()) sm->PlayClickSound();
    StartRoutine(dealState());
}

// Plays one half of a round per call. The deal half charges the stake, deals and saves; the draw
// half replaces the cards, judges them and saves the result. In both, the Deal button stays locked
// during the wait, so a quick second press cannot start the other half early.
engine::Routine GamePlayVideoPoker::dealState() {
    Show(dealAgainPopup, false);
    if (bDeal) {
        // The bet is per hand: the round needs it once for every hand.
        if (Player().GetCoins() < RoundCost()) {
            // Refused before anything has changed, so the table is still ready for a smaller bet.
            ShowNoCash();
            co_return;
        }
        // Has to come before the new round is recorded: collecting clears the saved record and
        // would otherwise wipe the new one.
        SettleWaitingWin();
        SetInteractable(bet, false);
        SetInteractable(handsButton, false);
        // The bar is locked with the bet button: the round is paid on the bet counted out now.
        SetChipsInteractable(false);
        // From here the round is paid on these two copies. currentBetAmount may change again after
        // the draw without touching this round's payout.
        roundBet_ = currentBetAmount;
        roundHands_ = handCount;
        extra_.clear();
        roundWin_ = 0;
        // The hold advice needs the variant's tables by the time cards can be held: built
        // behind the game from the first deal on.
        HoldTables::Shared().Prepare(Player().mode);
        // Not awaited: the balance counts down while the cards are being dealt.
        StartRoutine(DecrementCoin(RoundCost()));
        bDeal = false;
        // Deals the cards, so it must run before SaveRound, which reads them from the deck.
        if (deck) deck->CheckDeckState();
        ShowHoldsOnExtraHands();
        // On disk before a card shows: a kill from here on reopens this hand.
        SaveRound(SavedRound::Phase::Dealt, true);
        // bDeal is already false, so a press during the wait would draw before the player could
        // hold anything.
        SetInteractable(dealButton, false);
        SetInteractable(maxBet, false);
        co_await engine::WaitSeconds{presentation::CurrentTimings().dealToDraw};
        Show(holdText, true);
        if (dealButton) SetText(dealButton->Find("Text"), "Draw");
        SetInteractable(dealButton, true);
        SetInteractable(hintButton, true);
        if (PlayAids::Hint()) ShowHint();
        if (PlayAids::AutoHold()) HoldBest();
        StartRoutine(ButtonAnim(dealButton));
    } else {
        // Must run before bDeal is raised, because AnalyzeHolds returns nothing once it is true,
        // and before the draw replaces the cards it looks at.
        const auto choice = AnalyzeHolds();
        bDeal = true;
        SetInteractable(hintButton, false);
        ClearHint();
        if (choice && PlayAids::Trainer()) WarnOnHold(*choice);
        // Every hand draws from the deck the deal left: the main hand from the dealer's, each
        // extra hand from a copy of it of its own.
        std::array<engine::Picture, 5> dealt;
        // Bit i stands for card i, so holding the first and third cards gives 1 + 4 = 5.
        unsigned held = 0;
        std::vector<engine::Picture> undealt;
        if (deck) {
            const std::vector<Card*> row = deck->HandCards();
            for (size_t i = 0; i < row.size() && i < 5; ++i) {
                dealt[i] = row[i]->cardFace;
                if (row[i]->isLocked()) held |= 1u << i;
            }
            // Copied before the main hand draws, so the extra hands start from the deck exactly as
            // the deal left it.
            undealt = deck->tempCards;
            // Slot 0 belongs to the main hand. Its cards are handed to the deck and the stack is
            // emptied at once, so they apply to a single draw.
            auto& mainStack = MultiHand::DrawStack(0);
            deck->StackNextCards({mainStack.begin(), mainStack.end()});
            mainStack.clear();
            deck->CheckDeckState();
        }
        if (deck && deck->deckState == DeckState::DRAW_CARDS) {
            // The replacements are dealt: their result is fixed and on disk before they show,
            // the statistics with it.
            const auto [strength, hand] = deck->JudgeHand();
            // Set before SaveRound below, which writes it into the Drawn record.
            judgedHand_ = hand;
            rowCounts_ = {};
            // The round's win starts with the main hand, and the loop below adds the extra ones.
            // At a bet of 100, a main hand paying 1 and extra hands paying 3 and 0 give 100 + 300
            // + 0 = 400.
            roundWin_ = SaturatingMul(strength, roundBet_);
            // Counts paying hands only, so a hand without a win marks no row.
            if (strength >= 1) ++rowCounts_[static_cast<size_t>(hand)];
            if (choice) HoldStats::Record(Player().mode, hand, strength, choice->best());
            if (roundHands_ > 1) {
                DrawExtraHands(dealt, held, undealt);
                // The one hold decision applies to every hand, so each extra hand is recorded with
                // the same verdict. A hand that pays nothing is filed under 0.
                for (const DrawnHand& h : extra_) {
                    const Judgement& j = h.judged;
                    roundWin_ = SaturatingAdd(roundWin_, SaturatingMul(j.multiplier, roundBet_));
                    if (j.multiplier >= 1) ++rowCounts_[static_cast<size_t>(j.category)];
                    if (choice)
                        HoldStats::Record(Player().mode, j.multiplier >= 1 ? j.category : 0,
                                          j.multiplier, choice->best());
                }
                GameRecall::DrawnMany(this, extra_);
                reveal_ = StartRoutine(RevealExtraHands(presentation::CurrentTimings().judgement));
            }
            // Saved after the loop, so the stored win is the total of all hands.
            SaveRound(SavedRound::Phase::Drawn, true, roundWin_);
        }
        if (auto* sm = Sound()) sm->PlayVibration();
        // The bet controls open before the Deal button does. Changes made now affect the next
        // round, as this one is paid on roundBet_.
        SetInteractable(bet, true);
        SetInteractable(handsButton, true);
        SetInteractable(maxBet, true);
        SetChipsInteractable(true);
        SetInteractable(dealButton, false);
        Show(holdText, false);
        co_await engine::WaitSeconds{presentation::CurrentTimings().drawToDeal};
        if (dealButton) SetText(dealButton->Find("Text"), "Deal");
        SetInteractable(dealButton, true);
        StartRoutine(ButtonAnim(dealButton));
    }
}

// Rates the current holds against all others. Returns nothing unless a full hand of five is dealt
// and still waiting for its draw, so callers can call it at any time and just test the result.
std::optional<GamePlayVideoPoker::HoldChoice> GamePlayVideoPoker::AnalyzeHolds() const {
    if (bDeal || !deck || deck->deckState != DeckState::REVEAL_CARDS) return std::nullopt;
    HoldChoice c;
    c.row = deck->HandCards();
    if (c.row.size() != 5) return std::nullopt;
    strategy::Hand hand;
    for (size_t i = 0; i < 5; ++i) {
        hand[i] = AnalysisCard(*c.row[i]);
        // Same mask as in dealState. It also indexes advice.holds, where each combination of held
        // cards has its own entry.
        if (c.row[i]->isLocked()) c.held |= 1 << i;
    }
    c.advice = strategy::AnalyzeHand(HoldTables::Shared().Get(Player().mode), hand);
    return c;
}

// Asks whether the best hold beats the player's, not whether the two are the same, so a different
// hold of equal value also counts as best.
bool GamePlayVideoPoker::HoldChoice::best() const {
    return !strategy::Less(advice.holds[static_cast<size_t>(held)],
                           advice.holds[static_cast<size_t>(advice.best)]);
}

void GamePlayVideoPoker::ShowHint() {
    const auto choice = AnalyzeHolds();
    if (!choice) return;
    // Shows the marker on the cards whose bit is set: a mask of 19 is 16 + 2 + 1 and marks the
    // first, second and fifth cards.
    for (size_t i = 0; i < 5; ++i)
        Show(choice->row[i]->element().Find("Hint"), choice->advice.best >> i & 1);
}

// Taps only the cards whose state differs from the advice, since tapping one that is already right
// would undo it. Update then sees the changed holds and saves them.
void GamePlayVideoPoker::HoldBest() {
    const auto choice = AnalyzeHolds();
    if (!choice) return;
    // Taps as the player's would be: the player can still change them before the draw.
    for (size_t i = 0; i < 5; ++i)
        if (choice->row[i]->isLocked() != static_cast<bool>(choice->advice.best >> i & 1))
            choice->row[i]->LockCard();
}

void GamePlayVideoPoker::ClearHint() {
    if (!deck) return;
    for (Card* card : deck->HandCards())
        Show(card->element().Find("Hint"), false);
}

void GamePlayVideoPoker::WarnOnHold(const HoldChoice& c) {
    if (c.best()) return;
    const auto& best = c.advice.holds[static_cast<size_t>(c.advice.best)];
    const auto& mine = c.advice.holds[static_cast<size_t>(c.held)];
    // The previous note's routine would otherwise reach the end of its wait and hide the new text
    // too early.
    StopRoutine(trainerNote_);
    trainerNote_ = StartRoutine(ShowTrainerNote(
        "Best: hold " + HoldName(c.row, c.advice.best) + " — " + Bets(best.bets()) +
        " bets; yours " + Bets(mine.bets()) + (roundHands_ > 1 ? " per hand" : "")));
}

// Takes the text by value because the coroutine outlives the call that started it.
engine::Routine GamePlayVideoPoker::ShowTrainerNote(std::string text) {
    if (!trainerText) co_return;
    trainerText->text = std::move(text);
    engine::LogLine("Trainer: " + trainerText->text);
    Show(&trainerText->element(), true);
    co_await engine::WaitSeconds{presentation::CurrentTimings().trainerNote};
    // Tested again because the text element may have gone during the wait.
    if (trainerText) Show(&trainerText->element(), false);
}

// Registers a paying hand: a score of 4 on a bet of 500 makes a win of 2000. winAmount and
// winPending_ hold a single win, so an earlier one still waiting is credited before they are
// overwritten.
void GamePlayVideoPoker::ShowingWinPanel(int score, int pokerHand) {
    SettleWaitingWin();
    // Paid on the bet counted out at the deal, whatever the bet shows now.
    winAmount = SaturatingMul(score, roundBet_);
    winPending_ = true;
    judgedHand_ = pokerHand;
    SaveRound(SavedRound::Phase::Judged, false, winAmount);
    StartRoutine(ShowWinPanelWithDelay(pokerHand));
}

// Announces the win after a delay without paying it. The coins move when the win is collected,
// staked, or settled by the next deal or by OnDestroy.
engine::Routine GamePlayVideoPoker::ShowWinPanelWithDelay(int pokerHand) {
    co_await engine::WaitSeconds{presentation::CurrentTimings().winPopUp};
    // Deal unlocks before the pop-up shows: a deal in between has credited this win already.
    if (!winPending_) co_return;
    // Picks sound and pop-up by hand id: below 4 is tier 0, 4 and 5 are tier 1, 6 to 9 and
    // anything above 10 are tier 2, which leaves 10 alone for tier 3.
    size_t tier = 3;
    if (pokerHand < 4)
        tier = 0;
    else if (pokerHand <= 5)
        tier = 1;
    else if (pokerHand <= 9 || pokerHand > 10)  // the titles' fours: four of a kind's tier
        tier = 2;
    if (auto* sm = Sound()) {
        switch (tier) {
            case 0:
                sm->PlayYouWinSound();
                break;
            case 1:
                sm->PlayBigWinSound();
                break;
            case 2:
                sm->PlayMegaWinSound();
                break;
            default:
                sm->PlayJackpotWinSound();
                break;
        }
    }
    // Without a pop-up for this tier the win simply stays pending, and the next deal or OnDestroy
    // credits it.
    if (tier >= winPopUps.size() || !winPopUps[tier].Valid()) co_return;
    engine::Element& pop = engine::Instantiate(winPopUps[tier], canvas, false);
    if (auto* announcement = pop.GetComponent<WinPopUp>()) {
        announcement->ShowHand(pokerHand);
        // Several hands' win is collected: Double or Nothing stakes one hand's.
        announcement->offerDoubleUp = roundHands_ == 1;
    }
    engine::Element* amt = pop.Find("Amt");
    SetText(amt, N0(winAmount));
    Show(amt, false);
    Show(pop.Find("Doubleup"), false);
}

engine::Routine GamePlayVideoPoker::ShowingDealAgain() {
    // A hand that pays nothing ends its round.
    if (roundPhase_ == SavedRound::Phase::Drawn) {
        // Cleared before the wait and not after it, when the record could already belong to a
        // newly dealt round.
        ClearRound();
        engine::Prefs().Save();
    }
    co_await engine::WaitSeconds{presentation::CurrentTimings().noWin};
    if (auto* sm = Sound()) sm->PlayNoWinSound();
    if (!dealAgainPopup) co_return;
    dealAgainPopup->SetActive(true);
    presentation::OpenPopUp(*dealAgainPopup, 1.0f);
}

void GamePlayVideoPoker::ShowDealAgain() {
    StartRoutine(ShowingDealAgain());
}

// Turns the waiting win into a running count. The pop-up's collect and SettleWaitingWin share this
// path, so both obey the same single-payment check.
void GamePlayVideoPoker::OnClickCollectBtn() {
    // One collect per judged win, however often it is asked for.
    if (!winPending_) {
        engine::LogWarning("No win is waiting to be collected");
        return;
    }
    winPending_ = false;
    // Saved with the count's ledger line: the win is either waiting or counting, never both.
    ClearRound();
    StartRoutine(IncrementCoin(winAmount));
}

void GamePlayVideoPoker::SettleWaitingWin() {
    if (!winPending_) return;
    engine::LogLine("A win still waiting is credited first: " + std::to_string(winAmount));
    OnClickCollectBtn();
}

// Pays the gift directly. A waiting win is settled first, because winAmount is reset at the end.
void GamePlayVideoPoker::TakeGift(std::int64_t amount) {
    SettleWaitingWin();
    Player().MarkNotNewUser();  // saved with the count's first write
    CollectAmount(amount, ChipReason::kGift);
    UpdateCash();
    winAmount = 0;
}

// Sends the gift to Double or Nothing as the stake. winPending_ stays false, so the amount cannot
// also be collected as a win. The earlier win must be settled before winAmount is replaced.
void GamePlayVideoPoker::StakeGift(std::int64_t amount) {
    SettleWaitingWin();
    Player().MarkNotNewUser();  // saved with the stake
    winAmount = amount;
    OpenDoubleNothing();
}

void GamePlayVideoPoker::CollectAmount(std::int64_t amt, std::string reason) {
    StartRoutine(IncrementCoin(amt, std::move(reason)));
}

engine::Routine GamePlayVideoPoker::IncrementCoin(std::int64_t winAmt, std::string reason) {
    if (auto* sm = Sound()) sm->PlayCoinSound();
    engine::LogDiagnostic("IncAmt" + std::to_string(winAmt / kCountSteps));
    co_await CountCoins(winAmt, std::move(reason));
}

engine::Routine GamePlayVideoPoker::DecrementCoin(std::int64_t decAmt, std::string reason) {
    if (auto* sm = Sound()) sm->PlayCoinSound();
    // A charge is a count with a negative amount, so both directions share the same steps and the
    // same settling.
    co_await CountCoins(SaturatingMul(decAmt, -1), std::move(reason));
}

// Moves an amount in 50 steps so that the balance visibly counts. For 1030 the step is 20: 49
// steps move 980 and the last one moves the remaining 50. An amount below 50 has a step of 0 and
// arrives whole at the end. Negative amounts work alike, since the division rounds toward zero.
engine::Routine GamePlayVideoPoker::CountCoins(std::int64_t amount, std::string reason) {
    // The whole amount is on the ledger, and saved as the count's rest, before the first step.
    auto& player = Player();
    const auto id = player.BeginCount(amount, reason);
    // Kept here so that OnDestroy can finish the count if the table goes before the last step.
    counts_.push_back(id);
    const std::int64_t step = amount / kCountSteps;
    const auto& pace = presentation::CurrentTimings();
    const double start = engine::Time().time();
    for (int i = 0; i < kCountSteps; ++i) {
        // The last step carries what the equal steps leave over.
        if (i + 1 < kCountSteps) {
            player.UpdateCoin(step, id);
        } else {
            player.FinishCount(id);
            // Removed once finished, so OnDestroy does not settle it again.
            std::erase(counts_, id);
        }
        UpdateCash();
        // A count with a longest time takes, in one frame, every step it is behind by.
        if (pace.countLongest > 0 && i + 1 < kCountSteps &&
            engine::Time().time() - start >= pace.countLongest * (i + 1) / kCountSteps)
            continue;
        // With a longest time of 1 second, step n is due at n / 50 seconds. A count 0.11 seconds
        // in runs through to its fifth step without waiting, applies the sixth and waits here.
        co_await engine::WaitSeconds{pace.countStep};
    }
}

engine::Routine GamePlayVideoPoker::ButtonAnim(engine::Ref<engine::Element> go) {
    co_await Utils::ScaleBetween(go, 1.0f, 1.1f, 0.1f);
    // The button may have been destroyed while the routine was suspended, so the reference is
    // tested again before it is used further.
    if (!go) co_return;
    co_await engine::WaitSeconds{0.1f};
    co_await Utils::ScaleBetween(go, 1.1f, 1.0f, 0.1f);
}

// --- Double or Nothing ---

void GamePlayVideoPoker::ShowDoubleNothingGame() {
    // One stake per judged win: a win already credited (a deal made before its pop-up showed)
    // cannot be staked again.
    if (!winPending_) {
        engine::LogWarning("No win is waiting to be staked");
        return;
    }
    if (roundHands_ > 1) {
        engine::LogWarning("A win of several hands is collected, not staked");
        return;
    }
    winPending_ = false;
    OpenDoubleNothing();
}

// Expects the stake in winAmount, set either by the judged win or by StakeGift.
void GamePlayVideoPoker::OpenDoubleNothing() {
    if (auto* sm = Sound()) sm->PlayClickSound();
    // The stake moves to the panel, which credits it on close (or when the table goes).
    SaveRound(SavedRound::Phase::Stake, false, winAmount);
    if (!DoubleOrNothingPanel.Valid()) return;
    engine::Element& panel = engine::Instantiate(DoubleOrNothingPanel, canvas, false);
    presentation::OpenPopUp(panel, 0.8f);
}

// Written at once, so that the stored stake and card always belong together.
void GamePlayVideoPoker::SaveStake(std::int64_t stake, const std::string& card) {
    SaveRound(SavedRound::Phase::Stake, true, stake, card);
}

// Credits what the panel ends with. A waiting win is settled first, since winAmount is reset
// below.
void GamePlayVideoPoker::CloseDoubleOrNothing(std::int64_t stake) {
    SettleWaitingWin();
    // A round dealt in the meantime has its own record in another phase, and that one must stay.
    if (roundPhase_ == SavedRound::Phase::Stake) ClearRound();
    CollectAmount(stake, ChipReason::kDoubleOrNothing);
    UpdateCash();
    winAmount = 0;
}

// --- chest and new-player gift ---

void GamePlayVideoPoker::FillChestBar(int amt) {
    // The qualified name reaches the free function; unqualified, the name would find this member
    // first.
    quorl::VideoPoker::FillChestBar({topChest, chestFillbar, chestFillText}, amt,
                                    ChestIdle::BeforeAdding);
}

// Offers the reward once the chest is full and does nothing below maxChestAmount.
void GamePlayVideoPoker::OnClickTopChest() {
    auto& player = Player();
    player.GetChestRecievedCount();
    if (player.GetChestCount() < player.maxChestAmount) return;
    // One reward pop-up at a time: a second would pay the same chest again.
    if (chestPopUp_) return;
    if (auto* sm = Sound()) sm->PlayClickSound();
    if (!getReardThroughChest.Valid()) return;
    engine::Element& pop = engine::Instantiate(getReardThroughChest, canvas, false);
    chestPopUp_ = &pop;
    presentation::OpenPopUp(pop, 1.0f);
}

void GamePlayVideoPoker::ShowNewPlayerBonusPopup() {
    if (!newPlayerBonus.Valid()) return;
    engine::Element& panel = engine::Instantiate(newPlayerBonus, canvas, false);
    presentation::StartEnableTouch(panel);
    presentation::OpenPopUp(panel, 1.0f);
}

void GamePlayVideoPoker::HandDrawn(const std::vector<engine::Element*>& cards) {
    GameRecall::Drawn(this, cards);
}

// Routes the judged hand to its outcome: several hands, no win, or a win. It relies on the
// roundHands_ fixed at the deal, so changing the hand count afterwards does not alter how this
// round is paid.
void GamePlayVideoPoker::HandJudged(const std::vector<Card*>& cards, PokerHand& hand,
                                    int chestPoints) {
    if (roundHands_ > 1) {
        // A round of several hands: the table pays the round and fills the chest once for it.
        JudgedManyHands(hand.strength, hand.pokerHaneId);
    } else if (hand.strength < 1) {
        FillChestBar(chestPoints);
        StartRoutine(ShowingDealAgain());
    } else {
        // SetWinCardImage expects the id less one and adds it back when it looks for the row.
        SetWinCardImage(hand.pokerHaneId - 1);
        ShowingWinPanel(hand.strength, hand.pokerHaneId);
        FillChestBar(chestPoints);
    }
    // Runs for all three outcomes, so the recall also gets the hands that pay nothing.
    GameRecall::Judged(this, cards, hand);
}

}  // namespace quorl::VideoPoker
