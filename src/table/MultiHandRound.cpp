// The table's multi-hand play: the HANDS control, the extra hands drawn from their own decks,
// and the round's one payout over all of them.
#include <algorithm>
#include <string>

#include "cards/CurrentMode.h"
#include "cards/MultiHand.h"
#include "cards/PokerHand.h"
#include "platform/engine/engine.h"
#include "player/VideoPokerController.h"
#include "presentation/SoundManager.h"
#include "table/GamePlayVideoPoker.h"
#include "table/GameRecall.h"
#include "table/HoldAdvice.h"

namespace quorl::VideoPoker {

namespace {

VideoPokerController& Player() {
    return *VideoPokerController::Instance;
}

void SetText(engine::Element* e, const std::string& text) {
    if (!e) return;
    if (auto* t = e->GetComponent<engine::Text>()) t->text = text;
}

// The interval between two extra hands turning over, all of them before the judgement: at the
// normal pace a hundred hands turn within 1.2 s and ten in 0.7 s; faster speeds shorten both.
float RevealStep(int extraHands, float judgement) {
    return std::min(0.06f * judgement,
                    0.92f * judgement / static_cast<float>(std::max(extraHands, 1)));
}

}  // namespace

void GamePlayVideoPoker::SetHandCount(int hands) {
    handCount = MultiHand::IsCount(hands) ? hands : 1;
    if (handsButton)
        if (engine::Element* amount = handsButton->Find("Amount"))
            if (auto* t = amount->GetComponent<engine::Text>()) t->text = std::to_string(handCount);
    // The scene folds the pay table for several hands or lays it out again for one, over
    // which a title's longer table is spaced.
    if (layOutHands) layOutHands(handCount);
    if (handCount == 1) LayOutRows();
    // What a round costs changed: so did the highest bet it covers.
    UpdateCash();
}

void GamePlayVideoPoker::OnClickHands() {
    if (auto* sm = SoundManager::Instance) sm->PlayClickSound();
    if (RoundInPlay()) {
        engine::LogLine("The hand count cannot change during a round");
        return;
    }
    const int next = MultiHand::NextCount(handCount);
    MultiHand::SaveCount(Player().mode, next);
    SetHandCount(next);
}

std::int64_t GamePlayVideoPoker::RoundCost() const {
    return SaturatingMul(currentBetAmount, handCount);
}

engine::Element* GamePlayVideoPoker::HandPlace(int hand, int place) const {
    if (!extraHands) return nullptr;
    return extraHands->Find("Hand" + std::to_string(hand) + "/Card" + std::to_string(place));
}

void GamePlayVideoPoker::ShowHandName(int hand, int pokerHaneId) {
    if (!extraHands) return;
    engine::Element* name = extraHands->Find("Hand" + std::to_string(hand) + "/Name");
    if (!name) return;
    std::string label(PokerHand::CategoryLabel(pokerHaneId));
    if (handMark && !label.empty()) label = handMark(pokerHaneId);
    SetText(name, label);
    // Shown on a win only.
    name->SetActive(!label.empty());
}

void GamePlayVideoPoker::ShowHoldsOnExtraHands() {
    if (roundHands_ < 2 || !deck || !showHandCard) return;
    const std::vector<Card*> row = deck->HandCards();
    if (row.size() != 5) return;
    for (int h = 1; h < roundHands_; ++h) {
        ShowHandName(h, 0);
        for (int i = 0; i < 5; ++i)
            if (engine::Element* place = HandPlace(h, i))
                showHandCard(*place, row[static_cast<size_t>(i)]->cardFace,
                             row[static_cast<size_t>(i)]->isLocked());
    }
}

void GamePlayVideoPoker::DrawExtraHands(const std::array<engine::Picture, 5>& dealt, unsigned held,
                                        const std::vector<engine::Picture>& undealt) {
    extra_.clear();
    const GameMode mode = Player().mode;
    const Pays pays = CurrentPays();
    std::vector<engine::Picture> deck;
    for (int h = 1; h < roundHands_; ++h) {
        deck = undealt;
        auto& stack = MultiHand::DrawStack(h);
        DrawnHand drawn;
        drawn.cards = MultiHand::DrawHand(
            dealt, held, deck, engine::Rng(), &stack, [h](const engine::Picture& p) {
                engine::LogWarning("Hand " + std::to_string(h) + ": stacked card \"" + p.name +
                                   "\" is not in its deck; drawing a random card");
            });
        stack.clear();
        FiveCards cards;
        for (size_t i = 0; i < 5; ++i)
            cards[i] = MultiHand::RulesCard(drawn.cards[i]);
        drawn.judged = judge(mode, pays, cards);
        extra_.push_back(std::move(drawn));
    }
}

engine::Routine GamePlayVideoPoker::RevealExtraHands(float judgement) {
    const float step = RevealStep(static_cast<int>(extra_.size()), judgement);
    for (size_t h = 0; h < extra_.size(); ++h) {
        if (showHandCard)
            for (int i = 0; i < 5; ++i)
                if (engine::Element* place = HandPlace(static_cast<int>(h) + 1, i))
                    showHandCard(*place, extra_[h].cards[static_cast<size_t>(i)], true);
        co_await engine::WaitSeconds{step};
    }
}

void GamePlayVideoPoker::SetRowCounts(bool shown) {
    const auto ids = RowIds();
    for (size_t i = 0; i < pokerHandTitle.size(); ++i) {
        const auto id = i < ids.size() ? static_cast<size_t>(ids[i]) : rowCounts_.size();
        const int n = shown && id < rowCounts_.size() ? rowCounts_[id] : 0;
        std::string count;
        if (n > 0) count.append(1, 'x').append(std::to_string(n));
        SetText(pokerHandTitle[i]->Find("Count"), count);
    }
}

void GamePlayVideoPoker::JudgedManyHands(std::int32_t strength, std::int32_t pokerHaneId) {
    // The draw fixed every hand; all that is left is to show them and pay the round.
    StopRoutine(reveal_);
    if (showHandCard)
        for (size_t h = 0; h < extra_.size(); ++h)
            for (int i = 0; i < 5; ++i)
                if (engine::Element* place = HandPlace(static_cast<int>(h) + 1, i))
                    showHandCard(*place, extra_[h].cards[static_cast<size_t>(i)], true);
    const Pays pays = CurrentPays();
    const auto pay = [&pays](int id) { return pays[static_cast<size_t>(id) % pays.size()]; };
    int best = strength >= 1 ? pokerHaneId : 0;
    for (size_t h = 0; h < extra_.size(); ++h) {
        const Judgement& j = extra_[h].judged;
        const int id = j.multiplier >= 1 ? j.category : 0;
        ShowHandName(static_cast<int>(h) + 1, id);
        // The best hand is the one paying most; among equal pays the higher category.
        if (id > 0 && (best == 0 || pay(id) > pay(best) || (pay(id) == pay(best) && id > best)))
            best = id;
    }
    for (size_t id = 1; id < rowCounts_.size(); ++id)
        if (rowCounts_[id] > 0) SetWinCardImage(static_cast<int>(id) - 1);
    SetRowCounts(true);
    FillChestBar(best >= 5 ? 50 : best >= 1 ? 30 : 10);
    judgedHand_ = best;
    engine::LogLine("Round of " + std::to_string(roundHands_) +
                    " hands: " + std::to_string(roundWin_) + " won in all, the best hand " +
                    (best > 0 ? std::string(PokerHand::CategoryLabel(best)) : "none"));
    if (roundWin_ < 1) {
        StartRoutine(ShowingDealAgain());
        return;
    }
    SettleWaitingWin();
    winAmount = roundWin_;
    winPending_ = true;
    SaveRound(SavedRound::Phase::Judged, false, winAmount);
    StartRoutine(ShowWinPanelWithDelay(best));
}

}  // namespace quorl::VideoPoker
