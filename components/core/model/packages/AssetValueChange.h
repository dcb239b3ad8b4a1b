#pragma once

#include <atomic>
#include <cstdint>

namespace QuorAssets2009
{

/// A count, over the whole process, of the changes that give an `Asset` another value or none. What a path
/// to the whole of such an asset resolves to is known while the count stays and the asset is still held.
/// The count is atomic, since registries in separate threads may change their assets at once.
class AssetValueChange
{
public:
    static std::uint64_t Current() { return sCount.load(std::memory_order_relaxed); }
    static void Note() { sCount.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<std::uint64_t> sCount = 1;
};

} // namespace QuorAssets2009
