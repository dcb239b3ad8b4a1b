#include "foundation/BlockedList.h"

#include "support/Seeds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace QuorAssets2009
{
namespace
{

struct Itself
{
    int operator()(int value) const { return value; }
};

} // namespace

TEST(BlockedListTest, AgreesWithAPlainVectorOverRandomChanges)
{
    // Runs of insertions and erasures at the front, the back and anywhere, long enough to split blocks,
    // empty them and promote the next into the first, compared after each step with a vector that does
    // the same; sorted runs check the binary search over the blocks.
    for (const std::uint32_t seed : Testing::SeedsToRun(20))
    {
        SCOPED_TRACE(testing::Message() << "QUOR_ASSETS_SEED=" << seed);
        std::mt19937 random(seed);
        // Found by position, and by value: values repeat, so that some keys have several elements.
        BlockedList<int, 0, Itself> list;
        std::vector<int> expected;
        const auto anywhere = [&](std::size_t count) {
            return std::uniform_int_distribution<std::size_t>(0, count)(random);
        };
        for (int step = 0; step < 6000; ++step)
        {
            // Mostly growing at first, then mostly shrinking, so that every size is passed twice.
            const bool grow = random() % 100 < (step < 3000 ? 75u : 25u);
            const unsigned where = random() % 3;
            if (grow || expected.empty())
            {
                const std::size_t at = where == 0   ? 0
                                       : where == 1 ? expected.size()
                                                    : anywhere(expected.size());
                // Most values are unique; some repeat.
                const int value = static_cast<int>(random() % 20000);
                list.insert(at, value);
                expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), value);
            }
            else
            {
                const std::size_t at = where == 0   ? 0
                                       : where == 1 ? expected.size() - 1
                                                    : anywhere(expected.size() - 1);
                list.erase(at);
                expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
            }
            ASSERT_EQ(list.size(), expected.size()) << "step " << step;
            ASSERT_EQ(list.empty(), expected.empty());
            if (step % 97 == 0 || expected.size() < 4)
            {
                ASSERT_TRUE(std::equal(list.begin(), list.end(), expected.begin(), expected.end()))
                    << "step " << step;
                for (std::size_t at = 0; at < expected.size(); at += 1 + random() % 7)
                    ASSERT_EQ(list[at], expected[at]) << "step " << step << ", position " << at;
                for (int probe = 0; probe < 20; ++probe)
                {
                    const int value = probe % 2 == 0 && !expected.empty()
                                          ? expected[anywhere(expected.size() - 1)]
                                          : static_cast<int>(random() % 20000);
                    const auto first = std::find(expected.begin(), expected.end(), value);
                    const std::size_t found = list.Find(value, [value](int held) { return held == value; });
                    ASSERT_EQ(found,
                              first == expected.end() ? list.npos : std::size_t(first - expected.begin()))
                        << "step " << step << ", value " << value;
                }
            }
        }

        // Sorted: the first position whose element is not below each value.
        BlockedList<int> sorted;
        std::vector<int> values;
        for (int i = 0; i < 3000; ++i)
        {
            const int value = static_cast<int>(random() % 5000);
            const auto at = std::lower_bound(values.begin(), values.end(), value);
            ASSERT_EQ(sorted.partition_point([value](int held) { return held < value; }),
                      static_cast<std::size_t>(at - values.begin()));
            sorted.insert(static_cast<std::size_t>(at - values.begin()), value);
            values.insert(at, value);
        }
        const BlockedList<int> copy = sorted;
        EXPECT_TRUE(std::equal(copy.begin(), copy.end(), values.begin(), values.end()));
    }
}

} // namespace QuorAssets2009
