#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/CardTable.h"
#include "cards/Deck.h"
#include "cards/judge.h"
#include "common/scene_names.h"
#include "platform/engine/component.h"
#include "platform/engine/element.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"
#include "player/BalanceScreen.h"
#include "player/VideoPokerController.h"
#include "strategy/strategy.h"
#include "table/RoundState.h"

namespace quorl::VideoPoker {

// The poker table screen: dresses itself for the variant, takes the bet, drives the Deal/Draw
// button around the dealer, counts chips out and in, announces wins, and hosts Double or
// Nothing, the chest and the new-player gift.
class GamePlayVideoPoker : public CardTable, public BalanceScreen {
  public:
    // Per variant, indexed by GameMode.
    std::vector<engine::Picture> backgrounds, bottomSprites, topSprites, chipbaseSprites,
        cardTypebackground, gameTypeLogo;

    engine::Element* canvas = nullptr;
    engine::Element* currentGameLogo = nullptr;
    engine::Element* selectBet = nullptr;
    engine::Element* noCash = nullptr;
    engine::Template settings;
    engine::Element* dealAgainPopup = nullptr;
    engine::Template newPlayerBonus;
    engine::Template coinReceivedPop;
    engine::Element* chips = nullptr;
    engine::Element* bet = nullptr;
    engine::Element* maxBet = nullptr;
    engine::Element* Store = nullptr;
    engine::Element* holdText = nullptr;
    std::vector<engine::Element*> pokerHandTitle;
    std::vector<engine::Picture> jackBNormalSprite, jackBWinSprite, tenBNormalSprite, tenBWinSprite,
        ducesNormalSprite, ducesWinSprite, jokerPNormalSprite, JokerPWinSprite;
    // The classic titles' pay tables, by GameMode value (the first four read the fields
    // above): the category id of each row from the lowest paying up, the rows' names, and
    // the rows' normal and lit pictures.
    std::vector<std::vector<std::int32_t>> titleRowIds;
    std::vector<std::vector<std::string>> titleRowNames;
    std::vector<engine::Picture> titleRowNormal, titleRowWin;
    engine::Image* chestFillbar = nullptr;
    engine::Text* chestFillText = nullptr;
    engine::Template getReardThroughChest;
    engine::Element* topChest = nullptr;
    engine::Template DoubleOrNothingPanel;
    std::vector<engine::Template> winPopUps;  // you win, big win, mega win, jackpot
    // The hint button, which lights the best hold's cards while cards may be held, and the
    // trainer's note on a hold that gives up value.
    engine::Element* hintButton = nullptr;
    engine::Text* trainerText = nullptr;
    // Multi-hand play: the HANDS control (its count in "Amount"), the element the extra hands
    // lie under, and the scene's ways to arrange the screen for a count (the extra hands
    // "Hand1" ... under extraHands, each with "Card0" ... "Card4" and "Name") and to show a
    // face, or a back, in one of their places.
    engine::Element* handsButton = nullptr;
    engine::Element* extraHands = nullptr;
    std::function<void(int hands)> layOutHands;
    std::function<void(engine::Element& place, const engine::Picture& face, bool faceUp)>
        showHandCard;
    // What a hand's "Name" says on a win where its category's name has no room (a compact
    // grid's short mark); unset, the name itself.
    std::function<std::string(std::int32_t pokerHaneId)> handMark;

    // Found below the table's own element at set-up.
    engine::Image* background = nullptr;
    engine::Image* bottomSprite = nullptr;
    engine::Image* topSprite = nullptr;
    engine::Image* chipBaseSprite = nullptr;
    engine::Element* bottomChips = nullptr;
    Deck* deck = nullptr;
    engine::Element* dealButton = nullptr;

    engine::Picture currentCardBG;
    // True while the next Deal/Draw press deals a new hand; the cards read it.
    bool bDeal = true;
    std::array<std::int32_t, 9> betAmounts{1000,  2000,   5000,   10000,  25000,
                                           50000, 100000, 500000, 1000000};
    std::array<std::int64_t, 5> bottomBarBetAmounts{10, 20, 30, 40, 50};
    std::int64_t currentBetAmount = 0;
    std::int64_t maxBetAmount = 0;
    int bottomChipIndex = 0;
    std::int64_t winAmount = 0;
    // The hands the next round plays; the bet is per hand.
    int handCount = 1;

