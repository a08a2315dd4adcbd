#include "table/HoldStats.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "platform/engine/culture.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/text_lines.h"
#include "player/VideoPokerController.h"
#include "presentation/CoroutineUtility.h"
#include "presentation/SoundManager.h"

namespace quorl::VideoPoker {

const BestPlay& BestPlayOf(GameMode mode) {
    // Printed by `videopoker-advisor --rtp MODE`; a test holds them to the analysis.
    static const std::array<BestPlay, kGameModeCount> kBestPlay{{
        {0.885423006790531,
         {0.552102248434635, 0.207590183476253, 0.127256332840539, 0.0734602903546659,
          0.0125024743163913, 0.0131962068097805, 0.0114200070674734, 0.00234826303421364,
          0.000106077410893105, 0, 1.79162551545190e-05}},
        {3.61968922764092,
         {0.350810594686399, 0.133632383661119, 0.0776330966433520, 0.277375678106624,
          0.0435981379480919, 0.0178697327851921, 0.0265517023751524, 0.0615486335119319,
          0.00555037131409952, 0.00312410302576220, 0.00230556594227635}},
        {0.926310937151078,
         {0.508386535826381, 0.251182923549279, 0.127944985817294, 0.0736994323177254,
          0.0125490605836398, 0.0123215036464897, 0.0114389374502668, 0.00234869898743219,
          0.000109039536874092, 0, 1.88822846189043e-05}},
        {1.15502314761752,
         {0.566762331521439, 0.130270671653368, 0.108619723057756, 0.130564370520895,
          0.0203627523895358, 0.0187381354429553, 0.0154752135048289, 0.00844038271449953,
          0.000560753928019673, 9.27564547916778e-05, 0.000112908811911007}},
    }};
    return kBestPlay[static_cast<std::size_t>(mode) % kBestPlay.size()];
}

namespace {

std::string Line(GameMode mode, const VariantStats& s) {
    std::string line(GameModeName(mode));
    for (std::int64_t v : {s.hands, s.bestHolds, s.paid})
        line += ' ' + std::to_string(v);
    for (std::int64_t v : s.made)
        line += ' ' + std::to_string(v);
    return line;
}

void Store(const std::array<VariantStats, kGameModeCount>& all) {
    std::string text;
    for (int m = 0; m < kGameModeCount; ++m) {
        if (all[static_cast<std::size_t>(m)].hands == 0) continue;
        if (!text.empty()) text += '\n';
        text += Line(static_cast<GameMode>(m), all[static_cast<std::size_t>(m)]);
    }
    engine::Prefs().SetString(HoldStats::kKey, text);
}

}  // namespace

std::array<VariantStats, kGameModeCount> HoldStats::Load() {
    std::array<VariantStats, kGameModeCount> all{};
    const std::string text = engine::Prefs().GetString(kKey, "");
    // MODE HANDS BEST_HOLDS PAID and the hands made of each category.
    constexpr size_t kFields = 4 + strategy::kCategories;
    for (engine::TextLines in(text); in.Next();) {
        const auto mode = ParseGameMode(in[0]);
        std::array<std::optional<std::int64_t>, kFields - 1> n;
        for (size_t i = 1; i < kFields; ++i)
            n[i - 1] = in.Whole<std::int64_t>(i);
        bool ok = mode && in.size() == kFields;
        for (const auto& v : n)
            ok = ok && v && *v >= 0;
        VariantStats s;
        std::int64_t total = 0;
        if (ok) {
            s.hands = *n[0];
            s.bestHolds = *n[1];
            s.paid = *n[2];
            for (size_t c = 0; c < s.made.size(); ++c) {
                s.made[c] = *n[3 + c];
                ok = ok && !__builtin_add_overflow(total, s.made[c], &total);
            }
        }
        if (!ok || s.bestHolds > s.hands || total != s.hands) {
            engine::LogWarning("HoldStats: " +
                               in.Error("the entry \"" + std::string(in.line()) + "\" is damaged") +
                               "; the statistics start again");
            return {};
        }
        all[static_cast<std::size_t>(*mode)] = s;
    }
    return all;
}

void HoldStats::Record(GameMode mode, int category, int strength, bool bestHold) {
    auto all = Load();
    VariantStats& s = all[static_cast<std::size_t>(mode) % all.size()];
    ++s.hands;
    s.bestHolds += bestHold ? 1 : 0;
    s.paid += strength;
    ++s.made[static_cast<std::size_t>(category) % s.made.size()];
    Store(all);
}

namespace {

// One decimal, more for the rare hands (a royal flush comes in hundredths of a percent).
std::string Percent(double fraction) {
    char buf[32];
    const bool rare = fraction > 0 && fraction < 0.001;
    std::snprintf(buf, sizeof buf, rare ? "%.4f%%" : "%.1f%%", fraction * 100);
    return buf;
}

void SetText(engine::Text* t, const std::string& text) {
    if (t) t->text = text;
}

}  // namespace

void HoldStatsPanel::Start() {
    Show(VideoPokerController::Instance ? static_cast<int>(VideoPokerController::Instance->mode)
                                        : 0);
}

void HoldStatsPanel::Next() {
    if (SoundManager::Instance) SoundManager::Instance->PlayClickSound();
    Show((variant_ + 1) % kGameModeCount);
}

void HoldStatsPanel::Previous() {
    if (SoundManager::Instance) SoundManager::Instance->PlayClickSound();
    Show((variant_ + kGameModeCount - 1) % kGameModeCount);
}

void HoldStatsPanel::Close() {
    if (SoundManager::Instance) SoundManager::Instance->PlayClickSound();
    if (closing_) return;
    closing_ = true;
    if (auto* cu = engine::FindObjectOfType<quorl::Utils::CoroutineUtility>())
        cu->ClosePopUpEffect(element().Find("Image"), 0.25f);
    engine::Destroy(&element(), 0.3f);
}

void HoldStatsPanel::Show(int variant) {
    variant_ = variant;
    const auto mode = static_cast<GameMode>(variant);
    const VariantStats s = HoldStats::Load()[static_cast<std::size_t>(variant)];
    const BestPlay& best = BestPlayOf(mode);
    const auto& culture = engine::CurrentCulture();
    SetText(titleText, variantNames[static_cast<std::size_t>(variant)]);
    SetText(handsText, "Hands played: " + culture.FormatN0(s.hands));
    const double hands = static_cast<double>(s.hands);
    SetText(returnText,
            "Your return: " + (s.hands ? Percent(static_cast<double>(s.paid) / hands) : "-") +
                "   Best play: " + Percent(best.bestReturn));
    SetText(bestHoldsText,
            "Best holds: " + culture.FormatN0(s.bestHolds) + " of " + culture.FormatN0(s.hands) +
                (s.hands ? " (" + Percent(static_cast<double>(s.bestHolds) / hands) + ")" : ""));
    for (std::size_t id = 0; id < rows.size(); ++id) {
        const Row& row = rows[id];
        const double made = s.hands ? static_cast<double>(s.made[id]) / hands : 0;
        const double expected = best.probability[id];
        // Each row against its own larger bar: a royal flush is as readable as a pair.
        const double top = std::max(made, expected);
        const auto width = [&](double v) { return top > 0 ? barWidth * v / top : 0.0; };
        for (auto [bar, v] : {std::pair{row.made, made}, std::pair{row.expected, expected}}) {
            if (!bar) continue;
            bar->size.x = static_cast<float>(width(v));
            bar->localPosition.x = barLeft + bar->size.x / 2;
        }
        SetText(row.text, (s.hands ? Percent(made) : std::string("-")) + " / " + Percent(expected));
    }
}

}  // namespace quorl::VideoPoker
