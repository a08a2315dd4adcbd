#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cards/Card.h"
#include "cards/judge.h"
#include "common/GameMode.h"
#include "platform/engine/component.h"

namespace quorl::VideoPoker {

// Judges a final five-card hand in the current variant, by the hand rules of cards/judge.h.
// One judgement sets at most one category flag and fills highCard; printResult turns the
// flag into strength and pokerHaneId. The evaluators never clear flags: reset before each
// judgement.
class PokerHand : public engine::Component {
  public:
    // The categories a hand can be judged into, by pokerHaneId: 1 pair to 10 royal flush.
    static constexpr std::int32_t kCategoryCount = 10;
    // What a hand of category pokerHaneId pays in the shared table, times the bet; 0 for no
    // category. The pay table and the content check read it, so shown and paid multipliers
    // cannot part. A classic title pays by its own table (CurrentPays).
    static std::int32_t StrengthOf(std::int32_t pokerHaneId);

    bool RYL_FLUSH = false;
    bool FIVE_A_KIND = false;
    bool STRAIGHT_FLUSH = false;
    bool FOUR_A_KIND = false;
    bool FULL_HOUSE = false;
    bool FLUSH = false;
    bool STRIAGHT = false;
    bool THREE_A_KIND = false;
    bool TWO_PAIR = false;
    bool PAIR = false;
    // The classic titles' fours of a kind paid by rank and kicker.
    bool FOUR_ACES = false;
    bool FOUR_2_TO_4 = false;
    bool FOUR_J_TO_K = false;
    bool FOUR_ACES_WITH_2_TO_4 = false;
    bool FOUR_2_TO_4_WITH_A_TO_4 = false;
    std::vector<Card*> highCard;
    std::int32_t strength = 0;
    std::int32_t pokerHaneId = 0;

    // The per-hand diagnostic lines go to the engine log. Judging hands in bulk (the hand
    // judge, the exhaustive tests) turns them off: building them would cost more than the
    // judgement itself.
    bool writeDiagnostics = true;

    void setPokerHand(std::vector<Card*>& cardArray);
    std::string printResult();
    // The label printResult gives the category with this id; empty for no paying hand.
    static std::string_view CategoryLabel(std::int32_t pokerHaneId);
    void ResetPokerHand();

    void CheckWithoutWildCard(std::vector<Card*>& cards);
    void CheckResultForDucesWild(std::vector<Card*>& cards);
    void CheckResultForJokerPoker(std::vector<Card*>& cards);

  private:
    // The texts that tell the two wild variants apart in the log.
    struct WildTexts {
        const char* perCount[4];
        const char* noWin;
    };
    void CheckWithWildCards(std::vector<Card*>& cards, Value wildRank, const WildTexts& texts);
    // Sets the flag, highCard and the log lines of a judgement of these cards.
    void Take(const Judgement& judgement, std::vector<Card*>& cards, const WildTexts* texts);
    bool IsFiveCards(const std::vector<Card*>& cards);
    void Diag(std::string_view line) const;
};

}  // namespace quorl::VideoPoker
