#pragma once

#include <cstdint>

namespace presentation {

// The pace of the table, a player's setting: Normal, Fast (the old fast-play switch) or Turbo.
enum class PlaySpeed : std::int32_t { Normal = 0, Fast = 1, Turbo = 2 };
inline constexpr int kPlaySpeedCount = 3;

// Every wait of a round that the speed changes, in seconds, in one place: the table, the
// dealer and the cards read them here.
struct SpeedTimings {
    const char* label;   // as the settings panel shows it
    float dealToDraw;    // Deal press to the Draw button
    float drawToDeal;    // Draw press to the Deal button
    float judgement;     // Draw press to the judgement of the hand
    float winPopUp;      // judgement to the win pop-up
    float noWin;         // judgement to the no-win prompt
    float trainerNote;   // how long the trainer's note stays
    float wildHold;      // a wild card's face showing to its automatic hold
    float countStep;     // the wait after each of a count's fifty steps
    float countLongest;  // 0: no limit; else a count ends within this, several steps a frame
};

inline constexpr SpeedTimings kSpeedTimings[kPlaySpeedCount] = {
    {"Normal", 2.0f, 2.0f, 1.3f, 1.0f, 0.5f, 3.0f, 0.5f, 0.01f, 0.0f},
    {"Fast", 1.0f, 1.0f, 0.65f, 0.5f, 0.25f, 1.5f, 0.5f, 0.005f, 0.0f},
    {"Turbo", 0.4f, 0.5f, 0.5f, 0.25f, 0.25f, 1.5f, 0.15f, 0.005f, 0.5f},
};

// The stored speed ("PlaySpeed"; a stored "FastPlay" 1 of earlier builds reads as Fast).
PlaySpeed CurrentPlaySpeed();
// Stores the speed and saves at once.
void SetPlaySpeed(PlaySpeed speed);
// The next speed in the settings panel's cycle: Normal, Fast, Turbo, Normal.
PlaySpeed NextPlaySpeed(PlaySpeed speed);
const SpeedTimings& Timings(PlaySpeed speed);
// The timings of the stored speed.
const SpeedTimings& CurrentTimings();

}  // namespace presentation
