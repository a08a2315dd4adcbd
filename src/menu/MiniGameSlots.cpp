/*
 * Draws a slot outcome by weight: Normalise lays the rows end to end on 0 to the total, and PickAt
 * finds the row around a random point. The intervals must be worked out again after a weight
 * changes, since picking just reads them.
 */
#include "menu/MiniGameSlots.h"

#include <optional>
#include <utility>

#include "platform/engine/engine.h"

namespace {
// One value shared by every table, so whichever draws first uses it up.
std::optional<size_t>& NextRow() {
    static std::optional<size_t> row;
    return row;
}
}  // namespace

void MiniGameSlots::DrawNextRow(size_t row) {
    NextRow() = row;
}

void MiniGameSlots::OnValidate() {
    Normalise(true);
}

void MiniGameSlots::ValidateTable() {
    Normalise(false);
}

void MiniGameSlots::Normalise(bool renumber) {
    if (ManiaPotAllGains.empty()) return;
    float sum = 0;
    for (size_t i = 0; i < ManiaPotAllGains.size(); ++i) {
        AllGainsManiaPot& row = ManiaPotAllGains[i];
        if (renumber) row.id = static_cast<std::int32_t>(i);
        if (row.probabilityWeight < 0) {
            engine::LogWarning(
                "You can't have negative weight on an item. Reseting item's weight to 0.");
            row.probabilityWeight = 0;
            continue;
        }
        // Weights 2, 0 and 3 give 0 to 2, 2 to 2 and 2 to 5, hence 40, 0 and 60 percent. The empty
        // interval cannot be hit.
        row.probabilityRangeFrom = sum;
        sum += row.probabilityWeight;
        row.probabilityRangeTo = sum;
    }
    probabilityTotalWeight = sum;
    // An all-zero table has no share to give.
    for (AllGainsManiaPot& row : ManiaPotAllGains)
        row.probabilityPercent =
            sum > 0 ? row.probabilityWeight / probabilityTotalWeight * 100 : 0.0f;
}

AllGainsManiaPot MiniGameSlots::PickLootGain() {
    // The forced row is cleared even when it lies past the end; the normal draw then follows.
    if (auto& forced = NextRow())
        if (const size_t row = *std::exchange(forced, std::nullopt); row < ManiaPotAllGains.size())
            return ManiaPotAllGains[row];
    return PickAt(engine::Rng().Range(0.0f, probabilityTotalWeight));
}

AllGainsManiaPot MiniGameSlots::PickAt(float r) const {
    for (const AllGainsManiaPot& row : ManiaPotAllGains)
        if (row.probabilityRangeFrom < r && r < row.probabilityRangeTo) return row;
    engine::LogError(
        "Item couldn't be picked... Be sure that all of your active loot drop tables have "
        "assigned at least one item!");
    // A table too short for the tenth row yields a row that pays nothing.
    if (ManiaPotAllGains.size() <= kFallbackRow) return {};
    return ManiaPotAllGains[kFallbackRow];
}
