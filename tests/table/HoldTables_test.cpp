#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "table/HoldAdvice.h"

using quorl::VideoPoker::GameMode;
using quorl::VideoPoker::HoldTables;

namespace {

// Builds mode's tables in slices, as a page without threads does between frames.
void Build(HoldTables& tables, GameMode mode) {
    tables.Prepare(mode);
    for (int i = 0; i < 1000000 && !tables.Ready(mode); ++i)
        tables.Pump();
    ASSERT_TRUE(tables.Ready(mode));
}

}  // namespace

// A session through many titles keeps only the tables of the variant in play (about 7 MB
// each), dropped before another's are built; going back builds them again, and they answer.
TEST(HoldTables, KeepOnlyTheVariantInPlay) {
    engine::Engine eng{{.seed = 1}};
    HoldTables& tables = HoldTables::Shared();
    tables.threads = false;
    tables.slicesPerFrame = 1 << 20;
    Build(tables, GameMode::JACKS_OR_BETTER);
    // Asked for again: still there, nothing to build.
    tables.Prepare(GameMode::JACKS_OR_BETTER);
    EXPECT_TRUE(tables.Ready(GameMode::JACKS_OR_BETTER));
    tables.Prepare(GameMode::DEUCES_WILD);
    EXPECT_FALSE(tables.Kept(GameMode::JACKS_OR_BETTER));
    Build(tables, GameMode::DEUCES_WILD);
    EXPECT_FALSE(tables.Kept(GameMode::JACKS_OR_BETTER));
    // Back to the first: built anew (at once when asked for before its slices ran).
    const strategy::Tables& again = tables.Get(GameMode::JACKS_OR_BETTER);
    EXPECT_EQ(again.mode(), GameMode::JACKS_OR_BETTER);
    EXPECT_FALSE(tables.Kept(GameMode::DEUCES_WILD));
}
