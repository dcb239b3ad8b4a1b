#pragma once

#include "foundation/NamedObjectImpl.h"

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/packages/PackageItem.h>

namespace QuorAssets2009
{

/// Whatever deletes the package items it accepted: a package or an asset manager. An item has at most
/// one owner at a time.
class ItemOwner
{
public:
    /// Makes this the owner of `item`. False, and nothing changes, when the item has an owner already.
    bool Claim(PackageItem& item);
    /// The item has no owner from then on; it is whoever's took it out.
    static void Release(PackageItem& item);
    static ItemOwner* OwnerOf(const PackageItem& item);

    /// Drops `item`, which is being deleted, from what the owner holds. The item's name and its private
    /// data are still there; the parts of its subclasses are gone.
    virtual void Forget(PackageItem& item) = 0;
    /// One of the items held, an asset, was given another value or none.
    virtual void ValueChanged() {}

protected:
    ItemOwner() = default;
    ItemOwner(const ItemOwner&) = default;
    ItemOwner& operator=(const ItemOwner&) = default;
    virtual ~ItemOwner() = default;
};

struct PackageItem::Impl : NamedObject::Impl
{
    using NamedObject::Impl::Impl;
    /// The copy is in no package and has no owner.
    Impl(const Impl& other) : NamedObject::Impl(other) {}

    Link<Package> mPackage;
    ItemOwner* mOwner = nullptr;
};

} // namespace QuorAssets2009
