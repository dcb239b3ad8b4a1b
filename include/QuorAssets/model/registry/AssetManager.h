#pragma once

#include <QuorAssets/foundation/IFileLoader.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/foundation/String.h>
#include <QuorAssets/foundation/Vector.h>

#include <cstddef>
#include <memory>

namespace QuorAssets2009
{

class ErrorManager;
class IAsset;
class IValue;
class TemplateManager;

/// The registry of assets by full name, and the place where paths to values inside assets are resolved.
/// Assets are loaded on demand from the asset files (extension "asset") of their package, found below the
/// manager's own search paths.
///
/// The manager owns the assets it accepted and the error manager it created; it borrows its template
/// manager (which owns it) and an error manager attached with `SetErrorManager`. Not copied: it stands
/// for the assets it owns.
class QUOR_ASSETS_API AssetManager : public IFileLoader
{
public:
    /// No assets, no search paths, no error manager. `manager` is borrowed and may be null.
    explicit AssetManager(TemplateManager* manager);
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;
    /// Deletes every asset it holds, and the error manager when it created it.
    ~AssetManager() override;

    /// Reads one asset file, whose assets join the manager. The file name is used as it is, and a file
    /// may be read any number of times. The first load creates an error manager when none is attached.
    /// The ends of the relation values of its assets are resolved when the load is over, so that they
    /// may name assets further down the file or in files that the load reads later.
    bool LoadFile(const char* fileName) override;

    /// Enters `asset` under its name; the manager owns it from then on. False, and the asset stays the
    /// caller's, when it is null, when the name is taken, or when the asset belongs to a package or to
    /// another manager.
    bool AddAsset(IAsset* asset);
    /// Takes `asset` out without deleting it: it is the caller's again. False when the manager does not
    /// hold this very asset.
    bool RemoveAsset(IAsset* asset);
    /// The asset of that full name, still the manager's. On a miss the asset files of its package (the
    /// text before the last '.') are read and the name looked up again: null when it is still missing.
    /// Every miss reads the package again, except while a load is under way: a package that it has read
    /// or is reading is not read a second time, so that no file makes loading recurse.
    IAsset* GetAsset(const char* name);
    /// Appends the full name of every asset held, in ascending byte order.
    void GetAssets(Vector<String>& names) const;

    /// The shortest leading part of `path` that names an asset; the whole `path` when none does. The
    /// assets held are looked at first; only when none of them matches is each part, shortest first,
    /// tried with `GetAsset`, which reads the package of each part that it misses.
    PropertyPath GetTopMostAssetPath(const PropertyPath& path);
    /// The value inside an asset that `path` names: the shortest leading part names the asset, the rest
    /// is resolved in its value. Null when nothing is found; no exception leaves it.
    IValue* ResolveValue(const PropertyPath& path);

    /// The asset search paths, as `PacMan` keeps them.
    bool AddSearchPath(const char* folder);
    bool RemoveSearchPath(const char* folder);
    /// Null at or past the number of search paths.
    const char* GetSearchPathAt(std::size_t index) const;

    ErrorManager* GetErrorManager() const;
    /// Attaches `manager`, which stays the caller's; null detaches. An error manager that this manager
    /// created is deleted, unless it is `manager` itself, which then stays attached and owned.
    void SetErrorManager(ErrorManager* manager);

    TemplateManager* GetTemplateManager() const;

private:
    friend struct AssetManagerAccess;

    struct QUOR_ASSETS_LOCAL Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace QuorAssets2009
