#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/GameMode.h"

namespace quorl::VideoPoker {

// The round in play, kept in the settings (key KEY) from the moment its bet is counted out
// until its result is credited, and saved in the same write as the balance and the ledger: a
// game killed mid-round finishes the round at the next start.
struct SavedRound {
    enum class Phase {
        Dealt,   // the bet is out, five cards are up and may be held; the draw is to come
        Drawn,   // the draw is made: its result is fixed, the judgement still to show
        Judged,  // a win waits to be collected or staked
        Stake,   // a Double or Nothing stake, with the outcome of any guess already made
    };
    static constexpr const char* KEY = "RoundInPlay";

    Phase phase = Phase::Dealt;
    GameMode mode = GameMode::JACKS_OR_BETTER;
    std::int64_t bet = 0;            // per hand
    std::int32_t hands = 1;          // the hands the round plays, each at bet
    std::vector<std::string> cards;  // faces in row order (dealt) or as judged (drawn)
    std::vector<bool> holds;         // per card of a dealt hand
    // No undealt deck: a reopened hand draws from the rest of the deck shuffled anew, so
    // nothing stored tells the draw before the holds are chosen.
    std::int64_t win = 0;          // the round's win (drawn, judged) or the stake as it stands
    std::int32_t pokerHaneId = 0;  // drawn, judged
    std::string guessCard;         // stake: the card drawn for the last guess

    std::string Text() const;
    static std::optional<SavedRound> Parse(std::string_view text, std::string* why = nullptr);

    // The round in the settings; nullopt when none is (a damaged one is logged and dropped).
    static std::optional<SavedRound> Load();
    // Writes it to the settings without saving: the balance change or save that follows
    // takes it to disk in the same write.
    void Put() const;
    static void Clear();
};

// At start: finishes the round a closed game left. A drawn or judged win and an open stake are
// credited as they stand. A dealt hand waits for the table: its variant is returned.
std::optional<GameMode> FinishSavedRound();

}  // namespace quorl::VideoPoker
