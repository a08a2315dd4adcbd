#pragma once

#include <array>

#include "common/GameMode.h"

namespace scenes {

// Picture names of the titles, in GameMode order: "menu_tile_" + key, "logo_" + key, ...
inline constexpr std::array<const char*, quorl::VideoPoker::kGameModeCount> kVariantPictures = {
    "jacks_or_better",     "deuces_wild",        "ten_or_better", "joker_poker",
    "bonus_poker",         "bonus_poker_deluxe", "double_bonus",  "double_double_bonus",
    "triple_double_bonus", "aces_and_faces"};

}  // namespace scenes
