#pragma once

#include <map>
#include <string>

#include "platform/draw/synth.h"

// The bonus games' sounds: the wheel's tick and the slot machine's whirr, clunk, win and miss.
namespace art {

const std::map<std::string, float>& BonusClipLengths();
// Mixes the bonus clip called name; false when name is not one of them.
bool MakeBonusClip(draw::Mix& m, const std::string& name);

}  // namespace art
