/*
 * Keeps the player's record per variant as text in the settings store and shows it beside the
 * figures of best play. Record loads the whole record, adds one hand and stores it again, so
 * nothing is cached between calls. Load checks that the numbers of a line agree with each other
 * and gives up the whole record when one does not. The panel's buttons all lead to Show, which
 * reads the store afresh and lays out texts and bars for one variant.
 */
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

// The rows stand in the order of GameMode, whose value is the index. A row that lists 11 chances
// leaves the rest at 0. The return is in bets, so 0.885 means 88.5% comes back, and it can exceed
// 1.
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
        // BONUS_POKER
        {0.991659731872335,
         {0.544854523859768, 0.215259186299057, 0.129307871171605, 0.0744681684474149,
          0.0112212779418265, 0.0108800048648845, 0.0115142836343539, 0.00163989561590600,
          0.000106836885379036, 0, 2.48551350255289e-05, 0.000195842606075895, 0.000527253538704187,
          0, 0, 0}},
        // BONUS_POKER_DELUXE
        {0.996417107900580,
         {0.548370475960534, 0.211263637646405, 0.128392790548007, 0.0740908217462111,
          0.0127796517723602, 0.0111205373748488, 0.0114895990198066, 0.00235970449583739,
          0.000109015355344681, 0, 2.37660806456446e-05, 0, 0, 0, 0, 0}},
        // DOUBLE_BONUS
        {1.00172522355101,
         {0.567136050884540, 0.192379046538346, 0.124658370475166, 0.0721994483093029,
          0.0150194091807480, 0.0149533473337803, 0.0111898900890919, 0.00160766676271306,
          0.000113104564664248, 0, 2.08125056117735e-05, 0.000198790551716181, 0.000524062804319958,
          0, 0, 0}},
        // DOUBLE_DOUBLE_BONUS
        {0.989807834869481,
         {0.552836933924143, 0.211322482555412, 0.123063595065903, 0.0752651289026854,
          0.0127662568955103, 0.0113585325230967, 0.0108600043434609, 0.00163017140768833,
          0.000109611830260764, 0, 2.45102117079529e-05, 0.000173580048503148, 0.000384405538750391,
          0, 6.15901922641515e-05, 0.000143196560614549}},
        // TRIPLE_DOUBLE_BONUS
        {0.995778087184845,
         {0.567491391398256, 0.197862840463555, 0.119929468141213, 0.0736545475246043,
          0.0126531583738203, 0.0156181630169464, 0.0103506381520030, 0.00158897094219975,
          0.000117829607096217, 0, 2.20467779982174e-05, 0.000148116597028886, 0.000319899314589160,
          0, 7.03530967943167e-05, 0.000172576593895891}},
        // ACES_AND_FACES
        {0.992554515356458,
         {0.544728123002174, 0.215398880248093, 0.129318279920343, 0.0744739114793786,
          0.0112117556476938, 0.0108601619911637, 0.0115149387679003, 0.00158027675467954,
          0.000106008675220840, 0, 2.48451687533871e-05, 0.000195844418125375, 0,
          0.000586973926474389, 0, 0}},
    }};
    return kBestPlay[static_cast<std::size_t>(mode) % kBestPlay.size()];
}

