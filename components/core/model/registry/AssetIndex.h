#pragma once

#include "foundation/Containers.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

class IAsset;
class PackageItem;

/// The assets that a manager holds, by the name under which each was entered. The entries lie in one
/// array, found by linear probing from their hash codes: entering an asset touches one place in memory
/// and allocates no node, and the array doubles when it is half full. A walk meets the entries in no
/// particular order.
class AssetIndex
{
public:
    /// An asset held, and the same object as a package item when it is one.
    struct Entry
    {
        IAsset* mAsset = nullptr; ///< Null in a free place.
        PackageItem* mItem = nullptr;
    };
    struct Held
    {
        std::string mName;
        Entry mEntry;
        std::size_t mHash = 0;
    };

    std::size_t Size() const { return mCount; }

    Held* Find(std::string_view name) { return Probe(name, StringHash()(name)); }
    const Held* Find(std::string_view name) const { return const_cast<AssetIndex*>(this)->Find(name); }

    /// The first entry that `match` accepts, or null.
    template <class Match>
    Held* FindIf(Match match)
    {
        for (Held& held : mPlaces)
            if (held.mEntry.mAsset && match(held))
                return &held;
        return nullptr;
    }

    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (const Held& held : mPlaces)
            if (held.mEntry.mAsset)
                visit(held);
    }

    /// Enters `entry`, whose asset is not null, under `name`; false when the name is taken.
    bool Insert(std::string_view name, Entry entry)
    {
        const std::size_t hash = StringHash()(name);
        if (Probe(name, hash))
            return false;
        if (2 * (mCount + 1) > mPlaces.size())
            Grow();
        mPlaces[FreePlace(hash)] = Held{std::string(name), entry, hash};
        ++mCount;
        return true;
    }

    /// Takes out `held`, which this index holds. The entries after it in its run move back, so that no
    /// search stops at the place it leaves.
    void Erase(Held* held)
    {
        const std::size_t mask = mPlaces.size() - 1;
        std::size_t hole = static_cast<std::size_t>(held - mPlaces.data());
        for (std::size_t next = (hole + 1) & mask; mPlaces[next].mEntry.mAsset; next = (next + 1) & mask)
        {
            // An entry may fill the hole unless its own place lies after the hole, up to where it is.
            const std::size_t home = mPlaces[next].mHash & mask;
            if (((next - home) & mask) >= ((next - hole) & mask))
            {
                mPlaces[hole] = std::move(mPlaces[next]);
                hole = next;
            }
        }
        mPlaces[hole] = Held{};
        --mCount;
    }

private:
    Held* Probe(std::string_view name, std::size_t hash)
    {
        if (mPlaces.empty())
            return nullptr;
        const std::size_t mask = mPlaces.size() - 1;
        for (std::size_t index = hash & mask; mPlaces[index].mEntry.mAsset; index = (index + 1) & mask)
            if (mPlaces[index].mHash == hash && mPlaces[index].mName == name)
                return &mPlaces[index];
        return nullptr;
    }

    std::size_t FreePlace(std::size_t hash) const
    {
        const std::size_t mask = mPlaces.size() - 1;
        std::size_t index = hash & mask;
        while (mPlaces[index].mEntry.mAsset)
            index = (index + 1) & mask;
        return index;
    }

    void Grow()
    {
        std::vector<Held> old =
            std::exchange(mPlaces, std::vector<Held>(mPlaces.empty() ? 16 : 2 * mPlaces.size()));
        for (Held& held : old)
            if (held.mEntry.mAsset)
                mPlaces[FreePlace(held.mHash)] = std::move(held);
    }

    /// A power of two in size, or empty.
    std::vector<Held> mPlaces;
    std::size_t mCount = 0;
};

} // namespace QuorAssets2009
