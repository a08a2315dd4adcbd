/*
 * Balances the chip books twice with the same sum, first from the live player state and then from
 * the text in the settings, and reports the first side that does not add up. The saved side is
 * rebuilt from three separate settings, so each must parse before the sum is tried. A success
 * carries the in-memory figures.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/text_lines.h"
#include "player/ChipLedger.h"
#include "player/VideoPokerController.h"

namespace vptest {

// Every chip on record: the balance plus the rest of any count in progress equals the opening
// balance plus the ledger's lines, in memory and in the settings as saved with the balance.
inline ::testing::AssertionResult LedgerHolds() {
    using quorl::VideoPoker::ChipLedger;
    using quorl::VideoPoker::FiguresOf;
    using quorl::VideoPoker::VideoPokerController;
    auto* player = VideoPokerController::Instance;
    if (!player) return ::testing::AssertionFailure() << "no player state";
    const auto memory = FiguresOf(player->GetCoins(), player->CountingRest(), player->ledger());
    if (!memory.Holds()) return ::testing::AssertionFailure() << "in memory: " << memory.Text();

    const auto& prefs = engine::Prefs();
    // Takes the whole text or nothing: "250" passes, while "250x" stops short of the end and an
    // empty text is refused, so a missing balance is a failure and not a zero.
    const auto parse = [](std::string_view s, std::int64_t& v) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return !s.empty() && ec == std::errc() && p == s.data() + s.size();
    };
    std::int64_t saved = 0;
    if (!parse(prefs.GetString(VideoPokerController::COINS_STRING), saved))
        return ::testing::AssertionFailure() << "the saved balance is not a whole number";
    // Counts in progress are saved as a list; rests of 300 and 200 add 500 to the saved balance.
    std::int64_t counting = 0;
    const std::string countsText = prefs.GetString(VideoPokerController::COUNTS);
    for (const std::string_view word : engine::TextFields(countsText)) {
        std::int64_t rest = 0;
        if (!parse(word, rest))
            return ::testing::AssertionFailure() << "saved counts \"" << countsText << "\"";
        counting += rest;
    }
    std::string why;
    const auto ledger = ChipLedger::Parse(prefs.GetString(VideoPokerController::LEDGER), &why);
    if (!ledger) return ::testing::AssertionFailure() << "the saved ledger: " << why;
    const auto stored = FiguresOf(saved, counting, *ledger);
    if (!stored.Holds()) return ::testing::AssertionFailure() << "as saved: " << stored.Text();
    return ::testing::AssertionSuccess() << memory.Text();
}

}  // namespace vptest
