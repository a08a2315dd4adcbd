#include "table/RoundState.h"

#include <charconv>

#include "platform/engine/engine.h"
#include "player/VideoPokerController.h"

namespace quorl::VideoPoker {

namespace {

constexpr const char* kPhaseNames[] = {"dealt", "drawn", "judged", "stake"};

template <class T>
bool ParseInt(std::string_view s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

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
    AppendList(out, "deck", deck);
    out += "win " + std::to_string(win) + '\n';
    out += "hand " + std::to_string(pokerHaneId) + '\n';
    if (!guessCard.empty()) out += "guess " + guessCard + '\n';
    return out;
}

std::optional<SavedRound> SavedRound::Parse(std::string_view text, std::string* why) {
    const auto fail = [why](std::string what) -> std::optional<SavedRound> {
        if (why) *why = std::move(what);
        return std::nullopt;
    };
    SavedRound r;
    bool havePhase = false, haveMode = false;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        auto w = TextWords(line);
        if (w.empty()) continue;
        const std::string_view key = w[0];
        w.erase(w.begin());
        const bool one = w.size() == 1;
        if (key == "phase" && one) {
            for (int i = 0; i < 4; ++i)
                if (w[0] == kPhaseNames[i]) {
                    r.phase = static_cast<Phase>(i);
                    havePhase = true;
                }
            if (!havePhase) return fail("unknown phase " + std::string(w[0]));
        } else if (key == "mode" && one) {
            const auto m = ParseGameMode(w[0]);
            if (!m) return fail("unknown variant " + std::string(w[0]));
            r.mode = *m;
            haveMode = true;
        } else if ((key == "bet" && one && ParseInt(w[0], r.bet)) ||
                   (key == "win" && one && ParseInt(w[0], r.win)) ||
                   (key == "hand" && one && ParseInt(w[0], r.pokerHaneId)) ||
                   (key == "hands" && one && ParseInt(w[0], r.hands))) {
        } else if (key == "guess" && one) {
            r.guessCard = std::string(w[0]);
        } else if (key == "cards" || key == "deck") {
            auto& list = key == "cards" ? r.cards : r.deck;
            list.assign(w.begin(), w.end());
        } else if (key == "holds") {
            r.holds.clear();
            for (auto h : w) {
                if (h != "0" && h != "1") return fail("bad hold " + std::string(h));
                r.holds.push_back(h == "1");
            }
        } else {
            return fail("bad line \"" + std::string(line) + "\"");
        }
    }
    if (!havePhase || !haveMode) return fail("no phase or variant");
    // A held win or a bet is never below 0: a negative one would take chips.
    if (r.win < 0 || r.bet < 0) return fail("a negative bet or win");
    if (r.hands < 1 || r.hands > 100) return fail("a count of hands out of range");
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

std::optional<GameMode> FinishSavedRound() {
    auto* player = VideoPokerController::Instance;
    if (!player) return std::nullopt;
    auto round = SavedRound::Load();
    if (!round) return std::nullopt;
    if (round->phase == SavedRound::Phase::Dealt) return round->mode;
    // Cleared first: the credit below saves the two together.
    SavedRound::Clear();
    const bool stake = round->phase == SavedRound::Phase::Stake;
    engine::LogLine(std::string("Finishing the round the game was closed in: ") +
                    (stake ? "the Double or Nothing stake of " : "the win of ") +
                    std::to_string(round->win) + " is credited");
    if (round->win != 0)
        player->UpdateCoin(round->win, stake ? ChipReason::kDoubleOrNothing : ChipReason::kWin);
    else
        engine::Prefs().Save();
    return std::nullopt;
}

}  // namespace quorl::VideoPoker
