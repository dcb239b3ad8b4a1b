#include "model/registry/AssetIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>

namespace QuorAssets2009
{
namespace
{

// The index must behave as a map from names to entries whatever the order of insertions and removals,
// also when probing runs wrap round the end of the places and removals shift them back. Few distinct
// names in a small table make long runs and many collisions.
TEST(AssetIndex, BehavesAsAMapUnderRandomInsertionsAndRemovals)
{
    for (std::uint64_t seed = 1; seed <= 40; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937_64 random(seed);
        AssetIndex index;
        std::map<std::string, IAsset*> expected;
        const std::size_t names = 4 + seed * 5;
        for (int step = 0; step < 3000; ++step)
        {
            std::string name = "a";
            name += std::to_string(random() % names);
            auto* asset = reinterpret_cast<IAsset*>(static_cast<std::uintptr_t>(step + 1) * 16);
            switch (random() % 3)
            {
            case 0:
                ASSERT_EQ(index.Insert(name, {asset, nullptr}), expected.emplace(name, asset).second);
                break;
            case 1:
                if (AssetIndex::Held* held = index.Find(name))
                {
                    ASSERT_EQ(expected.count(name), 1u);
                    index.Erase(held);
                    expected.erase(name);
                }
                break;
            default:
                break;
            }
            ASSERT_EQ(index.Size(), expected.size());
            const AssetIndex::Held* found = index.Find(name);
            const auto place = expected.find(name);
            ASSERT_EQ(found != nullptr, place != expected.end());
            if (found)
            {
                ASSERT_EQ(found->mEntry.mAsset, place->second);
            }
        }
        std::size_t walked = 0;
        index.ForEach([&](const AssetIndex::Held& held) {
            ++walked;
            const auto place = expected.find(held.mName);
            ASSERT_NE(place, expected.end());
            EXPECT_EQ(held.mEntry.mAsset, place->second);
        });
        EXPECT_EQ(walked, expected.size());
        for (const auto& [name, asset] : expected)
            ASSERT_NE(index.Find(name), nullptr) << name;
    }
}

} // namespace
} // namespace QuorAssets2009
