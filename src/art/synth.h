#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The game's sounds, synthesised from their names: no recorded audio ships with the game.
namespace art {

// The clips the game's sound manager plays, by their field names (winTextSound0..2 for the
// list of win-text alternatives).
const std::vector<std::string>& SynthClipNames();

// The length in seconds of the clip the synthesiser makes for name; 0.15 for names it does
// not know, which get a short neutral blip.
float SynthClipLength(const std::string& name);

// Stereo 16-bit samples (left, right interleaved) at draw::kSynthRate, exactly SynthClipLength
// long.
std::vector<std::int16_t> Synthesise(const std::string& name);

}  // namespace art
