/*
 * Writes a round in play as lines of a key and its values, reads it back and settles it when the
 * game was closed in the middle. Text and Parse are two sides of one format, so a key added to one
 * needs the other. Put and Clear change the settings store without saving it, which is left to the
 * caller. FinishSavedRound loads the round and either hands a dealt one back to be played on or
 * credits its win.
 */
#include "table/RoundState.h"

#include <span>

#include "platform/engine/engine.h"
#include "platform/engine/text_lines.h"
#include "player/VideoPokerController.h"

namespace quorl::VideoPoker {

namespace {

// Indexed by the value of Phase when writing, and the index is cast back to a Phase when reading,
// so the order must follow the enum.
constexpr const char* kPhaseNames[] = {"dealt", "drawn", "judged", "stake"};

// An empty list writes the key alone, which Parse accepts for cards and holds.
void AppendList(std::string& out, const char* key, const std::vector<std::string>& words) {
    out += key;
    for (const auto& w : words)
        out += ' ' + w;
    out += '\n';
}

}  // namespace

std::string SavedRound::Text() const {
    std::string out = "phase " + std::string(kPhaseNames[static_cast<int>(phase)]) + '\n';
    out += "mode " + std::string(GameModeName(mode)) + '\n';
    out += "bet " + std::to_string(bet) + '\n';
    // One hand writes no count, as before there were several.
    if (hands != 1) out += "hands " + std::to_string(hands) + '\n';
    AppendList(out, "cards", cards);
    std::vector<std::string> held;
    for (bool h : holds)
        held.emplace_back(h ? "1" : "0");
    AppendList(out, "holds", held);
    out += "win " + std::to_string(win) + '\n';
    out += "hand " + std::to_string(pokerHaneId) + '\n';
    if (!guessCard.empty()) out += "guess " + guessCard + '\n';
    return out;
}

// Returns nothing at the first line it cannot use, with the reason in `why` if the caller gave
// one. Phase and mode must be present; other keys may be absent and leave their field at its
// default.
std::optional<SavedRound> SavedRound::Parse(std::string_view text, std::string* why) {
    const auto fail = [why](std::string what) -> std::optional<SavedRound> {
        if (why) *why = std::move(what);
        return std::nullopt;
    };
    SavedRound r;
    bool havePhase = false, haveMode = false;
    // Each line is a key and its value (a list for the cards, the holds and the deck).
    for (engine::TextLines in(text); in.Next();) {
        const std::string_view key = in[0];
        const auto value = std::span(in.fields()).subspan(1);
        // The keys with a single value need exactly one. With none or several, or with a word
        // where a number belongs, the line matches no branch and ends as a bad line.
        const bool one = value.size() == 1;
        if (key == "phase" && one) {
            for (int i = 0; i < 4; ++i)
                if (value[0] == kPhaseNames[i]) {
                    r.phase = static_cast<Phase>(i);
                    havePhase = true;
                }
            if (!havePhase) return fail(in.Error("unknown phase " + std::string(value[0])));
        } else if (key == "mode" && one) {
            const auto m = ParseGameMode(value[0]);
            if (!m) return fail(in.Error("unknown variant " + std::string(value[0])));
            r.mode = *m;
            haveMode = true;
        } else if (const auto n = one ? in.Whole<std::int64_t>(1) : std::nullopt;
                   n && (key == "bet" || key == "win")) {
            (key == "bet" ? r.bet : r.win) = *n;
        } else if (const auto id = one ? in.Whole<std::int32_t>(1) : std::nullopt;
                   id && key == "hand") {
            r.pokerHaneId = *id;
        } else if (const auto count = one ? in.Whole<std::int32_t>(1) : std::nullopt;
                   count && key == "hands") {
            r.hands = *count;
        } else if (key == "guess" && one) {
            r.guessCard = std::string(value[0]);
        } else if (key == "cards") {
            r.cards.assign(value.begin(), value.end());
        } else if (key == "deck") {
            // Earlier builds kept the undealt deck in order; it is reshuffled instead.
        } else if (key == "holds") {
            // A second holds line replaces the first instead of adding to it.
            r.holds.clear();
            for (auto h : value) {
                if (h != "0" && h != "1") return fail(in.Error("bad hold " + std::string(h)));
                r.holds.push_back(h == "1");
            }
        } else {
            return fail(in.Error("bad line \"" + std::string(in.line()) + "\""));
        }
    }
    if (!havePhase || !haveMode) return fail("no phase or variant");
    // A held win or a bet is never below 0: a negative one would take chips.
    if (r.win < 0 || r.bet < 0) return fail("a negative bet or win");
    if (r.hands < 1 || r.hands > 100) return fail("a count of hands out of range");
    // Only a dealt round needs one hold per card: five cards with four holds are refused. In the
    // other phases the two lengths are not compared.
    if (r.phase == Phase::Dealt && r.holds.size() != r.cards.size())
        return fail("holds do not match the cards");
    return r;
}

std::optional<SavedRound> SavedRound::Load() {
    auto& prefs = engine::Prefs();
    const std::string text = prefs.GetString(KEY, "");
    if (text.empty()) return std::nullopt;
    std::string why;
    auto round = Parse(text, &why);
    if (!round) {
        engine::LogError("The saved round cannot be read (" + why + "); it is dropped: " + text);
        Clear();
        // Saved at once, so that the unreadable round is not met and logged again at the next
        // start.
        prefs.Save();
    }
    return round;
}

void SavedRound::Put() const {
    engine::Prefs().SetString(KEY, Text());
}

void SavedRound::Clear() {
    engine::Prefs().DeleteKey(KEY);
}

// Returns the mode only for a dealt round, which stays in the store to be resumed. No controller,
// no round and a round credited here all return nothing. Without a controller it leaves before
// loading, so the round is kept for a later call.
std::optional<GameMode> FinishSavedRound() {
    auto* player = VideoPokerController::Instance;
    if (!player) return std::nullopt;
    auto round = SavedRound::Load();
    if (!round) return std::nullopt;
    if (round->phase == SavedRound::Phase::Dealt) return round->mode;
    // Cleared first: the credit below saves the two together.
    SavedRound::Clear();
    // A stake and a win are credited alike; only the log line and the reason given for the chips
    // differ.
    const bool stake = round->phase == SavedRound::Phase::Stake;
    engine::LogLine(std::string("Finishing the round the game was closed in: ") +
                    (stake ? "the Double or Nothing stake of " : "the win of ") +
                    std::to_string(round->win) + " is credited");
    // With nothing to credit there is no UpdateCoin to save the cleared round, so it is saved
    // here.
    if (round->win != 0)
        player->UpdateCoin(round->win, stake ? ChipReason::kDoubleOrNothing : ChipReason::kWin);
    else
        engine::Prefs().Save();
    return std::nullopt;
}

}  // namespace quorl::VideoPoker
