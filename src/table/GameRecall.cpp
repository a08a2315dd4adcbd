/*
 * Turns the table's hook calls into a bounded list of finished hands and mirrors that list into
 * one JSON text entry of the settings store. A hand is built in stages: Drawn captures the row and
 * its holds, DrawnMany may copy that capture for extra hands, and Judged completes them, appends
 * them and saves. Guessed then adds guesses to the newest hand while its stake is open. The order
 * matters, because DrawnMany and Judged do nothing without a captured row and Judged uses it up.
 * Reading goes the other way and is strict: a single malformed hand rejects the whole list.
 */
#include "table/GameRecall.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "cards/Card.h"
#include "cards/PokerHand.h"
#include "platform/engine/engine.h"
#include "player/VideoPokerController.h"
#include "table/DoubleNothing.h"
#include "table/GamePlayVideoPoker.h"

namespace quorl::VideoPoker {

namespace {

using nlohmann::json;

// Short keys: a hundred hands go into every save of the settings.
json CardsJson(const std::array<engine::Picture, 5>& cards) {
    // Only the picture names are stored, so a card read back has its name set and nothing else.
    json out = json::array();
    for (const auto& c : cards)
        out.push_back(c.name);
    return out;
}

// Needs exactly five non-empty names. On failure, out may already hold the first few, so callers
// must discard it.
bool ReadCards(const json& j, std::array<engine::Picture, 5>& out) {
    if (!j.is_array() || j.size() != out.size()) return false;
    for (size_t i = 0; i < out.size(); ++i) {
        if (!j[i].is_string() || j[i].get<std::string>().empty()) return false;
        out[i].name = j[i].get<std::string>();
    }
    return true;
}

// Rejects a missing key, a fraction and a negative number, and leaves out untouched when it does.
bool ReadAmount(const json& j, const char* key, std::int64_t& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer() || it->get<std::int64_t>() < 0) return false;
    out = it->get<std::int64_t>();
    return true;
}

bool ReadString(const json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// All or nothing: every field must be present and in range. A new required key would therefore
// make entries saved without it unreadable.
std::optional<GameRecall::Hand> ReadHand(const json& j) {
    if (!j.is_object()) return std::nullopt;
    GameRecall::Hand h;
    std::string text;
    if (!ReadString(j, "t", text)) return std::nullopt;
    auto time = engine::DateTime::ParseIso(text);
    if (!time) return std::nullopt;
    h.time = *time;
    std::int64_t mode = 0, id = 0;
    // The range is checked before the cast, so a number outside the known modes never becomes a
    // GameMode.
    if (!ReadAmount(j, "m", mode) || mode >= kGameModeCount) return std::nullopt;
    h.mode = static_cast<GameMode>(mode);
    if (!ReadAmount(j, "b", h.bet) || !ReadAmount(j, "w", h.win)) return std::nullopt;
    if (!ReadAmount(j, "id", id) || id >= kCategoryIds) return std::nullopt;
    h.pokerHaneId = static_cast<std::int32_t>(id);
    if (!ReadString(j, "l", h.label)) return std::nullopt;
    if (!j.contains("d") || !ReadCards(j["d"], h.dealt)) return std::nullopt;
    if (!j.contains("f") || !ReadCards(j["f"], h.final)) return std::nullopt;
    // Holds are one character per place, left to right: "10100" means the first and third cards
    // were held. Any other length or character fails the hand.
    if (!ReadString(j, "h", text) || text.size() != h.held.size() ||
        text.find_first_not_of("01") != std::string::npos)
        return std::nullopt;
    for (size_t i = 0; i < h.held.size(); ++i)
        h.held[i] = text[i] == '1';
    auto rounds = j.find("r");
    if (rounds == j.end() || !rounds->is_array()) return std::nullopt;
    for (const json& r : *rounds) {
        GameRecall::Round round;
        if (!r.is_object() || !ReadString(r, "c", round.card.name) || round.card.name.empty() ||
            !ReadString(r, "g", round.guess) || !ReadAmount(r, "s", round.stake))
            return std::nullopt;
        auto won = r.find("w");
        if (won == r.end() || !won->is_boolean()) return std::nullopt;
        round.won = won->get<bool>();
        h.rounds.push_back(std::move(round));
    }
    return h;
}

// The row in its places, left to right, whatever order the dealer keeps its cards in.
std::vector<const Card*> InPlaces(std::vector<const Card*> cards) {
    std::stable_sort(cards.begin(), cards.end(), [](const Card* a, const Card* b) {
        return a->rowPosition.x < b->rowPosition.x;
    });
    return cards;
}

// The colour flags are tested before the suits, and the first one set wins. With none set the
// result is empty, which ReadHand still accepts as a guess.
const char* GuessOf(const DoubleNothing& g) {
    if (g.bRed) return "red";
    if (g.bBlack) return "black";
    if (g.bHeart) return "hearts";
    if (g.bDiamond) return "diamonds";
    if (g.bClub) return "clubs";
    if (g.bSpade) return "spades";
    return "";
}

}  // namespace

// The keys must match those ReadHand looks up; changing one here alone would make the next load
// reject the entire history.
std::string GameRecall::Serialize(const std::deque<Hand>& hands) {
    json out = json::array();
    for (const Hand& h : hands) {
        std::string held;
        for (bool b : h.held)
            held += b ? '1' : '0';
        json rounds = json::array();
        for (const Round& r : h.rounds)
            rounds.push_back({{"c", r.card.name}, {"g", r.guess}, {"w", r.won}, {"s", r.stake}});
        out.push_back({{"t", h.time.ToIso()},
                       {"m", static_cast<int>(h.mode)},
                       {"b", h.bet},
                       {"d", CardsJson(h.dealt)},
                       {"h", held},
                       {"f", CardsJson(h.final)},
                       {"id", h.pokerHaneId},
                       {"l", h.label},
                       {"w", h.win},
                       {"r", std::move(rounds)}});
    }
    return out.dump();
}

std::optional<std::deque<GameRecall::Hand>> GameRecall::Deserialize(const std::string& text) {
    // With exceptions switched off, bad text gives a discarded value instead of throwing.
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) return std::nullopt;
    std::deque<Hand> hands;
    for (const json& h : j) {
        auto hand = ReadHand(h);
        if (!hand) return std::nullopt;
        hands.push_back(std::move(*hand));
    }
    // An overlong list loses its oldest hands, which are at the front.
    while (hands.size() > kMaxHands)
        hands.pop_front();
    return hands;
}

