#pragma once

#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/GameMode.h"
#include "presentation/PlayAids.h"
#include "strategy/strategy.h"

namespace quorl::VideoPoker {

class Card;

// What each category pays in the variant, times the bet: the evaluator's strength.
strategy::Pays GamePays(GameMode mode);

// The analysis tables of the variants played (about 7 MB each), built behind the game when a
// table opens: on a worker thread where there are threads, else a few slices each frame, well
// inside a frame's time. Only the variant asked for last keeps its tables, and they are
// dropped before another's are built: a session through every title would otherwise keep them
// all (a page's memory, once grown, stays). Another table builds its own again.
class HoldTables {
  public:
    static HoldTables& Shared();

    // Starts building the tables of mode unless they are there or on their way.
    void Prepare(GameMode mode);
    // Builds a few more slices when building on the main thread; once per frame.
    void Pump();
    // The tables of mode, finishing their build first when it is still under way (only
    // when they are asked for within moments of the table opening).
    const strategy::Tables& Get(GameMode mode);
    bool Ready(GameMode mode) const;

    // Whether mode's tables are kept (built or being built).
    bool Kept(GameMode mode) const;

    static constexpr int kKept = 1;  // variants whose tables stay
    // Threads or slices; the benchmarks and tests pick.
    bool threads;
    int slicesPerFrame = 12;

  private:
    HoldTables();
    struct Variant {
        std::unique_ptr<strategy::Tables> tables;
        std::unique_ptr<strategy::TableBuilder> builder;     // slices
        std::future<std::unique_ptr<strategy::Tables>> job;  // thread
        std::uint64_t prepared = 0;                          // when last asked for
    };
    Variant& Of(GameMode mode);
    // Drops the tables of the variants asked for longest ago beyond the `keep` last ones.
    void DropOld(int keep);
    std::uint64_t asks_ = 0;
    std::array<Variant, kGameModeCount> variants_;
    std::optional<GameMode> slicing_;  // the one variant built in slices
};

// The analysis' number of a card on the table.
int AnalysisCard(const Card& card);
// Cards as the trainer names them: "K♠ K♥", in row order; "nothing" for an empty hold.
std::string HoldName(const std::vector<Card*>& row, int mask);
// A return in bets with two decimals: "1.54".
std::string Bets(double bets);

}  // namespace quorl::VideoPoker
