#include "foundation/FlatMap.h"

#include "foundation/Containers.h"
#include "support/Seeds.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace QuorAssets2009
{
namespace
{

/// Runs random inserts, replacements and erasures on `map` and on a standard map side by side, and
/// after each step checks that every key of a small pool is found or not found alike. A small pool
/// makes long runs of taken places, which erasing has to close up. `keyOf` turns a number into a key.
template <class Map, class KeyOf>
void CompareWithStandardMap(Map& map, KeyOf keyOf, std::uint32_t seed, int pool)
{
    using Key = decltype(keyOf(0));
    std::mt19937 random(seed);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution(low, high)(random);
    };
    std::map<Key, int> expected;
    for (int step = 0; step < 3000; ++step)
    {
        const Key key = keyOf(pick(0, pool - 1));
        const int value = pick(0, 1000);
        switch (pick(0, 3))
        {
        case 0:
        case 1: {
            const auto [entry, added] = map.try_emplace(key, value);
            ASSERT_EQ(added, expected.try_emplace(key, value).second) << "step " << step;
            ASSERT_EQ(entry->second, expected.at(key));
            break;
        }
        case 2:
            map.insert_or_assign(key, value);
            expected.insert_or_assign(key, value);
            break;
        default:
            if (const auto entry = map.find(key); entry != map.end())
                map.erase(entry);
            expected.erase(key);
            break;
        }
        ASSERT_EQ(map.size(), expected.size()) << "step " << step;
        if (step % 16 != 0)
            continue;
        for (int number = 0; number < pool; ++number)
        {
            const Key probe = keyOf(number);
            const auto entry = map.find(probe);
            const auto wanted = expected.find(probe);
            ASSERT_EQ(entry != map.end(), wanted != expected.end()) << "step " << step << ", key " << number;
            if (entry != map.end())
            {
                ASSERT_EQ(entry->second, wanted->second);
            }
        }
        if (pick(0, 400) == 0)
        {
            map.clear();
            expected.clear();
        }
    }
    std::map<Key, int> walked(map.begin(), map.end());
    EXPECT_EQ(walked, expected);
}

TEST(FlatMapTest, FindsWhatAStandardMapFindsThroughInsertsAndErasures)
{
    // Keys that hash as the registry's do: addresses of aligned objects, and strings looked up by view.
    static const std::vector<std::max_align_t> objects(600);
    for (const std::uint32_t seed : Testing::SeedsToRun(20))
    {
        SCOPED_TRACE("QUOR_ASSETS_SEED=" + std::to_string(seed));
        const int pool = seed % 2 ? 40 : 600;
        FlatMap<const void*, int> byAddress;
        CompareWithStandardMap(
            byAddress, [](int number) -> const void* { return &objects[number]; }, seed, pool);
        FlatMap<std::string, int, StringHash, std::equal_to<>> byName;
        CompareWithStandardMap(
            byName, [](int number) { return "package.T" + std::to_string(number); }, seed, pool);
        EXPECT_EQ(byName.find(std::string_view("not.There")), byName.end());
    }
}

} // namespace
} // namespace QuorAssets2009