    // What the dealer and the cards report and ask (see CardTable).
    bool DealsNext() const override { return bDeal; }
    void HandDrawn(const std::vector<engine::Element*>& cards) override;
    void HandJudged(const std::vector<Card*>& cards, PokerHand& hand, int chestPoints) override;
    void HandCleared() override { ResetWinCardImage(); }
    // The screen whose balance a reward paid at the table redraws (see BalanceScreen).
    std::string_view BalanceScene() const override { return scenes::kTableScene; }

    void Start() override;
    // Keeps the saved hand's holds up to date while cards may be held.
    void Update() override;
    // Leaving the table settles what is still in flight: running counts finish at once and a
    // judged win that was neither collected nor staked is credited.
    void OnDestroy() override;

    // Set-up, bets and credits.
    void UpdateUI(int index);
    void UpdateBottomBar(std::int64_t initialAmount);
    void ResetBottomBarChips();
    void ChipClicked(std::int64_t amount, engine::Element* chipObject, int index);
    void ChooseBetAmount(std::int64_t amount);
    void UpdateBet();
    void ShowBetAmounts();
    void SelectBetAmount(std::int64_t amount);
    void ShowMaxBetAmount();
    void OnClickMaxBet();
    void ShowNoCash();
    void UpdateCash() override;
    void ShowCoinReceivedPop(std::int64_t coin) override;
    void SetWinAmountInPokerHand();
    void ResetWinCardImage();
    void SetWinCardImage(int index);
    void BackButton();
    void OpenStore();
    void OpenSettings();

    // Round flow and payouts.
    void Deal();
    // Lights the cards of the best hold of the hand to be drawn (each card's "Hint"), or puts
    // the lights out.
    void ShowHint();
    void ClearHint();
    // Auto hold: holds the best hold's cards for the player after a deal.
    void HoldBest();
    void ShowingWinPanel(int score, int pokerHand);
    engine::Routine ShowingDealAgain();
    void ShowDealAgain();
    void OnClickCollectBtn();
    // reason: what the ledger line of the count says (a win, the gift, a Double or Nothing
    // result).
    void CollectAmount(std::int64_t amt, std::string reason = ChipReason::kWin);
    engine::Routine IncrementCoin(std::int64_t winAmt, std::string reason = ChipReason::kWin);
    engine::Routine DecrementCoin(std::int64_t decAmt, std::string reason = ChipReason::kBet);
    engine::Routine ButtonAnim(engine::Ref<engine::Element> go);

    // Double or Nothing: Double Up stakes the win waiting, and only one that is.
    void ShowDoubleNothingGame();
    // A guess is made: the stake it leaves (0 when wrong) and its card are on disk before
    // the card turns.
    void SaveStake(std::int64_t stake, const std::string& card);
    // Closing the panel counts the stake in.
    void CloseDoubleOrNothing(std::int64_t stake);

    // The one win slot: a path that would replace or zero a win still waiting (a second
    // judgement, the gift taken or staked, Double or Nothing closed) credits it first.
    void SettleWaitingWin();
    void TakeGift(std::int64_t amount);
    void StakeGift(std::int64_t amount);

    // Multi-hand play. The HANDS control steps through the counts; a round in play keeps its
    // own.
    void OnClickHands();
    void SetHandCount(int hands);
    // What the next deal counts out: the bet times the hands.
    std::int64_t RoundCost() const;
    int roundHands() const { return roundHands_; }
    // A drawn extra hand: its five cards in place order and their judgement.
    struct DrawnHand {
        std::array<engine::Picture, 5> cards;
        Judgement judged;
    };
    const std::vector<DrawnHand>& extraHandsDrawn() const { return extra_; }
    // The round's win over all its hands, once drawn.
    std::int64_t roundWin() const { return roundWin_; }
    // How many hands of the round made each category, by pokerHaneId.
    const std::array<int, kCategoryIds>& rowCounts() const { return rowCounts_; }
    // The dealer's judgement of the main hand in a round of several hands: the table pays the
    // round, lights the rows made and fills the chest once, by the best hand.
    void JudgedManyHands(std::int32_t strength, std::int32_t pokerHaneId);

