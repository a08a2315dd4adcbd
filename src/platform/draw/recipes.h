#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/bitmap.h"
#include "platform/draw/fonts.h"

namespace draw {

// The game's pictures and sounds by name. The platforms draw and play them; the game says
// which exist and how they look and sound.
class Recipes {
  public:
    virtual ~Recipes() = default;

    // The picture at w x h pixels, finished (spans computed). The empty name is what an
    // image without a picture shows: a white shape its colour tints.
    virtual Bitmap Picture(const std::string& name, int w, int h, Fonts& fonts) const = 0;
    // The width / height ratio the picture is designed for, 0 if any ratio suits it.
    virtual float Aspect(const std::string& name) const = 0;

    // The clips the game plays, each made ahead of its first use.
    virtual const std::vector<std::string>& ClipNames() const = 0;
    // Stereo 16-bit samples (left, right interleaved) at kSynthRate.
    virtual std::vector<std::int16_t> Clip(const std::string& name) const = 0;
};

}  // namespace draw
