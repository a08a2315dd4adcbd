/*
 * Keeps drawn bonuses as decimal text in the settings until they can be credited to the player.
 * Hold adds to an entry, Held reads it and drops a damaged one, and Pay removes it and passes the
 * amount to the player state.
 */
#include "menu/BonusPayout.h"

#include <charconv>
#include <variant>

#include "platform/engine/engine.h"
#include "player/VideoPokerController.h"

namespace quorl::VideoPoker::BonusHold {

namespace {
bool ParseAmount(const std::string& text, std::int64_t& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be a number, so "12x" fails, as does a negative one.
    return ec == std::errc() && p == end && out >= 0;
}
}  // namespace

std::int64_t Held(const std::string& key) {
    const auto v = engine::Prefs().Get(key);
    if (!v) return 0;
    const std::string* text = std::get_if<std::string>(&*v);
    std::int64_t amount = 0;
    if (text && ParseAmount(*text, amount)) return amount;
    engine::LogWarning("Held bonus \"" + key + "\" is not an amount; it is dropped");
    engine::Prefs().DeleteKey(key);
    return 0;
}

void Hold(const std::string& key, std::int64_t amount) {
    engine::LogLine(std::string(kHoldingLog) + std::to_string(amount) + " in \"" + key + "\"");
    // Adds to an unpaid bonus: 500 held and 200 drawn make 700.
    engine::Prefs().SetString(key, std::to_string(SaturatingAdd(Held(key), amount)));
    engine::Prefs().SaveNow();
}

std::int64_t Pay(const std::string& key, const char* reason) {
    auto* player = VideoPokerController::Instance;
    // Without a player the hold stays for a later call.
    if (!player || !engine::Prefs().HasKey(key)) return 0;
    const std::int64_t amount = Held(key);
    engine::Prefs().DeleteKey(key);
    if (amount == 0) {
        // No UpdateCoin follows a zero amount, so the removal needs its own save.
        engine::Prefs().Save();
        return 0;
    }
    // UpdateCoin saves the settings: the hold goes in the write that adds the chips.
    player->UpdateCoin(amount, reason);
    return amount;
}

void PayAll() {
    Pay(kSpinWheel, ChipReason::kSpinWheel);
    Pay(kSlotBonus, ChipReason::kSlotBonus);
}

}  // namespace quorl::VideoPoker::BonusHold
