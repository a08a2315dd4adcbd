#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/GameMode.h"
#include "platform/engine/component.h"
#include "platform/engine/ui.h"
#include "strategy/strategy.h"

namespace quorl::VideoPoker {

// What best play gives in a variant with the game's pays: the return in bets and the chance
// of each final category (by pokerHaneId), as the hold analysis counts them.
struct BestPlay {
    double bestReturn;
    std::array<double, strategy::kCategories> probability;
};
const BestPlay& BestPlayOf(GameMode mode);

// The player's record in one variant.
struct VariantStats {
    std::int64_t hands = 0;
    std::int64_t bestHolds = 0;  // draws whose hold returned as much as the best one
    std::int64_t paid = 0;       // the multipliers of every hand, summed: the return in bets
    std::array<std::int64_t, strategy::kCategories> made{};
};

// The statistics, kept in the settings store under "HoldStats", one line per variant, and
// written with the round's draw, so they are saved in the same write as the balance.
struct HoldStats {
    static constexpr const char* kKey = "HoldStats";
    // A damaged entry is logged and the statistics start again.
    static std::array<VariantStats, kGameModeCount> Load();
    // One drawn hand: its final category, its multiplier and whether its hold was the best.
    // Not saved here: the draw's own save takes it.
    static void Record(GameMode mode, int category, int strength, bool bestHold);
};

// The statistics panel: one variant at a time, paged, with a bar per category of what the
// player made against what best play makes.
class HoldStatsPanel : public engine::Component {
  public:
    struct Row {
        engine::Element* made = nullptr;      // the player's bar
        engine::Element* expected = nullptr;  // best play's bar
        engine::Text* text = nullptr;
    };
    engine::Text* titleText = nullptr;
    engine::Text* handsText = nullptr;
    engine::Text* returnText = nullptr;
    engine::Text* bestHoldsText = nullptr;
    std::array<Row, strategy::kCategories> rows;  // by pokerHaneId
    float barLeft = 0;                            // where the bars start, in the rows' coordinates
    float barWidth = 300;
    std::array<std::string, kGameModeCount> variantNames;

    void Start() override;
    void Next();
    void Previous();
    void Close();
    void Show(int variant);
    int variant() const { return variant_; }

  private:
    int variant_ = 0;
    bool closing_ = false;
};

}  // namespace quorl::VideoPoker
