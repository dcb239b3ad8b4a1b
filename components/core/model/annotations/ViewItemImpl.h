#pragma once

#include "foundation/NamedObjectImpl.h"

#include <QuorAssets/model/annotations/Group.h>

#include <memory>
#include <vector>

namespace QuorAssets2009
{

struct ViewItem::Impl : NamedObject::Impl
{
    using NamedObject::Impl::Impl;
    /// A copy belongs to no group.
    Impl(const Impl& other) : NamedObject::Impl(other) {}

    Group* mGroup = nullptr; ///< The group that owns the item; null while it is the caller's.
};

struct Group::Impl : ViewItem::Impl
{
    using ViewItem::Impl::Impl;
    /// The name part only: the group that the copy is for clones the items with `AdoptClonesOf`.
    Impl(const Impl& other) : ViewItem::Impl(other) {}

    /// Makes `item` the `owner`'s, before position `index` or last when `index` is past the end.
    void Adopt(Group& owner, ViewItem* item, std::size_t index);
    /// Gives `owner` a clone of each item of `source`, in order.
    void AdoptClonesOf(Group& owner, const Impl& source);
    /// Takes the item at `index` out of the list without deleting it.
    ViewItem* Release(std::size_t index);

    std::vector<std::unique_ptr<ViewItem>> mItems;
};

} // namespace QuorAssets2009
