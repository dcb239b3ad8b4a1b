#pragma once

#include "foundation/NamedObjectImpl.h"

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/packages/PackageItem.h>

namespace QuorAssets2009
{

class ItemWatch;

/// A list that holds items it does not own, such as the items of an enumeration, and lets go of each that
/// is deleted while it is listed.
class ItemLister
{
public:
    /// `item` is being deleted, as for `ItemOwner::Forget`; the lister lists it no longer.
    virtual void Unlisted(const PackageItem& item) = 0;

protected:
    ItemLister() = default;
    ItemLister(const ItemLister&) = default;
    ItemLister& operator=(const ItemLister&) = default;
    ~ItemLister() = default;
};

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

    /// Tells `lister` when `item` is deleted, until `Unwatch`; as often as it was given. Only the items
    /// that some lister watches pay for it.
    static void Watch(PackageItem& item, ItemLister& lister);
    static void Unwatch(PackageItem& item, ItemLister& lister);
    /// This owner as the stand-in that keeps the listers of an item, or null.
    virtual ItemWatch* AsWatch() { return nullptr; }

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
