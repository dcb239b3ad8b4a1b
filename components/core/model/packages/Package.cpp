/*
 * Implements a package as a sorted list of items that it owns and deletes. An item enters by being
 * claimed, which fails if it has an owner already, and leaves by being released to the caller or
 * by being deleted, when it calls back through `Forget`. Copying clones the items, and paths are
 * resolved by index, one level at a time.
 */
#include "foundation/sorted_vector.h"
#include "model/packages/PackageItemImpl.h"

#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/model/packages/Package.h>

#include <memory>
#include <utility>

namespace QuorAssets2009
{

struct Package::Impl : PackageItem::Impl, ItemOwner
{
    using PackageItem::Impl::Impl;
    /// The items are not copied here: the package clones them.
    Impl(const Impl& other) : PackageItem::Impl(other), ItemOwner() {}

    // Called from the item's destructor, so the pointer is only dropped; there is nothing to
    // release or delete.
    void Forget(PackageItem& item) override { mItems.remove(&item); }

    /// Whether this package is `other` or lies somewhere inside it.
    bool IsWithin(const ItemOwner& other) const
    {
        for (const Impl* package = this; package; package = dynamic_cast<const Impl*>(package->mOwner))
        {
            if (package == &other)
                return true;
        }
        return false;
    }

    PackageItem* ItemAt(std::size_t index) const
    {
        if (index >= mItems.size())
            throw IndexOutOfRangeException();
        return mItems[index];
    }

    sorted_vector<PackageItem*> mItems;
};

namespace
{

/// A clone of `item` as a package item. Clones come back as `IPathElement`, since a subclass may be an
/// item through more than one base.
std::unique_ptr<PackageItem> CloneItem(const PackageItem& item)
{
    std::unique_ptr<IPathElement> clone(item.Clone());
    // The first pointer gives up the clone only once the cast has succeeded; a clone that is no
    // package item is deleted on return.
    if (auto* cloned = dynamic_cast<PackageItem*>(clone.get()))
    {
        static_cast<void>(clone.release());
        return std::unique_ptr<PackageItem>(cloned);
    }
    return nullptr;
}

} // namespace

Package::Package(const char* name) : PackageItem(new Impl(name)) {}

Package::Package(const Package& other) : PackageItem(new Impl(ImplOf(other)))
{
    // Cloning an item that is itself a package runs this constructor again, so nested packages are
    // copied to any depth. A clone that is refused stays with its `unique_ptr` and is deleted.
    for (const PackageItem* item : ImplOf(other).mItems)
    {
        std::size_t index = 0;
        if (std::unique_ptr<PackageItem> clone = CloneItem(*item);
            clone && AddPackageItem(clone.get(), &index))
            static_cast<void>(clone.release());
    }
}

Package::~Package()
{
    Impl& impl = ImplOf(*this);
    // The loop runs over a copy, and the list is emptied first, so that nothing reaches an item
    // already deleted.
    const std::vector<PackageItem*> items(impl.mItems.begin(), impl.mItems.end());
    impl.mItems.clear();
    for (PackageItem* item : items)
    {
        // Without an owner, the item's destructor does not call back into this package. Listers
        // that watch the item are still told, since releasing leaves the watch in place.
        ItemOwner::Release(*item);
        delete item;
    }
}

Package& Package::operator=(const Package& other)
{
    PackageItem::operator=(other);
    return *this;
}

Package* Package::Clone() const
{
    return new Package(*this);
}

const IPathElement* Package::Resolve(const PropertyPath& path) const
{
    return const_cast<Package*>(this)->Resolve(path);
}

IPathElement* Package::Resolve(const PropertyPath& path)
{
    if (path.GetElementCount() == 0)
        return this;
    const int index = path.GetElement(0).GetIndex();
    // Checked here because `GetPackageItemAt` would throw, while a path that leads nowhere gives
    // null. With three items, index 3 gives null and index 2 passes the remaining path to the last
    // item.
    if (index < 0 || static_cast<std::size_t>(index) >= GetPackageItemCount())
        return nullptr;
    return GetPackageItemAt(static_cast<std::size_t>(index))->Resolve(path.GetSecond());
}

std::size_t Package::GetPackageItemCount() const
{
    return ImplOf(*this).mItems.size();
}

const PackageItem* Package::GetPackageItemAt(std::size_t index) const
{
    return ImplOf(*this).ItemAt(index);
}

PackageItem* Package::GetPackageItemAt(std::size_t index)
{
    return ImplOf(*this).ItemAt(index);
}

bool Package::AddPackageItem(PackageItem* item, std::size_t* index)
{
    Impl& impl = ImplOf(*this);
    std::size_t position = 0;
    const bool found = item && impl.mItems.find(item, position);
    // Written for any item that is not null, even one that is then refused; for an item already
    // listed it is where that item lies.
    if (index && item)
        *index = position;
    if (!item || found)
        return false;
    if (auto* package = dynamic_cast<Package*>(item); package && impl.IsWithin(ImplOf(*package)))
        return false;
    // Comes after the other checks because it changes the item, which a refusal must leave as it
    // was.
    if (!impl.Claim(*item))
        return false;
    impl.mItems.add_unique(item, position);
    return true;
}

bool Package::RemovePackageItem(PackageItem* item)
{
    Impl& impl = ImplOf(*this);
    // An item that is not listed here is left alone, so this cannot strip an item from another
    // owner.
    if (!item || !impl.mItems.remove(item))
        return false;
    ItemOwner::Release(*item);
    return true;
}

} // namespace QuorAssets2009
