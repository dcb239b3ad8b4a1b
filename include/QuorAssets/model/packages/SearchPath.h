#pragma once

#include <QuorAssets/foundation/String.h>
#include <QuorAssets/model/values/IValue.h>

#include <cstddef>

namespace QuorAssets2009
{

class Package;

/// A source of packages that can be copied.
class QUOR_ASSETS_API ISearchPath : public IClonable
{
public:
    ~ISearchPath() override;

    /// A new search path of the same kind; the caller owns it.
    ISearchPath* Clone() const override = 0;
    virtual bool ReadPackage(Package* package) const = 0;
};

/// A search path over a folder on disk, whose sub-folders are packages.
///
/// The package tree is built by `EnumeratePackages`, which subclasses call: `ReadPackage` itself reads
/// nothing.
class QUOR_ASSETS_API SearchPath : public ISearchPath
{
public:
    /// Stores `root` as it is, without normalising it. It should end with a separator, so that the
    /// folders below it get package names that do not start with '.'.
    explicit SearchPath(const char* root);
    SearchPath(const SearchPath& other);
    SearchPath& operator=(const SearchPath& other);
    ~SearchPath() override;

    SearchPath* Clone() const override;
    /// Does nothing and answers true.
    bool ReadPackage(Package* package) const override;

protected:
    /// Adds to `parent` one new package for each folder directly in the root joined with `relative`, and
    /// to each of those the packages of its own sub-folders, depth first. A package is named with the
    /// folder's path from the root, each separator turned into '.'; one that `parent` refuses is deleted.
    /// A linked folder that leads back to a folder of the walk is a package, but its folders are not.
    /// Nothing happens when `parent` is null or the folder cannot be read. Answers 0.
    std::size_t EnumeratePackages(const char* relative, Package* parent) const;

private:
    String mRoot;
};

} // namespace QuorAssets2009
