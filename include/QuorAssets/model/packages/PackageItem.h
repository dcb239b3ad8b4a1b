#pragma once

#include <QuorAssets/foundation/NamedObject.h>
#include <QuorAssets/model/values/IValue.h>

namespace QuorAssets2009
{

class Package;

/// Anything that lives in a package. Only subclasses are made: they give `Clone` and `Resolve`.
///
/// An item has at most one owner, which deletes it: the `Package` or the `AssetManager` that accepted it.
/// Both refuse an item that has an owner already. An item deleted while it still has one leaves it first,
/// so that the owner never deletes it a second time.
///
/// The package link is independent of ownership: it is what `SetPackage` last set, and reads as null once
/// that package is deleted.
class QUOR_ASSETS_API PackageItem : public NamedObject, public IPathElement
{
public:
    /// The private data, which subclasses inside the library extend.
    struct QUOR_ASSETS_LOCAL Impl;

    /// Stores `name` without checking it. The item is in no package.
    explicit PackageItem(const char* name);
    /// Copies the name, labels, descriptions and comment. The copy is in no package and has no owner.
    PackageItem(const PackageItem& other);
    ~PackageItem() override;

    /// Copies the name data and the package link; the owner stays.
    PackageItem& operator=(const PackageItem& other);

    virtual const Package* GetPackage() const;
    virtual Package* GetPackage();

protected:
    /// Takes ownership of `impl`.
    explicit PackageItem(Impl* impl);

    /// Links the item to `package`, which it does not own.
    virtual void SetPackage(Package* package);
};

} // namespace QuorAssets2009
