#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/element.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/ui.h"

namespace quorl::VideoPoker {
class GamePlayVideoPoker;
}

// Double or Nothing: the stake rides on one card guess, a suit for four times or a colour for
// twice. Right guesses may go on; closing counts the stake into the balance on the table.
class DoubleNothing : public engine::Component {
  public:
    engine::Element* card = nullptr;
    std::vector<engine::Element*> allCards;
    std::vector<engine::Picture> heartCards, DiamondCards, spadeCards, clubCards;
    std::vector<engine::Picture> allCardSprites;
    engine::Picture selectedSprite;
    engine::Picture jackOrBetterBg, tenOrBetterBg, ducesWildBg, jokerPokerBG;
    // The classic titles' backs, by GameMode value (the first four read the fields above).
    std::vector<engine::Picture> titleBacks;
    bool bClub = false, bSpade = false, bHeart = false, bDiamond = false, bRed = false,
         bBlack = false;
    std::int64_t currentWinAmt = 0;
    engine::Text* currentWin = nullptr;
    engine::Text* twoXWin = nullptr;
    engine::Text* fourXWin = nullptr;
    int winMutiplier = 1;
    engine::Vector3 cardStartPos;
    engine::ParticleEffect* winParticle = nullptr;
    engine::Element* cardEndPos = nullptr;
    engine::Text* resultText = nullptr;  // WIN or LOSE once a guess is judged
    // The row of the last guesses, newest first: each slot shows its drawn card, and its child
    // "Mark" the picture of a right (rightMark) or a wrong (wrongMark) guess. Hidden until
    // filled; the oldest falls off the end.
    std::vector<engine::Element*> lastGuesses;
    engine::Picture rightMark, wrongMark;

    // What the guess buttons may do now.
    enum class Phase { Waiting, Turning, Resetting, Lost, Closing };
    Phase phase() const { return phase_; }

    void Awake() override;
    // Leaving the table with the panel open credits the stake as it stands.
    void OnDestroy() override;

    void OnClickSpade();
    void OnClickClub();
    void OnClickHeart();
    void OnClickDiamond();
    void OnClickRed();
    void OnClickBlack();
    void OnclickClose();

    void UpdateWinAmount();
    engine::Routine RotateCard(engine::Ref<engine::Element> go);
    engine::Routine RotateCradWithImage(engine::Ref<engine::Element> go);
    void CheckForWin();
    void WinGame();
    void LooseGame();
    void ResetWin();

  private:
    void ShowResult(const char* word);
    void RememberGuess(const engine::Picture& drawn, bool right);
    void Guess(bool& flag, int multiplier, const std::vector<engine::Picture>& own);
    static bool Holds(const std::vector<engine::Picture>& list, const engine::Picture& p);
    // The pending guess against the drawn card: 1 right, 0 wrong, -1 no guess.
    int Outcome() const;
    bool GuessIsRight() const { return Outcome() == 1; }

    engine::Ref<quorl::VideoPoker::GamePlayVideoPoker> table_;
    Phase phase_ = Phase::Waiting;
    struct PastGuess {
        engine::Picture card;
        bool right;
    };
    std::vector<PastGuess> past_;  // newest first, as many as the row has slots
};