    // Chest and new-player gift.
    void FillChestBar(int amt) override;
    void OnClickTopChest();
    void ShowNewPlayerBonusPopup();

    // The bet counted out at the last deal; the round's win is paid on it.
    std::int64_t roundBetAmount() const { return roundBet_; }
    // A judged win waits in winAmount, neither collected nor staked.
    bool winPending() const { return winPending_; }
    // From the deal to the judgement: the bet of the hand in play cannot change.
    bool RoundInPlay() const;
    // Count-ups and count-downs still running.
    size_t runningCounts() const { return counts_.size(); }

  private:
    // The hand about to be drawn and the returns of its holds; nothing outside the hold phase.
    struct HoldChoice {
        std::vector<Card*> row;
        strategy::HandAnalysis advice;
        int held = 0;  // the player's hold mask
        bool best() const;
    };
    std::optional<HoldChoice> AnalyzeHolds() const;
    // The trainer: a hold returning less than the best gets a note for a moment.
    void WarnOnHold(const HoldChoice& choice);
    engine::Routine ShowTrainerNote(std::string text);
    // Opens the panel on the stake in winAmount.
    void OpenDoubleNothing();
    engine::Routine dealState();
    engine::Routine ShowWinPanelWithDelay(int pokerHand);
    engine::Routine CountCoins(std::int64_t amount, std::string reason);
    // The round as it stands, into the settings: saved at once (now) or with the next save.
    void SaveRound(SavedRound::Phase phase, bool now, std::int64_t win = 0,
                   const std::string& guessCard = {});
    void ClearRound();
    // Lays out the hand a closed game left, ready to be drawn. False when it cannot be.
    bool ReopenSavedHand(const SavedRound& round);
    std::vector<bool> HandHolds() const;
    // Bets amount and relabels the chips bar with it as base, the first chip marked.
    void BetOnNewBase(std::int64_t amount);
    const std::vector<std::int32_t>& VariantBets() const;
    std::vector<engine::Picture> RowPictures(bool win) const;
    // The category id of each pay-table row of the variant, the lowest paying first.
    std::vector<std::int32_t> RowIds() const;
    // Shows the variant's rows (a classic title may have more than ten), each named and
    // spaced within the rows the scene laid out.
    void LayOutRows();
    int ModeIndex() const;
    engine::Element* FirstChip() const;
    void SetChipsInteractable(bool on);
    static void SetInteractable(engine::Element* e, bool on);
    static void SetAmount(engine::Element* e, const std::string& text);

    // Multi-hand play.
    void DrawExtraHands(const std::array<engine::Picture, 5>& dealt, unsigned held,
                        const std::vector<engine::Picture>& undealt);
    // The extra hands turn one after another within `judgement` seconds, the wait from the
    // draw to its judgement.
    engine::Routine RevealExtraHands(float judgement);
    // The extra hands while cards may be held: backs, with the held cards face up.
    void ShowHoldsOnExtraHands();
    engine::Element* HandPlace(int hand, int place) const;
    void ShowHandName(int hand, int pokerHaneId);
    void SetRowCounts(bool shown);

    std::int64_t roundBet_ = 0;
    int roundHands_ = 1;
    std::vector<DrawnHand> extra_;
    std::array<int, kCategoryIds> rowCounts_{};
    std::int64_t roundWin_ = 0;
    engine::RoutineId reveal_;
    std::optional<SavedRound::Phase> roundPhase_;  // what the settings hold for the round
    std::vector<bool> savedHolds_;
    std::int32_t judgedHand_ = 0;
    bool winPending_ = false;
    // Start has run: the bet is chosen and the Deal button unlocked.
    bool setUp_ = false;
    engine::Ref<engine::Element> chestPopUp_;
    std::vector<VideoPokerController::CountId> counts_;
    engine::RoutineId trainerNote_;
};

}  // namespace quorl::VideoPoker
