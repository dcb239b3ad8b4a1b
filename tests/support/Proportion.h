#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace QuorAssets2009::Testing
{

/// Whether `cost` (processor seconds) of ten times `count` items grows in proportion: a cost that grows
/// with the square of the items would take a hundred times as long. Each size is measured twice and the
/// faster counts, so that cold caches do not make the measure; the bound leaves room for a busy machine,
/// and `scripts/bench` holds such work to its limit of fifteen times.
inline void ExpectTenTimesTheItemsToCostInProportion(const std::function<double(int)>& cost, int count)
{
    double small = std::min(cost(count), cost(count));
    double large = std::min(cost(10 * count), cost(10 * count));
    // A pair that looks out of proportion is timed again, and the least of each size counts: a busy
    // machine may have stalled a run, while work that grows faster than the items stays out of proportion
    // however often it is timed.
    for (int again = 0; again < 2 && large >= 20 * small; ++again)
    {
        small = std::min(small, cost(count));
        large = std::min(large, cost(10 * count));
    }
    EXPECT_LT(large, 20 * small) << count << " items: " << small << " s, ten times as many: " << large
                                 << " s";
}

} // namespace QuorAssets2009::Testing
