/*
 * Builds the strategy tables of a variant and turns cards, holds and returns into the numbers and
 * words the advice needs. Prepare starts a build, either as an async job whose result waits in its
 * future or as a builder that Pump advances. Get collects the result, finishing the build first if
 * it must. A variant so holds a job, a builder or finished tables, one of them at a time, and the
 * count in asks_ tells DropOld which variant was asked for last.
 */
#include "table/HoldAdvice.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "cards/Card.h"
#include "cards/PokerHand.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/threads.h"
#include "player/VideoPokerController.h"

namespace quorl::VideoPoker {

strategy::Pays GamePays(GameMode mode) {
    return VideoPokerController::Instance ? VideoPokerController::Instance->PaysFor(mode)
                                          : DefaultPays(mode);
}

HoldTables::HoldTables() : threads(engine::kThreadsByDefault) {}

HoldTables& HoldTables::Shared() {
    // Destroying this at exit waits for a build still running, since a future from std::async
    // blocks in its destructor.
    static HoldTables shared;
    return shared;
}

HoldTables::Variant& HoldTables::Of(GameMode mode) {
    return variants_[static_cast<std::size_t>(mode) % variants_.size()];
}

void HoldTables::Prepare(GameMode mode) {
    Variant& v = Of(mode);
    // Stamped even when nothing needs building, so asking again keeps a variant the newest for
    // DropOld.
    v.prepared = ++asks_;
    if (v.tables || v.builder || v.job.valid()) return;
    // Room first: the new tables must not come on top of a full set of old ones.
    DropOld(kKept - 1);
    if (threads) {
        // The pays are read here: the player state is the main thread's and may go meanwhile.
        v.job = std::async(std::launch::async, [mode, pays = GamePays(mode)] {
            return strategy::BuildTables(mode, pays);
        });
    } else {
        // Slices build one variant at a time: the one now in play.
        if (slicing_ && *slicing_ != mode) Of(*slicing_).builder.reset();
        v.builder = std::make_unique<strategy::TableBuilder>(mode, GamePays(mode));
        slicing_ = mode;
    }
}

void HoldTables::DropOld(int keep) {
    std::vector<Variant*> kept;
    for (Variant& v : variants_)
        if (v.tables || v.builder || v.job.valid()) kept.push_back(&v);
    if (static_cast<int>(kept.size()) <= keep) return;
    std::sort(kept.begin(), kept.end(),
              [](const Variant* a, const Variant* b) { return a->prepared > b->prepared; });
    // A build under way on a thread is left to finish (dropping its future would wait for it).
    for (std::size_t i = static_cast<std::size_t>(keep); i < kept.size(); ++i) {
        Variant& old = *kept[i];
        // A job not yet finished is skipped, so more than `keep` variants can remain until a later
        // Prepare starts another build.
        if (old.job.valid() &&
            old.job.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            continue;
        old.job = {};
        old.tables.reset();
        if (old.builder) {
            old.builder.reset();
            slicing_.reset();
        }
    }
}

bool HoldTables::Kept(GameMode mode) const {
    const Variant& v = variants_[static_cast<std::size_t>(mode) % variants_.size()];
    return v.tables || v.builder || v.job.valid();
}

void HoldTables::Pump() {
    if (!slicing_) return;
    Variant& v = Of(*slicing_);
    if (v.builder && v.builder->Advance(slicesPerFrame)) {
        v.tables = v.builder->Take();
        v.builder.reset();
        slicing_.reset();
    }
}

// True once the job has finished, though its tables stay in the future until Get moves them out.
bool HoldTables::Ready(GameMode mode) const {
    const Variant& v = variants_[static_cast<std::size_t>(mode) % variants_.size()];
    return v.tables ||
           (v.job.valid() && v.job.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
}

// The reference points into the variant's own tables: preparing or getting another mode can drop
// them, so don't hold it across such a call.
const strategy::Tables& HoldTables::Get(GameMode mode) {
    Prepare(mode);
    Variant& v = Of(mode);
    if (!v.tables) {
        if (!Ready(mode)) engine::LogDiagnostic("Hold tables asked for before they are built");
        if (v.job.valid()) v.tables = v.job.get();
        if (v.builder) {
            // Take follows at once, so this one call has to cover the slices left: up to 1,048,576
            // of them.
            v.builder->Advance(1 << 20);
            v.tables = v.builder->Take();
            v.builder.reset();
            slicing_.reset();
        }
    }
    return *v.tables;
}

int AnalysisCard(const Card& card) {
    return strategy::CardId(card.cardNumber, card.cardSuite);
}

std::string HoldName(const std::vector<Card*>& row, int mask) {
    static const char* const kRanks[] = {"2", "3",  "4", "5", "6", "7", "8",
                                         "9", "10", "J", "Q", "K", "A"};
    static const char* const kSuits[] = {"♥", "♦", "♣", "♠"};
    std::string out;
    for (std::size_t i = 0; i < row.size(); ++i) {
        // Bit i stands for row[i]: mask 5 (binary 101) names the first and third cards.
        if (!(mask >> i & 1)) continue;
        if (!out.empty()) out += ' ';
        const Card& c = *row[i];
        if (c.cardNumber == Value::JOKER) {
            out += "Joker";
            continue;
        }
        // The ranks start at 2, so a 2 has index 0 and an ace, 14, index 12. The joker has no
        // entry and is dealt with above.
        out += kRanks[static_cast<int>(c.cardNumber) - 2];
        out += kSuits[static_cast<int>(c.cardSuite) & 3];
    }
    return out.empty() ? "nothing" : out;
}

std::string Bets(double bets) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", bets);
    return buf;
}

}  // namespace quorl::VideoPoker
