/*
 * Keeps draw stacks per hand and the count for the next table in function-local statics, so both
 * last beyond one table, and stores hand counts in the engine's preferences under a key per mode.
 */
#include "cards/MultiHand.h"

#include <map>
#include <utility>

#include "cards/Card.h"
#include "platform/engine/engine.h"

namespace quorl::VideoPoker::MultiHand {

namespace {

std::map<int, std::deque<engine::Picture>>& Stacks() {
    static std::map<int, std::deque<engine::Picture>> stacks;
    return stacks;
}

int& NextTable() {
    static int count = 0;
    return count;
}

std::string CountKey(GameMode mode) {
    return "HandCount_" + std::string(GameModeName(mode));
}

}  // namespace

// Indexing creates an empty deque for a hand not seen before; the reference stays valid until
// ClearDrawStacks.
std::deque<engine::Picture>& DrawStack(int hand) {
    return Stacks()[hand];
}

void ClearDrawStacks() {
    Stacks().clear();
}

int SavedCount(GameMode mode) {
    const int n = engine::Prefs().GetInt(CountKey(mode), 1);
    if (IsCount(n)) return n;
    engine::LogWarning("The saved hand count " + std::to_string(n) + " of " +
                       std::string(GameModeName(mode)) + " is no count of the table; 1 is used");
    return 1;
}

void SaveCount(GameMode mode, int hands) {
    auto& prefs = engine::Prefs();
    prefs.SetInt(CountKey(mode), hands);
    prefs.Save();
}

void SetNextTableCount(int hands) {
    NextTable() = hands;
}

int TakeNextTableCount() {
    // Reading also resets the count to 0, so one setting serves one table.
    return std::exchange(NextTable(), 0);
}

PlayingCard RulesCard(const engine::Picture& face) {
    return {Card::StringToFaceValue(face.name), Card::StringToSuite(face.name)};
}

}  // namespace quorl::VideoPoker::MultiHand