namespace {

// The counts a line keeps: ids 0 to 10 for the shared-table variants (as ever), every id
// for a classic title, whose fours of a kind by rank come after.
std::size_t CountsOf(GameMode mode) {
    // Load compares a line's field count with this number, so changing it makes lines already
    // stored count as damaged.
    return HasOwnPays(mode) ? strategy::kCategories : 11;
}

// Writes the line Load reads back. Three hands, two best holds, one bet paid, two hands in
// category 0 and one in category 1 give the mode's name and then "3 2 1 2 1 0 ...". A category
// past CountsOf is not written, and the sum of the counts would then miss it on loading, so a
// shared-table variant must record ids 0 to 10 only.
std::string Line(GameMode mode, const VariantStats& s) {
    std::string line(GameModeName(mode));
    for (std::int64_t v : {s.hands, s.bestHolds, s.paid})
        line += ' ' + std::to_string(v);
    for (std::size_t id = 0; id < CountsOf(mode); ++id)
        line += ' ' + std::to_string(s.made[id]);
    return line;
}

void Store(const std::array<VariantStats, kGameModeCount>& all) {
    std::string text;
    for (int m = 0; m < kGameModeCount; ++m) {
        // A variant without hands is left out: Load starts each one at zero, so it reads back the
        // same.
        if (all[static_cast<std::size_t>(m)].hands == 0) continue;
        if (!text.empty()) text += '\n';
        text += Line(static_cast<GameMode>(m), all[static_cast<std::size_t>(m)]);
    }
    engine::Prefs().SetString(HoldStats::kKey, text);
}

}  // namespace

