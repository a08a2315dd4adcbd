#include "scenes/card_content.h"

#include <string>

// Placeholder until the cards land.
namespace scenes {

engine::Template CardTemplate() {
    return engine::Template("Card", [](engine::Element& root) { root.size = {190, 270}; });
}

std::vector<engine::Picture> CardFaces() {
    std::vector<engine::Picture> faces;
    for (const char* suit : {"hearts", "diamonds", "clubs", "spades"})
        for (const char* rank :
             {"2", "3", "4", "5", "6", "7", "8", "9", "10", "jack", "queen", "king", "ace"})
            faces.push_back({std::string("card_") + rank + "_of_" + suit});
    faces.push_back({"card_joker"});
    return faces;
}

engine::Picture CardBack(quorl::VideoPoker::GameMode mode) {
    static const char* kBacks[] = {"back_jacks_or_better", "back_deuces_wild", "back_ten_or_better",
                                   "back_joker_poker"};
    return {kBacks[static_cast<int>(mode) & 3]};
}

}  // namespace scenes
