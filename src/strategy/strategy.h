#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "cards/judge.h"
#include "common/GameMode.h"

// Exact hold analysis: what each of the 32 ways to hold a dealt hand returns, and what a
// variant returns under best play. Everything is counted over every possible draw; nothing is
// sampled. Pure: a function of the variant, its pays and the cards.
namespace strategy {

using quorl::VideoPoker::GameMode;

// Cards are numbered 0..51 as (rank - 2) * 4 + suit, the joker 52.
constexpr int kJoker = 52;
constexpr int kCategories = quorl::VideoPoker::kCategoryIds;  // by pokerHaneId
// What each category pays, times the bet, by pokerHaneId.
using Pays = quorl::VideoPoker::Pays;
using Hand = std::array<int, 5>;
__extension__ typedef __int128 Int128;

int CardId(quorl::VideoPoker::Value rank, quorl::VideoPoker::Suite suit);
// 53 cards in Joker Poker, 52 otherwise.
int DeckSize(GameMode mode);
// The category (pokerHaneId) the hand rules judge five different cards into.
int Category(GameMode mode, const Hand& cards);

// Every count the analysis needs for one variant and its pays: the category of every
// five-card hand, and for every set of up to four cards what the hands holding it make.
// About 7 MB; built in slices so a caller can spread the work (see TableBuilder).
class Tables {
  public:
    GameMode mode() const { return mode_; }
    const Pays& pays() const { return pays_; }
    int deckSize() const { return n_; }
    std::size_t bytes() const;

  private:
    friend class TableBuilder;
    friend struct Access;
    Tables(GameMode mode, const Pays& pays);

    GameMode mode_;
    Pays pays_;
    int n_;
    std::vector<std::uint8_t> category5_;              // by the hand's colex index
    std::array<std::vector<std::uint32_t>, 4> count_;  // [k][index * 11 + category], k <= 3
    std::array<std::vector<std::int64_t>, 5> paid_;    // [k][index]: total pay of the hands
};

// Builds the tables step by step: each step judges at most a few tens of thousands of hands
// (about a millisecond on a phone-class core), so a single-threaded build can run between
// frames.
class TableBuilder {
  public:
    TableBuilder(GameMode mode, const Pays& pays);
    ~TableBuilder();
    // Runs up to `steps` steps; true once the tables are complete.
    bool Advance(int steps = 1);
    bool done() const;
    // The finished tables; null until done.
    std::unique_ptr<Tables> Take();

  private:
    std::unique_ptr<Tables> tables_;
    int e_ = 4, d_ = 3;  // the two highest cards of the next slice of hands
    bool done_ = false;
};

std::unique_ptr<Tables> BuildTables(GameMode mode, const Pays& pays);

// The exact return of one hold: `paid` total pays over `draws` equally likely draws.
struct HoldReturn {
    std::int64_t paid = 0;
    std::int64_t draws = 1;
    double bets() const { return static_cast<double>(paid) / static_cast<double>(draws); }
};

struct HandAnalysis {
    // By hold mask: bit i set = card i held.
    std::array<HoldReturn, 32> holds;
    // The lowest mask among the holds of the highest exact return.
    int best = 0;
};

// The cards must be five different cards of the variant's deck.
HandAnalysis AnalyzeHand(const Tables& tables, const Hand& dealt);

// How many hands of the deck hold all of these cards (at most five, all different), by
// category.
std::array<std::int64_t, kCategories> HandsHolding(const Tables& tables, std::vector<int> cards);

// True when hold a returns exactly less than hold b.
bool Less(const HoldReturn& a, const HoldReturn& b);

struct VariantAnalysis {
    // Return under best play and the chance of each final category, as exact fractions of
    // one common denominator (numerators sum to it exactly).
    std::array<std::int64_t, kCategories> categoryWeight{};
    std::int64_t denominator = 1;
    // Return numerator over the same denominator: 128 bits, as big pays overflow 64.
    Int128 returnNumerator = 0;
    double bestPlayReturn() const;
    double probability(int category) const;
};

VariantAnalysis AnalyzeVariant(const Tables& tables);

}  // namespace strategy