// Returns zeros for the variants that have no line. One damaged line discards the lines read
// before it too, and if a mode stands twice the later line wins.
std::array<VariantStats, kGameModeCount> HoldStats::Load() {
    std::array<VariantStats, kGameModeCount> all{};
    const std::string text = engine::Prefs().GetString(kKey, "");
    // MODE HANDS BEST_HOLDS PAID and the hands made of each category the variant has.
    for (engine::TextLines in(text); in.Next();) {
        const auto mode = ParseGameMode(in[0]);
        const size_t counts = mode ? CountsOf(*mode) : 0;
        std::array<std::optional<std::int64_t>, 3 + strategy::kCategories> n;
        // Field 0 is the mode, so field i lands in n[i - 1]: the hands, best holds and paid in
        // n[0] to n[2], the categories from n[3] on.
        for (size_t i = 1; mode && i < 4 + counts; ++i)
            n[i - 1] = in.Whole<std::int64_t>(i);
        // The name, three totals and the counts must be there exactly: 15 fields for a variant
        // with 11 categories.
        bool ok = mode && in.size() == 4 + counts;
        for (size_t i = 0; ok && i < 3 + counts; ++i)
            ok = n[i] && *n[i] >= 0;
        VariantStats s;
        std::int64_t total = 0;
        if (ok) {
            s.hands = *n[0];
            s.bestHolds = *n[1];
            s.paid = *n[2];
            for (size_t c = 0; c < counts; ++c) {
                s.made[c] = *n[3 + c];
                // The builtin returns true on overflow, so counts too large to add up mark the
                // line as damaged instead of wrapping round to a sum that might match.
                ok = ok && !__builtin_add_overflow(total, s.made[c], &total);
            }
        }
        // Record raises hands and one category together, and bestHolds at most once per hand. The
        // categories therefore add up to the hands, and the best holds cannot outnumber them.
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

// Reads, changes and writes the whole text. After a damaged entry Load returns zeros, so the Store
// here replaces the damaged text with a record of this one hand.
void HoldStats::Record(GameMode mode, int category, int strength, bool bestHold) {
    auto all = Load();
    VariantStats& s = all[static_cast<std::size_t>(mode) % all.size()];
    ++s.hands;
    s.bestHolds += bestHold ? 1 : 0;
    // The strength is the hand's multiplier, so paid divided by hands gives the return in bets.
    s.paid += strength;
    ++s.made[static_cast<std::size_t>(category) % s.made.size()];
    Store(all);
}

namespace {

// One decimal, more for the rare hands (a royal flush comes in hundredths of a percent).
std::string Percent(double fraction) {
    char buf[32];
    // 0.0000249 becomes "0.0025%", where one decimal would show "0.0%"; 0.885 becomes "88.5%". A
    // plain 0 is not rare and stays "0.0%".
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
    // The count is added before the remainder is taken, as variant 0 would otherwise give -1 and
    // not the last variant.
    Show((variant_ + kGameModeCount - 1) % kGameModeCount);
}

void HoldStatsPanel::Close() {
    if (SoundManager::Instance) SoundManager::Instance->PlayClickSound();
    // The panel stays for another 0.3 s and can be clicked meanwhile; the flag keeps the effect
    // and the destruction from starting twice.
    if (closing_) return;
    closing_ = true;
    if (auto* cu = engine::FindObjectOfType<quorl::Utils::CoroutineUtility>())
        cu->ClosePopUpEffect(element().Find("Image"), 0.25f);
    engine::Destroy(&element(), 0.3f);
}

// The variant indexes the arrays unchecked, so it must lie from 0 to kGameModeCount - 1; Next and
// Previous wrap to keep it there.
void HoldStatsPanel::Show(int variant) {
    variant_ = variant;
    const auto mode = static_cast<GameMode>(variant);
    const VariantStats s = HoldStats::Load()[static_cast<std::size_t>(variant)];
    const BestPlay& best = BestPlayOf(mode);
    const auto& culture = engine::CurrentCulture();
    SetText(titleText, variantNames[static_cast<std::size_t>(variant)]);
    SetText(handsText, "Hands played: " + culture.FormatN0(s.hands));
    // Divided by only where s.hands is not 0; with no hands the texts show "-" or leave the share
    // out.
    const double hands = static_cast<double>(s.hands);
    SetText(returnText,
            "Your return: " + (s.hands ? Percent(static_cast<double>(s.paid) / hands) : "-") +
                "   Best play: " + Percent(best.bestReturn));
    SetText(bestHoldsText,
            "Best holds: " + culture.FormatN0(s.bestHolds) + " of " + culture.FormatN0(s.hands) +
                (s.hands ? " (" + Percent(static_cast<double>(s.bestHolds) / hands) + ")" : ""));
    // A row's shares, made and under best play; a title's fours by rank and kicker show in the
    // four of a kind row.
    const auto shares = [&](std::size_t id) {
        std::int64_t made = s.made[id];
        double expected = best.probability[id];
        // In Bonus Poker the row's own 0.00164 grows by 0.000196 and 0.000527 to 0.00236, shown as
        // "0.2%". Without this the row would miss the fours counted under their own ids.
        if (id == 7)
            for (int four : {kFourAces, kFourLow, kFourFaces, kFourAcesKicker, kFourLowKicker}) {
                made += s.made[static_cast<std::size_t>(four)];
                expected += best.probability[static_cast<std::size_t>(four)];
            }
        return std::pair{s.hands ? static_cast<double>(made) / hands : 0.0, expected};
    };
    // One scale for every bar, the longest share filling the width, so lengths compare across
    // rows; a share above 0 keeps a sliver, so a royal flush made still shows.
    double top = 0;
    // This runs over the fours' own ids as well, but their shares are already part of row 7 and so
    // cannot raise the top.
    for (std::size_t id = 0; id < rows.size(); ++id)
        top = std::max({top, shares(id).first, shares(id).second});
    constexpr double kSliver = 3;
    const auto width = [&](double v) {
        // With a barWidth of 300 and a top of 0.6, a share of 0.3 is 150 wide, while 0.000025
        // would be 0.0125 and is raised to 3. A share of 0 gets no bar, and top is tested first so
        // that nothing is divided by 0.
        return top > 0 && v > 0 ? std::max(kSliver, barWidth * v / top) : 0.0;
    };
    for (std::size_t id = 0; id < rows.size(); ++id) {
        const Row& row = rows[id];
        const auto [made, expected] = shares(id);
        for (auto [bar, v] : {std::pair{row.made, made}, std::pair{row.expected, expected}}) {
            if (!bar) continue;
            bar->size.x = static_cast<float>(width(v));
            // The position is the bar's middle, so it moves by half the width to keep the left
            // edge at barLeft: a bar 150 wide sits at barLeft + 75.
            bar->localPosition.x = barLeft + bar->size.x / 2;
        }
        SetText(row.text, (s.hands ? Percent(made) : std::string("-")) + " / " + Percent(expected));
    }
}

}  // namespace quorl::VideoPoker
