#pragma once

#include "foundation/Containers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

class IAsset;
class PackageItem;

/// The assets that a manager holds, by the name under which each was entered. The entries lie side by
/// side in one array; a second array, a power of two in length and never more than half full, holds at
/// each place found by linear probing from the hash code of an entry's name the entry's position plus one
/// (zero for a free place). So entering an asset allocates no node, and each entry costs its own size and
/// a few bytes of places. The hash codes are not kept with the entries: working a name's code out again
/// when the places grow or a removal moves them costs little, and an index holds many entries. A walk meets
/// the entries in the order in which they were entered, but that a removal moves the last entry into the
/// position it frees. Entering or taking out an entry may move the others, so a `Held*` lasts until the next
/// change.
class AssetIndex
{
public:
    /// An asset held, and the same object as a package item when it is one.
    struct Entry
    {
        IAsset* mAsset = nullptr;
        PackageItem* mItem = nullptr;
    };
    struct Held
    {
        std::string mName;
        Entry mEntry;
    };

    std::size_t Size() const { return mHeld.size(); }

    Held* Find(std::string_view name)
    {
        // A name longer than any entered has no entry: the leading parts of a long path are looked up
        // without working out the hash code of each.
        if (name.size() > mLongest)
            return nullptr;
        const std::size_t place = Probe(name, HashOf(name));
        return place == kNowhere ? nullptr : &mHeld[mPlaces[place] - 1];
    }
    const Held* Find(std::string_view name) const { return const_cast<AssetIndex*>(this)->Find(name); }

    /// The first entry that `match` accepts, or null.
    template <class Match>
    Held* FindIf(Match match)
    {
        for (Held& held : mHeld)
            if (match(held))
                return &held;
        return nullptr;
    }

    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (const Held& held : mHeld)
            visit(held);
    }

    /// Enters `entry`, whose asset is not null, under `name`; false when the name is taken.
    bool Insert(std::string_view name, Entry entry)
    {
        const std::size_t hash = HashOf(name);
        if (Probe(name, hash) != kNowhere)
            return false;
        if (2 * (mHeld.size() + 1) > mPlaces.size())
            Grow();
        mHeld.push_back(Held{std::string(name), entry});
        mLongest = std::max(mLongest, name.size());
        mPlaces[FreePlace(hash)] = static_cast<Position>(mHeld.size());
        return true;
    }

    /// Takes out `held`, which this index holds. The places after its own in its run move back, so that
    /// no search stops at the place it leaves, and the last entry moves into its position.
    void Erase(Held* held)
    {
        const std::size_t position = static_cast<std::size_t>(held - mHeld.data());
        const std::size_t mask = mPlaces.size() - 1;
        std::size_t hole = PlaceOf(position);
        for (std::size_t next = (hole + 1) & mask; mPlaces[next] != 0; next = (next + 1) & mask)
        {
            // A place may fill the hole unless its entry's home lies after the hole, up to where it is.
            const std::size_t home = HashOf(mHeld[mPlaces[next] - 1].mName) & mask;
            if (((next - home) & mask) >= ((next - hole) & mask))
            {
                mPlaces[hole] = mPlaces[next];
                hole = next;
            }
        }
        mPlaces[hole] = 0;
        if (const std::size_t last = mHeld.size() - 1; position != last)
        {
            mPlaces[PlaceOf(last)] = static_cast<Position>(position + 1);
            mHeld[position] = std::move(mHeld[last]);
        }
        mHeld.pop_back();
        if (mHeld.empty())
            mLongest = 0;
    }

private:
    /// An entry's position plus one; far more than any manager holds.
    using Position = std::uint32_t;
    static constexpr std::size_t kNowhere = ~std::size_t{0};

    static std::size_t HashOf(std::string_view name) { return StringHash()(name); }

    /// The place of the entry named `name`, whose hash code is `hash`, or `kNowhere`.
    std::size_t Probe(std::string_view name, std::size_t hash) const
    {
        if (mPlaces.empty())
            return kNowhere;
        const std::size_t mask = mPlaces.size() - 1;
        for (std::size_t index = hash & mask; mPlaces[index] != 0; index = (index + 1) & mask)
            if (mHeld[mPlaces[index] - 1].mName == name)
                return index;
        return kNowhere;
    }

    /// The place of the entry at `position`, which is held.
    std::size_t PlaceOf(std::size_t position) const
    {
        const std::size_t mask = mPlaces.size() - 1;
        std::size_t index = HashOf(mHeld[position].mName) & mask;
        while (mPlaces[index] != position + 1)
            index = (index + 1) & mask;
        return index;
    }

    std::size_t FreePlace(std::size_t hash) const
    {
        const std::size_t mask = mPlaces.size() - 1;
        std::size_t index = hash & mask;
        while (mPlaces[index] != 0)
            index = (index + 1) & mask;
        return index;
    }

    void Grow()
    {
        mPlaces.assign(mPlaces.empty() ? 16 : 2 * mPlaces.size(), 0);
        for (std::size_t position = 0; position < mHeld.size(); ++position)
            mPlaces[FreePlace(HashOf(mHeld[position].mName))] = static_cast<Position>(position + 1);
    }

    std::vector<Held> mHeld;
    std::vector<Position> mPlaces;
    /// At least the length of the longest name held: it grows with the names entered, and goes back to
    /// nothing when the last entry goes.
    std::size_t mLongest = 0;
};

} // namespace QuorAssets2009
