#pragma once

#include "foundation/NamedObjectImpl.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace QuorAssets2009
{

/// The items of an owner that holds each of them alone, in order: a group's view items, a set's bindings.
///
/// Each item points back at its owner (`Item::Impl::mOwner`), which keeps the list as `Owner::Impl::mItems`.
/// So an item that has an owner is refused by a second one, and an item that a client deletes leaves the
/// list instead of being deleted again with it.
template <class Item, class Owner>
class OwnedList
{
public:
    static constexpr std::size_t kEnd = static_cast<std::size_t>(-1);

    OwnedList() = default;
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;
    /// Deletes the items. Each is set free first, so that it does not look for itself in the list of an owner
    /// that is going.
    ~OwnedList()
    {
        for (const auto& item : mItems)
            ImplOf(*item).mOwner = nullptr;
    }

    static Owner* OwnerOf(const Item& item) { return ImplOf(item).mOwner; }

    std::size_t Size() const { return mItems.size(); }
    /// Null past the end.
    Item* At(std::size_t index) const { return index < mItems.size() ? mItems[index].get() : nullptr; }

    /// Makes `item` the `owner`'s, before position `index`, or last when `index` is past the end. False, and
    /// nothing changes, when `item` is null or has an owner already.
    bool Adopt(Owner& owner, Item* item, std::size_t index = kEnd)
    {
        if (!item || OwnerOf(*item))
            return false;
        mItems.emplace(mItems.begin() + static_cast<std::ptrdiff_t>(std::min(index, mItems.size())), item);
        ImplOf(*item).mOwner = &owner;
        return true;
    }

    /// Gives `owner` a clone of each item of `source`, in order.
    void AdoptClonesOf(Owner& owner, const OwnedList& source)
    {
        mItems.reserve(mItems.size() + source.mItems.size());
        for (const auto& item : source.mItems)
            Adopt(owner, item->Clone());
    }

    /// Takes the item at `index` out without deleting it; null past the end.
    Item* Release(std::size_t index)
    {
        if (index >= mItems.size())
            return nullptr;
        Item* item = mItems[index].release();
        mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(index));
        ImplOf(*item).mOwner = nullptr;
        return item;
    }

    /// Takes `item` out of its owner's list, when it has an owner, without deleting it.
    static void Leave(Item& item)
    {
        if (Owner* owner = OwnerOf(item))
        {
            OwnedList& list = ImplOf(*owner).mItems;
            const auto found = std::find_if(list.mItems.begin(), list.mItems.end(),
                                            [&item](const auto& held) { return held.get() == &item; });
            list.Release(static_cast<std::size_t>(found - list.mItems.begin()));
        }
    }

private:
    std::vector<std::unique_ptr<Item>> mItems;
};

} // namespace QuorAssets2009
