/*
 * Checks that a BandPool's bands together cover each row exactly once, for several worker counts
 * and for heights down to zero or below the number of bands.
 */
#include "platform/draw/bands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

TEST(BandPool, EveryRowIsDoneOnceWhateverTheHeightAndThreads) {
    for (int workers : {0, 1, 3}) {
        draw::BandPool pool(workers);
        // A build without threads does every band on the caller.
        EXPECT_EQ(pool.bands(), VP_THREADS ? workers + 1 : 1);
        for (int height : {0, 1, 2, 3, 7, 1920}) {
            // Atomic, since bands may run on several threads; three rounds must leave 3 in each
            // row.
            std::vector<std::atomic<int>> done(height);
            for (int round = 0; round < 3; ++round)
                pool.Run(height, [&](int y0, int y1) {
                    for (int y = y0; y < y1; ++y)
                        ++done[y];
                });
            for (int y = 0; y < height; ++y)
                EXPECT_EQ(done[y].load(), 3) << workers << " workers, height " << height;
        }
    }
}