std::deque<GameRecall::Hand> GameRecall::Stored() {
    // No entry at all is the normal first run and gives an empty list without a warning; an entry
    // of another type or with bad text is logged.
    auto value = engine::Prefs().Get(kKey);
    if (!value) return {};
    const auto* text = std::get_if<std::string>(&*value);
    auto hands = text ? Deserialize(*text) : std::nullopt;
    if (!hands) {
        engine::LogWarning(std::string("The game recall \"") + kKey +
                           "\" is damaged; its hands are dropped and recording starts afresh");
        return {};
    }
    return std::move(*hands);
}

void GameRecall::Awake() {
    // Save writes hands_ whole, so the stored hands must be loaded before the first hook adds to
    // them, or they would be overwritten.
    hands_ = Stored();
}

void GameRecall::Save() {
    auto& prefs = engine::Prefs();
    prefs.SetString(kKey, Serialize(hands_));
    prefs.Save();
}

// Finds the recall on the table's own element. Null means nothing is recording, and each hook then
// returns quietly.
GameRecall* GameRecall::Of(GamePlayVideoPoker* table) {
    return table ? table->element().GetComponent<GameRecall>() : nullptr;
}

void GameRecall::Drawn(GamePlayVideoPoker* table, const std::vector<engine::Element*>& cards) {
    GameRecall* self = Of(table);
    if (!self) return;
    std::vector<const Card*> row;
    for (engine::Element* e : cards)
        if (const Card* c = e->GetComponent<Card>()) row.push_back(c);
    row = InPlaces(std::move(row));
    if (row.size() != 5) {
        engine::LogWarning("Game recall: a row of " + std::to_string(row.size()) +
                           " cards is not recorded");
        // Dropping the capture also keeps an earlier row from being paired with the coming
        // judgement.
        self->drawn_.reset();
        return;
    }
    Hand h;
    for (size_t i = 0; i < row.size(); ++i) {
        // The faces and holds must be read before the draw replaces the cards.
        h.dealt[i] = row[i]->cardFace;
        h.held[i] = row[i]->isLocked();
    }
    self->drawn_ = std::move(h);
}

