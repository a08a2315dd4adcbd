#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ui.h"
#include "table/GameRecall.h"

namespace quorl::VideoPoker {

// The history panel: one recalled hand at a time, newest first, paged back and forward. Its
// elements and texts are set up by the scene; the hands are read from the store when it opens.
class GameRecallPanel : public engine::Component {
  public:
    struct RoundRow {
        engine::Image* card = nullptr;
        engine::Text* text = nullptr;
    };
    std::array<engine::Image*, 5> dealtCards{};
    std::array<engine::Image*, 5> finalCards{};
    std::array<engine::Element*, 5> heldMarks{};
    engine::Element* handView = nullptr;   // everything of one hand; hidden with no hands
    engine::Element* emptyText = nullptr;  // shown instead
    engine::Text* pageText = nullptr;
    engine::Text* timeText = nullptr;
    engine::Text* gameText = nullptr;
    engine::Text* categoryText = nullptr;
    engine::Text* winText = nullptr;
    engine::Element* roundsTitle = nullptr;
    std::vector<RoundRow> roundRows;  // the last guesses of the run, oldest on top
    engine::Button* backButton = nullptr;
    engine::Button* forwardButton = nullptr;

    // Texts: "{name}" marks are filled in.
    std::array<std::string, kGameModeCount> variantNames;  // by GameMode
    std::string pageFormat;                                // {n} {count}
    std::string gameFormat;                                // {variant} {bet}
    std::string winFormat;                                 // {win}
    std::string noWinText;
    std::string roundFormat;  // {n} {guess} {result} {stake}
    std::string wonText, lostText;
    std::map<std::string, std::string> guessNames;

    void Start() override;
    void Back();     // an older hand
    void Forward();  // a newer one
    void Close();

    // The hand shown, 0 the oldest; meaningless with no hands.
    size_t shown() const { return index_; }
    size_t count() const { return hands_.size(); }

  private:
    void Show();

    std::deque<GameRecall::Hand> hands_;
    size_t index_ = 0;
    bool closing_ = false;
};

}  // namespace quorl::VideoPoker
