#pragma once

#include "foundation/NamedObjectImpl.h"
#include "model/annotations/OwnedList.h"

#include <QuorAssets/model/annotations/Group.h>

namespace QuorAssets2009
{

using ViewItems = OwnedList<ViewItem, Group>;

struct ViewItem::Impl : NamedObject::Impl
{
    using NamedObject::Impl::Impl;
    /// A copy belongs to no group.
    Impl(const Impl& other) : NamedObject::Impl(other) {}

    Group* mOwner = nullptr; ///< Null while the item is the caller's.
};

struct Group::Impl : ViewItem::Impl
{
    using ViewItem::Impl::Impl;
    /// The name part only: the group that the copy is for clones the items.
    Impl(const Impl& other) : ViewItem::Impl(other) {}

    ViewItems mItems;
};

/// Gives `copy`, which holds nothing yet, clones of the items of `source`, in order and to any depth.
void CloneItems(Group& copy, const Group& source);

} // namespace QuorAssets2009
