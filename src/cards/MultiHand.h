#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "cards/judge.h"
#include "platform/engine/random.h"
#include "platform/engine/ui.h"

// Multi-hand play: one deal, one set of holds, and every hand drawn from its own deck.
namespace quorl::VideoPoker::MultiHand {

// The counts the HANDS control offers, in its order.
constexpr std::array<int, 7> kCounts{1, 3, 5, 10, 25, 50, 100};
constexpr int kMaxHands = 100;

constexpr bool IsCount(int n) {
    for (const int c : kCounts)
        if (c == n) return true;
    return false;
}
// The count after n on the control, back to 1 after the last.
constexpr int NextCount(int n) {
    for (size_t i = 0; i + 1 < kCounts.size(); ++i)
        if (kCounts[i] == n) return kCounts[i + 1];
    return kCounts.front();
}

// Fills the places not held (bit i of held: place i keeps dealt[i]) from a deck of its own: a
// copy of undealt, of which the first cards of a fresh shuffle are drawn in place order.
// stacked (QA) names the cards to draw first; one not in the deck is handed to missing and a
// random card drawn instead. Each hand shuffles apart, through rng, so what one hand draws
// tells nothing of another's.
template <class Face, class Missing>
std::array<Face, 5> DrawHand(const std::array<Face, 5>& dealt, unsigned held,
                             std::vector<Face>& deck, engine::Random& rng,
                             std::deque<Face>* stacked, Missing&& missing) {
    std::array<Face, 5> out = dealt;
    std::size_t next = 0;  // deck[0, next) is drawn
    for (std::size_t place = 0; place < 5; ++place) {
        if (held >> place & 1u) continue;
        if (next >= deck.size()) break;
        std::size_t pick = deck.size();
        if (stacked && !stacked->empty()) {
            const Face wanted = stacked->front();
            stacked->pop_front();
            const auto it = std::find(deck.begin() + static_cast<long>(next), deck.end(), wanted);
            if (it != deck.end())
                pick = static_cast<std::size_t>(it - deck.begin());
            else
                missing(wanted);
        }
        if (pick == deck.size())
            pick = static_cast<std::size_t>(
                rng.Range(static_cast<int>(next), static_cast<int>(deck.size())));
        std::swap(deck[next], deck[pick]);
        out[place] = deck[next++];
    }
    return out;
}

// The QA stacks of next-draw: the cards hand H draws next, hand 0 the main one. Kept until a
// draw takes them.
std::deque<engine::Picture>& DrawStack(int hand);
void ClearDrawStacks();

// The hand count of a title, saved per title ("HandCount_" and the variant's name); 1 when
// none is saved or the saved one is no count of the control.
int SavedCount(GameMode mode);
void SaveCount(GameMode mode, int hands);
// QA: the count the next table opens with, as `mode` sets its variant; taken by that table.
void SetNextTableCount(int hands);
int TakeNextTableCount();  // 0 when none is set

// A face as the rules see it ("card_king_of_spades": the king of spades).
PlayingCard RulesCard(const engine::Picture& face);

}  // namespace quorl::VideoPoker::MultiHand
