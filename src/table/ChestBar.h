#pragma once

#include "platform/engine/element.h"
#include "platform/engine/ui.h"

namespace quorl::VideoPoker {

// The chest bar as a screen shows it: the chest (animated by "ChestAnim" and "ChestIdle"),
// the bar filled from 0 to 1 and its text. The table and the main menu draw the same chest.
struct ChestBarView {
    engine::Element* chest = nullptr;
    engine::Image* fill = nullptr;
    engine::Text* text = nullptr;
};

// When the filling chest is told to idle: the table before it adds a hand's points, the menu
// once the bar and text are drawn.
enum class ChestIdle { BeforeAdding, AfterDrawing };

// Adds amt points unless the chest is already full, then draws the bar, the percentage and
// "OPEN" once the chest is full.
void FillChestBar(const ChestBarView& view, int amt, ChestIdle idle);

}  // namespace quorl::VideoPoker
