#pragma once

#include "foundation/Containers.h"
#include "foundation/FlatMap.h"
#include "foundation/Text.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QuorAssets2009
{

/// Orders by `GetKey`, as unsigned bytes: the order of every container of the registry.
struct TypeKeyLess
{
    template <class T>
    bool operator()(const T* a, const T* b) const
    {
        return std::strcmp(a->GetKey(), b->GetKey()) < 0;
    }
};

/// The registered types of one kind: in key order for the walks and the positions, and found by key
/// through a hash.
///
/// An element that is added or moved waits at the end, and one that is taken out leaves a gap, until the
/// order is next asked for; so filling or emptying the list one element at a time costs time in
/// proportion to its length. An element is filed under its key when it comes and when it moves: a type
/// whose key changes says so (`Reposition`).
template <class T>
class TypeList
{
public:
    std::size_t size() const { return mPlaces.size(); }
    bool empty() const { return mPlaces.empty(); }
    T* operator[](std::size_t index) const { return Ordered()[index]; }
    auto begin() const { return Ordered().begin(); }
    auto end() const { return Ordered().end(); }

    /// Whether this very object is held.
    bool contains(const T* item) const { return mPlaces.contains(item); }

    /// The element with that key, or null.
    T* get(std::string_view key) const
    {
        const auto holders = mHolders.find(key);
        if (holders == mHolders.end())
            return nullptr;
        const Holders& held = holders->second;
        if (held.mOnly && held.mCount == 1 && IsText(held.mOnly->GetKey(), key))
            return held.mOnly;
        // Several have the key since a rename: the one that a search of the order meets first.
        std::size_t index = 0;
        return Search(key, index) ? Ordered()[index] : nullptr;
    }

    /// The position of the first element whose key is not less than `key`.
    std::size_t LowerBound(std::string_view key) const
    {
        const std::vector<T*>& items = Ordered();
        return static_cast<std::size_t>(std::lower_bound(items.begin(), items.end(), key,
                                                         [](const T* item, std::string_view wanted) {
                                                             return ViewOf(item->GetKey()) < wanted;
                                                         }) -
                                        items.begin());
    }

    /// The elements filed under a key made of `stem`, a '#' and text without another '#' (the versions of
    /// a template are filed under its full name, '#' and the version's number), in no particular order;
    /// null for none.
    /// The first question files every element so; from then on each element is filed as it comes and goes,
    /// so that the answer costs what the family holds, whatever else was added since, and the order need
    /// not be worked out again for it.
    const std::vector<T*>* Family(std::string_view stem) const
    {
        if (!mFamilies)
        {
            mFamilies.emplace();
            for (const auto& [item, place] : mPlaces)
                JoinFamily(const_cast<T*>(item), place.mKey);
        }
        const auto family = mFamilies->find(stem);
        return family == mFamilies->end() ? nullptr : &family->second;
    }

    /// False, and nothing changes, when the key is taken.
    bool add_unique(T* item)
    {
        const std::string_view key = ViewOf(item->GetKey());
        if (mPlaces.contains(item))
            return false;
        const auto [holders, added] = mHolders.try_emplace(std::string(key), Holders{item, 1});
        if (added)
            Append(item, holders->first);
        return added;
    }

    /// Takes out this very object, whatever its key is now; false when it is not held.
    bool Withdraw(const T* item)
    {
        const auto place = mPlaces.find(item);
        if (place == mPlaces.end())
            return false;
        Unfile(place->second.mKey);
        LeaveFamily(item, place->second.mKey);
        mItems[place->second.mIndex] = nullptr;
        mGaps = true;
        mPlaces.erase(place);
        return true;
    }

    /// Files `item` under the key it has now; nothing happens when it is not held. A renamed element may
    /// share its key with another, and then comes after it in the order.
    void Reposition(T* item)
    {
        if (!mPlaces.contains(item))
            return;
        Withdraw(item);
        std::string key(ViewOf(item->GetKey()));
        auto [holders, added] = mHolders.try_emplace(key, Holders{item, 0});
        if (++holders->second.mCount > 1)
            holders->second.mOnly = nullptr;
        Append(item, std::move(key));
    }

    /// Empties the list and hands back what it held, in no particular order.
    std::vector<T*> TakeAll()
    {
        std::vector<T*> items = std::move(mItems);
        std::erase(items, nullptr);
        clear();
        return items;
    }

    void clear()
    {
        mItems.clear();
        mSorted = 0;
        mGaps = false;
        mPlaces.clear();
        mHolders.clear();
        mFamilies.reset();
    }

private:
    /// How many elements are filed under one key; `mOnly` is the element when it has been the only one
    /// since it came, and null once the key was shared.
    struct Holders
    {
        T* mOnly;
        std::size_t mCount;
    };

    /// Where an element stands in `mItems`, and the key it is filed under.
    struct Place
    {
        std::string mKey;
        std::size_t mIndex;
    };

    void Append(T* item, std::string key)
    {
        if (mFamilies)
            JoinFamily(item, key);
        mPlaces.insert_or_assign(item, Place{std::move(key), mItems.size()});
        mItems.push_back(item);
    }

    /// The stem of a key that `Family` files under, if it has one.
    static std::optional<std::string_view> StemOf(std::string_view key)
    {
        const std::size_t mark = key.rfind('#');
        return mark == std::string_view::npos ? std::nullopt : std::optional(key.substr(0, mark));
    }

    void JoinFamily(T* item, std::string_view key) const
    {
        if (const auto stem = StemOf(key))
            mFamilies->try_emplace(std::string(*stem), std::vector<T*>()).first->second.push_back(item);
    }

    void LeaveFamily(const T* item, std::string_view key)
    {
        const auto stem = mFamilies ? StemOf(key) : std::nullopt;
        if (!stem)
            return;
        const auto family = mFamilies->find(*stem);
        std::vector<T*>& members = family->second;
        // A family is the versions of one name: few, and found by a look along them.
        const auto member = std::find(members.begin(), members.end(), item);
        *member = members.back();
        members.pop_back();
        if (members.empty())
            mFamilies->erase(family);
    }

    void Unfile(const std::string& key)
    {
        const auto holders = mHolders.find(key);
        if (--holders->second.mCount == 0)
            mHolders.erase(holders);
    }

    /// The elements in key order, with what waited put in its place.
    const std::vector<T*>& Ordered() const
    {
        if (!mGaps && mSorted == mItems.size())
            return mItems;
        // Each key is read once, not at every comparison.
        struct Keyed
        {
            std::string_view mKey;
            T* mItem;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(mPlaces.size());
        std::size_t sorted = 0;
        for (std::size_t index = 0; index < mItems.size(); ++index)
            if (T* item = mItems[index])
            {
                keyed.push_back({ViewOf(item->GetKey()), item});
                sorted += index < mSorted ? 1 : 0;
            }
        const auto byKey = [](const Keyed& a, const Keyed& b) { return a.mKey < b.mKey; };
        const auto middle = keyed.begin() + static_cast<std::ptrdiff_t>(sorted);
        // Stable, so that elements of one key stand in the order in which they came.
        std::stable_sort(middle, keyed.end(), byKey);
        std::inplace_merge(keyed.begin(), middle, keyed.end(), byKey);
        mItems.clear();
        for (const Keyed& entry : keyed)
        {
            mPlaces.find(entry.mItem)->second.mIndex = mItems.size();
            mItems.push_back(entry.mItem);
        }
        mSorted = mItems.size();
        mGaps = false;
        return mItems;
    }

    /// The search of the former sorted container, which meets one of several equal keys by halving.
    bool Search(std::string_view key, std::size_t& index) const
    {
        const std::vector<T*>& items = Ordered();
        std::size_t low = 0;
        for (std::size_t high = items.size(); low < high;)
        {
            index = (low + high) / 2;
            const int order = ViewOf(items[index]->GetKey()).compare(key);
            if (order > 0)
                high = index;
            else if (order < 0)
                low = index + 1;
            else
                return true;
        }
        return false;
    }

    mutable std::vector<T*> mItems;
    /// How many elements at the front of `mItems` are in order; whether any place there is empty.
    mutable std::size_t mSorted = 0;
    mutable bool mGaps = false;
    // Flat tables: the registry holds an entry in each for every type.
    mutable FlatMap<const T*, Place> mPlaces;
    FlatMap<std::string, Holders, StringHash, std::equal_to<>> mHolders;
    /// The elements by the stem of their keys, from the first question of `Family` on.
    mutable std::optional<FlatMap<std::string, std::vector<T*>, StringHash, std::equal_to<>>> mFamilies;
};

} // namespace QuorAssets2009
