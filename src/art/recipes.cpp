/*
 * Hands the drawing and sound layer one shared, stateless object that forwards its requests to
 * this game's picture painter and sound synthesiser.
 */
#include "art/recipes.h"

#include "art/pictures.h"
#include "art/synth.h"

namespace art {

namespace {

class Game final : public draw::Recipes {
  public:
    Bitmap Picture(const std::string& name, int w, int h, Fonts& fonts) const override {
        // An empty name gets a plain rectangle, so it never reaches the named-picture painter.
        return name.empty() ? PaintPlainRect(w, h) : PaintPicture(name, w, h, fonts);
    }
    float Aspect(const std::string& name) const override { return NaturalAspect(name); }
    const std::vector<std::string>& ClipNames() const override { return SynthClipNames(); }
    std::vector<std::int16_t> Clip(const std::string& name) const override {
        return Synthesise(name);
    }
};

}  // namespace

const draw::Recipes& GameRecipes() {
    static const Game game;
    return game;
}

}  // namespace art
