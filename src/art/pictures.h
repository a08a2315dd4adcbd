#pragma once

#include <string>
#include <vector>

#include "platform/draw/bitmap.h"
#include "platform/draw/fonts.h"

namespace art {

using draw::Bitmap;
using draw::Fonts;

// Paints the picture called `name` at w x h pixels. Every name gets a picture: names the game
// does not know get a fallback styled by their prefix (button_, panel_, icon_, card_, ...).
// The result is finished (spans computed). byName (optional) tells whether a recipe knew the
// name rather than the fallback.
Bitmap PaintPicture(const std::string& name, int w, int h, Fonts& fonts, bool* byName = nullptr);

// A white rounded rectangle: what an image without a picture shows, tinted by its colour.
Bitmap PaintPlainRect(int w, int h);

// A picture the game's scenes use, with the size it is designed at.
struct DesignedPicture {
    std::string name;
    int width, height;
};
const std::vector<DesignedPicture>& PictureCatalogue();

// The width / height ratio a picture is designed for, 0 if any ratio suits it.
float NaturalAspect(const std::string& name);

}  // namespace art
