#pragma once

#include <QuorAssets/foundation/Object.h>

#include <cstddef>
#include <memory>

namespace QuorAssets2009
{

class Package;
class PackageItem;

/// One file of a package: its name, its extension and the package items it lists, in the order given.
/// A file owns none of them: an item or a package that is deleted reads as null here from then on.
class QUOR_ASSETS_API File : public Object
{
public:
    /// No items, in no package.
    File(const char* name, const char* extension);
    /// The same name, extension and items; the copy is in no package.
    File(const File& other);
    ~File() override;

    /// Copies the name, the extension, the items and the package link.
    File& operator=(const File& other);

    /// A new file made with the copy constructor; the caller owns it.
    virtual File* Clone() const;

    const char* GetName() const;
    const char* GetExtension() const;

    virtual std::size_t GetPackageItemCount() const;
    /// Throws `IndexOutOfRangeException` at or past the count.
    virtual const PackageItem* GetPackageItemAt(std::size_t index) const;
    virtual PackageItem* GetPackageItemAt(std::size_t index);
    /// Inserts `item` before position `index`; the count appends. Throws `IndexOutOfRangeException` past
    /// the count.
    virtual bool AddPackageItemAt(PackageItem* item, std::size_t index);
    /// Removes the entry at `index`, or the last one when `index` is past it. False when there is none.
    virtual bool RemovePackageItemAt(std::size_t index);

    virtual const Package* GetPackage() const;
    virtual Package* GetPackage();

protected:
    /// Links the file to `package`, which it does not own.
    virtual void SetPackage(Package* package);

private:
    struct QUOR_ASSETS_LOCAL Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace QuorAssets2009