void GameRecall::Judged(GamePlayVideoPoker* table, const std::vector<Card*>& cards,
                        PokerHand& hand) {
    GameRecall* self = Of(table);
    if (!self || !self->drawn_) return;
    Hand h = std::move(*self->drawn_);
    // Moving out of an optional leaves it engaged, so the reset is what stops a second judgement
    // from recording the same row again.
    self->drawn_.reset();
    const std::vector<const Card*> row = InPlaces({cards.begin(), cards.end()});
    if (row.size() != h.final.size()) return;
    for (size_t i = 0; i < row.size(); ++i)
        h.final[i] = row[i]->cardFace;
    h.time = engine::Time().Now().TruncatedToSecond();
    if (auto* player = VideoPokerController::Instance) h.mode = player->mode;
    h.bet = table->roundBetAmount();
    h.pokerHaneId = hand.strength >= 1 ? hand.pokerHaneId : 0;
    // Still judged: naming the category again changes nothing.
    if (h.pokerHaneId > 0) h.label = hand.printResult();
    // The win is the multiplier times the bet, capped rather than overflowing: strength 3 on a bet
    // of 50 records 150.
    h.win = h.pokerHaneId > 0 ? SaturatingMul(hand.strength, h.bet) : 0;
    // A copy, because h is moved into the list next while the extra hands still need its time,
    // mode and bet.
    const Hand main = h;
    self->hands_.push_back(std::move(h));
    // The exchange empties drawnMany_, so the extra hands are recorded once and cannot leak into
    // the next round.
    for (Hand& more : std::exchange(self->drawnMany_, {})) {
        more.time = main.time;
        more.mode = main.mode;
        more.bet = main.bet;
        // DrawnMany kept the hand's multiplier in win.
        more.win = SaturatingMul(more.win, more.bet);
        self->hands_.push_back(std::move(more));
    }
    while (self->hands_.size() > kMaxHands)
        self->hands_.pop_front();
    // Only a round of one hand can be staked.
    self->stakeOpen_ = self->hands_.back().win > 0 && table->roundHands() == 1;
    self->Save();
}

void GameRecall::DrawnMany(GamePlayVideoPoker* table,
                           const std::vector<GamePlayVideoPoker::DrawnHand>& hands) {
    GameRecall* self = Of(table);
    if (!self || !self->drawn_) return;
    self->drawnMany_.clear();
    for (const auto& drawn : hands) {
        // Each extra hand starts from the same dealt cards and holds as the main one; Judged fills
        // in its time, mode and bet later.
        Hand h = *self->drawn_;
        h.final = drawn.cards;
        h.pokerHaneId = drawn.judged.multiplier >= 1 ? drawn.judged.category : 0;
        if (h.pokerHaneId > 0) h.label = std::string(PokerHand::CategoryLabel(h.pokerHaneId));
        h.win = h.pokerHaneId > 0 ? drawn.judged.multiplier : 0;  // times the bet once judged
        self->drawnMany_.push_back(std::move(h));
    }
}

void GameRecall::Guessed(GamePlayVideoPoker* table, const DoubleNothing& game, bool won,
                         std::int64_t stakeBefore) {
    GameRecall* self = Of(table);
    if (!self || !self->stakeOpen_ || self->hands_.empty()) return;
    Hand& h = self->hands_.back();
    // Only the newest win's own run: a stake from elsewhere (the gift) is not this hand's.
    const std::int64_t riding = h.rounds.empty() ? h.win : h.rounds.back().stake;
    if (stakeBefore != riding) return;
    h.rounds.push_back({game.selectedSprite, GuessOf(game), won, game.currentWinAmt});
    // A wrong guess ends the run; a right one leaves it open for another guess.
    if (!won) self->stakeOpen_ = false;
    self->Save();
}

}  // namespace quorl::VideoPoker
