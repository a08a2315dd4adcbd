#pragma once

// The game's scenes by name. Every registration, load and check of the active scene uses
// these, so a renamed scene cannot leave a caller loading a name that no longer exists.
namespace scenes {

// The start-up scene: until the splash screen exists it only holds the process-wide objects.
inline constexpr const char* kStartScene = "Splash";
// The main menu: the hub the table and the spin wheel return to.
inline constexpr const char* kMainMenuScene = "VideoPokerMainMenu";
// The poker table, opened in the variant set on the player state.
inline constexpr const char* kTableScene = "GamePlayVideoPoker";
// The spin wheel, opened from the main menu.
inline constexpr const char* kSpinWheelScene = "SpinWheel";
// The QA card table: the dealer and the cards without the rest of the table.
inline constexpr const char* kCardsTestScene = "CardsTest";

}  // namespace scenes
