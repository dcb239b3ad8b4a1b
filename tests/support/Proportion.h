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
    const double small = std::min(cost(count), cost(count));
    const double large = std::min(cost(10 * count), cost(10 * count));
    EXPECT_LT(large, 20 * small) << count << " items: " << small << " s, ten times as many: " << large
                                 << " s";
}

} // namespace QuorAssets2009::Testing
