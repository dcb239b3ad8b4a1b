#pragma once

#include <QuorAssets/model/packages/PackageItem.h>

#include <cstddef>

namespace QuorAssets2009
{

/// A package item that holds other package items, so that packages form a tree. The package owns its
/// items and deletes them with itself. Items are kept in the order of their addresses, and a property
/// path reaches them by position: "[2]" is the third item in that order, whatever its name.
class QUOR_ASSETS_API Package : public PackageItem
{
public:
    struct QUOR_ASSETS_LOCAL Impl;

    /// Stores `name`, normally a dotted package name, without checking it. No items.
    explicit Package(const char* name);
    /// Copies the name data and gives the copy its own clones of the items.
    Package(const Package& other);
    /// Deletes every item.
    ~Package() override;

    /// Copies the name data and the package link; the receiver keeps its own items.
    Package& operator=(const Package& other);

    /// A new package made with the copy constructor; the caller owns it.
    Package* Clone() const override;

    /// The empty path gives the package itself. A path that starts with an index below the item count
    /// goes on in that item with the rest of the path; anything else gives null.
    const IPathElement* Resolve(const PropertyPath& path) const override;
    IPathElement* Resolve(const PropertyPath& path) override;

    virtual std::size_t GetPackageItemCount() const;
    /// The item at `index` in address order, still the package's. Throws `IndexOutOfRangeException` at or
    /// past the count.
    virtual const PackageItem* GetPackageItemAt(std::size_t index) const;
    virtual PackageItem* GetPackageItemAt(std::size_t index);
    /// Takes `item` into the package, which then owns it, and sets `*index` (when `index` is not null) to
    /// its position. False, and nothing changes, when `item` is null or has an owner already (this package
    /// included; `*index` then gives its position here), and when it is this package or one that holds
    /// it, which would make the package own itself. The item's package link is not changed.
    virtual bool AddPackageItem(PackageItem* item, std::size_t* index);
    /// Takes `item` out without deleting it: it is the caller's again. False when the package does not
    /// hold it.
    virtual bool RemovePackageItem(PackageItem* item);
};

} // namespace QuorAssets2009
