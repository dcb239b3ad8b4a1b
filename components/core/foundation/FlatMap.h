#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

/// A hashed map that keeps its entries side by side in one array and finds them through a second array
/// of places (open addressing, linear probing), so that however many entries it holds it makes two
/// allocations, and walking or destroying it reads memory in order. The registry's indexes hold an entry
/// for every type; node-based tables cost each entry a block of its own.
///
/// Entries are in no particular order. Inserting or erasing moves entries: an iterator or reference to
/// an entry is good only until the map next changes. `Hash` and `Equal` may be transparent, so that a
/// map keyed by strings is searched by `std::string_view`.
template <class Key, class Value, class Hash = std::hash<Key>, class Equal = std::equal_to<Key>>
class FlatMap
{
public:
    using value_type = std::pair<Key, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    std::size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }
    iterator begin() { return mEntries.begin(); }
    iterator end() { return mEntries.end(); }
    const_iterator begin() const { return mEntries.begin(); }
    const_iterator end() const { return mEntries.end(); }

    template <class K>
    iterator find(const K& key)
    {
        const std::size_t place = PlaceOf(key, Code(key));
        return place == kNone ? end() : begin() + static_cast<std::ptrdiff_t>(mPlaces[place].mEntry - 1);
    }

    template <class K>
    const_iterator find(const K& key) const
    {
        return const_cast<FlatMap*>(this)->find(key);
    }

    template <class K>
    bool contains(const K& key) const
    {
        return PlaceOf(key, Code(key)) != kNone;
    }

    /// The entry of `key`, made from `value` when there is none: false then when it was there already.
    template <class K, class V>
    std::pair<iterator, bool> try_emplace(K&& key, V&& value)
    {
        const std::uint32_t code = Code(key);
        if (const std::size_t place = PlaceOf(key, code); place != kNone)
            return {begin() + static_cast<std::ptrdiff_t>(mPlaces[place].mEntry - 1), false};
        Reserve(mEntries.size() + 1);
        mEntries.emplace_back(std::forward<K>(key), std::forward<V>(value));
        Settle(mEntries.size(), code);
        return {end() - 1, true};
    }

    template <class K, class V>
    std::pair<iterator, bool> insert_or_assign(K&& key, V&& value)
    {
        auto [entry, added] = try_emplace(std::forward<K>(key), value);
        if (!added)
            entry->second = std::forward<V>(value);
        return {entry, added};
    }

    void erase(iterator entry) { erase(const_iterator(entry)); }

    /// Takes out the entry; the last entry takes its place.
    void erase(const_iterator entry)
    {
        const std::size_t index = static_cast<std::size_t>(entry - mEntries.cbegin());
        Unsettle(PlaceOfEntry(index));
        const std::size_t last = mEntries.size() - 1;
        if (index != last)
        {
            mPlaces[PlaceOfEntry(last)].mEntry = static_cast<std::uint32_t>(index + 1);
            mEntries[index] = std::move(mEntries[last]);
        }
        mEntries.pop_back();
    }

    template <class K>
    bool erase(const K& key)
    {
        const auto entry = find(key);
        if (entry == end())
            return false;
        erase(const_iterator(entry));
        return true;
    }

    void clear()
    {
        mEntries.clear();
        mPlaces.clear();
    }

private:
    /// An entry's number (one more than its index; 0 for a free place) and its hash code.
    struct Place
    {
        std::uint32_t mEntry = 0;
        std::uint32_t mCode = 0;
    };
    static constexpr std::size_t kNone = ~std::size_t(0);

    /// The bits of the hash that choose the place, mixed first: hashes of pointers, as the standard
    /// library makes them, differ only above their alignment.
    template <class K>
    static std::uint32_t Code(const K& key)
    {
        const std::uint64_t mixed = static_cast<std::uint64_t>(Hash()(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::uint32_t>(mixed >> 32);
    }

    std::size_t Mask() const { return mPlaces.size() - 1; }

    template <class K>
    std::size_t PlaceOf(const K& key, std::uint32_t code) const
    {
        if (mPlaces.empty())
            return kNone;
        for (std::size_t place = code & Mask();; place = (place + 1) & Mask())
        {
            const Place& at = mPlaces[place];
            if (at.mEntry == 0)
                return kNone;
            if (at.mCode == code && Equal()(mEntries[at.mEntry - 1].first, key))
                return place;
        }
    }

    std::size_t PlaceOfEntry(std::size_t index) const
    {
        for (std::size_t place = Code(mEntries[index].first) & Mask();; place = (place + 1) & Mask())
            if (mPlaces[place].mEntry == index + 1)
                return place;
    }

    void Settle(std::size_t number, std::uint32_t code)
    {
        std::size_t place = code & Mask();
        while (mPlaces[place].mEntry != 0)
            place = (place + 1) & Mask();
        mPlaces[place] = {static_cast<std::uint32_t>(number), code};
    }

    /// Frees `hole`, moving back the entries after it that would no longer be found past it.
    void Unsettle(std::size_t hole)
    {
        for (std::size_t next = (hole + 1) & Mask(); mPlaces[next].mEntry != 0; next = (next + 1) & Mask())
        {
            const std::size_t home = mPlaces[next].mCode & Mask();
            if (((next - home) & Mask()) >= ((next - hole) & Mask()))
            {
                mPlaces[hole] = mPlaces[next];
                hole = next;
            }
        }
        mPlaces[hole] = {};
    }

    /// Room for `count` entries with a quarter of the places free.
    void Reserve(std::size_t count)
    {
        if (4 * count <= 3 * mPlaces.size())
            return;
        std::size_t places = mPlaces.empty() ? 8 : 2 * mPlaces.size();
        while (4 * count > 3 * places)
            places *= 2;
        mPlaces.assign(places, Place{});
        for (std::size_t index = 0; index < mEntries.size(); ++index)
            Settle(index + 1, Code(mEntries[index].first));
        mEntries.reserve(places * 3 / 4);
    }

    std::vector<value_type> mEntries;
    std::vector<Place> mPlaces;
};

} // namespace QuorAssets2009
