#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ui.h"

// One outcome row of the slot bonus: the three pictures the reels stop on and what it pays.
// The probability fields are computed by the table.
struct AllGainsManiaPot {
    std::string name;
    std::int32_t id = 0;
    engine::Picture Row1, Row2, Row3;
    bool isWinning = false;
    bool isJackpot = false;
    bool isFloat = false;
    std::int32_t idFloat = 0;
    std::int32_t GainValue = 0;
    float probabilityWeight = 0;
    float probabilityPercent = 0;
    float probabilityRangeFrom = 0;
    float probabilityRangeTo = 0;
};

// The slot bonus's weighted outcome table. Each row owns the interval of its weight on
// 0..total; a draw picks the row whose interval holds it.
class MiniGameSlots : public engine::Component {
  public:
    static constexpr size_t kFallbackRow = 9;

    std::vector<AllGainsManiaPot> ManiaPotAllGains;
    float probabilityTotalWeight = 0;

    void OnEnable() override { ValidateTable(); }
    // After the rows are edited: also numbers them by position.
    void OnValidate();
    // Works out the intervals, the total and the percentages.
    void ValidateTable();

    AllGainsManiaPot PickLootGain();
    // QA only: the next draw of any table yields its row at this position.
    static void DrawNextRow(size_t row);
    // The row a draw of r on 0..total yields: strictly inside its interval, else the tenth.
    AllGainsManiaPot PickAt(float r) const;

  private:
    void Normalise(bool renumber);
};
