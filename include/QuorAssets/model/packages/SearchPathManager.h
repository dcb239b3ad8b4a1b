#pragma once

#include <QuorAssets/Export.h>

#include <cstddef>
#include <memory>

namespace QuorAssets2009
{

class IFileLoader;
class ISearchPath;

/// An ordered list of search paths and a table of file loaders by extension, for clients that present
/// or walk package folders themselves. It only keeps what it is given: it reads no folder, loads no file,
/// and deletes neither its search paths nor its loaders, which must outlive their registration.
class QUOR_ASSETS_API SearchPathManager
{
public:
    SearchPathManager();
    SearchPathManager(const SearchPathManager&) = delete;
    SearchPathManager& operator=(const SearchPathManager&) = delete;
    virtual ~SearchPathManager();

    /// Appends `path`, also when it is in the list already. False for null.
    bool AddSearchPath(ISearchPath* path);
    /// Removes the first entry that is `path`, keeping the order of the others. False when there is none.
    bool RemoveSearchPath(ISearchPath* path);
    std::size_t GetSearchPathCount() const;
    /// Null at or past the count.
    ISearchPath* GetSearchPathAt(std::size_t index) const;

    /// Maps `extension` (letter case counts) to `loader`. False, and the old mapping stays, when
    /// `extension` has a loader already or `loader` is null.
    bool RegisterFileLoader(const char* extension, IFileLoader* loader);
    /// False when `extension` had no loader.
    bool UnregisterFileLoader(const char* extension);

private:
    struct QUOR_ASSETS_LOCAL Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace QuorAssets2009
