/*
 * Pages through a copy of the stored hands, taken once in Start, so a hand recorded while the
 * panel is open does not appear in it. The copy runs oldest first and index_ starts at its end;
 * Back lowers index_, Forward raises it, and both then call Show, which redraws the panel from
 * hands_ and index_. Scene elements are tested for null before use, so a scene may leave some
 * unset.
 */
#include "table/GameRecallPanel.h"

#include <algorithm>
#include <utility>

#include "platform/engine/engine.h"
#include "player/CurrencyConvertion.h"
#include "presentation/CoroutineUtility.h"
#include "presentation/SoundManager.h"

namespace quorl::VideoPoker {

namespace {

void Click() {
    if (auto* sm = SoundManager::Instance) sm->PlayClickSound();
}

// Replaces each mark wherever it occurs. The search resumes after the inserted value, so a value
// that contains its own mark is not expanded again and the loop ends.
std::string Fill(std::string format,
                 std::initializer_list<std::pair<const char*, std::string>> values) {
    for (const auto& [mark, value] : values) {
        const std::string m = std::string("{") + mark + "}";
        for (size_t at = format.find(m); at != std::string::npos;
             at = format.find(m, at + value.size())) {
            format.replace(at, m.size(), value);
        }
    }
    return format;
}

std::string N0(std::int64_t v) {
    return engine::CurrentCulture().FormatN0(v);
}

void SetText(engine::Text* t, std::string text) {
    if (t) t->text = std::move(text);
}

void SetShown(engine::Element* e, bool on) {
    if (e) e->SetActive(on);
}

}  // namespace

void GameRecallPanel::Start() {
    hands_ = GameRecall::Stored();
    // size() is unsigned, so with no hands size() - 1 would wrap to a huge index.
    index_ = hands_.empty() ? 0 : hands_.size() - 1;
    Show();
}

void GameRecallPanel::Back() {
    Click();
    if (index_ > 0) --index_;
    Show();
}

void GameRecallPanel::Forward() {
    Click();
    if (index_ + 1 < hands_.size()) ++index_;
    Show();
}

void GameRecallPanel::Close() {
    Click();
    // A second tap still clicks, but must not start the shrink and the delayed Destroy again.
    if (closing_) return;
    closing_ = true;
    // Made anew at each opening: it goes once it has shrunk. Its background keeps taking
    // touches until then.
    if (auto* cu = engine::FindObjectOfType<quorl::Utils::CoroutineUtility>())
        cu->ClosePopUpEffect(element().Find("Image"), 0.25f);
    engine::Destroy(&element(), 0.3f);
}

// The page number counts from the newest hand: with 3 hands, index 2 reads as 1 and index 0 as 3.
void GameRecallPanel::Show() {
    const bool any = !hands_.empty();
    SetShown(handView, any);
    SetShown(emptyText, !any);
    if (backButton) backButton->interactable = any && index_ > 0;
    if (forwardButton) forwardButton->interactable = any && index_ + 1 < hands_.size();
    // Leaves before hands_[index_], which has no element to read when the list is empty.
    if (!any) {
        SetText(pageText, "");
        return;
    }
    const GameRecall::Hand& h = hands_[index_];
    const engine::Culture& culture = engine::CurrentCulture();
    // Newest first, as the player pages back from the last hand.
    SetText(pageText, Fill(pageFormat, {{"n", std::to_string(hands_.size() - index_)},
                                        {"count", std::to_string(hands_.size())}}));
    SetText(timeText, h.time.ToString(culture));
    SetText(gameText,
            Fill(gameFormat, {{"variant", variantNames[static_cast<size_t>(h.mode)]},
                              {"bet", FormatShortAmount(static_cast<double>(h.bet), culture)}}));
    for (size_t i = 0; i < h.dealt.size(); ++i) {
        if (dealtCards[i]) dealtCards[i]->sprite = h.dealt[i];
        if (finalCards[i]) finalCards[i]->sprite = h.final[i];
        SetShown(heldMarks[i], h.held[i]);
    }
    // The category number decides here, not the label: 0 shows noWinText.
    SetText(categoryText, h.pokerHaneId > 0 ? h.label : noWinText);
    SetText(winText, Fill(winFormat, {{"win", N0(h.win)}}));

    SetShown(roundsTitle, !h.rounds.empty());
    // With 6 guesses and 4 rows, first is 2 and the rows show guesses 3 to 6; with 2 guesses,
    // first is 0 and the last two rows are hidden. The comparison keeps the unsigned subtraction
    // from wrapping.
    const size_t first =
        h.rounds.size() > roundRows.size() ? h.rounds.size() - roundRows.size() : 0;
    for (size_t row = 0; row < roundRows.size(); ++row) {
        const size_t r = first + row;
        const bool used = r < h.rounds.size();
        if (roundRows[row].card) {
            SetShown(&roundRows[row].card->element(), used);
            if (used) roundRows[row].card->sprite = h.rounds[r].card;
        }
        if (roundRows[row].text) {
            SetShown(&roundRows[row].text->element(), used);
            if (!used) continue;
            const GameRecall::Round& round = h.rounds[r];
            // A guess with no entry in guessNames is shown as its stored word.
            auto name = guessNames.find(round.guess);
            roundRows[row].text->text =
                Fill(roundFormat, {{"n", std::to_string(r + 1)},
                                   {"guess", name != guessNames.end() ? name->second : round.guess},
                                   {"result", round.won ? wonText : lostText},
                                   {"stake", N0(round.stake)}});
        }
    }
}

}  // namespace quorl::VideoPoker
