#pragma once

#include "model/packages/PackageItemImpl.h"

#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/foundation/PacMan.h>
#include <QuorAssets/model/registry/AssetManager.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace QuorAssets2009
{

struct AssetManager::Impl : ItemOwner
{
    /// An asset held, and the same object as a package item when it is one.
    struct Entry
    {
        IAsset* mAsset;
        PackageItem* mItem;
    };
    /// By the name under which each asset was entered, in byte order.
    using Table = std::map<std::string, Entry, std::less<>>;

    explicit Impl(TemplateManager* manager) : mTemplateManager(manager) {}

    /// The entry of this very asset: under its name, or under a former one.
    Table::iterator Find(const IAsset& asset);
    void Forget(PackageItem& item) override;

    /// The error manager that a load reports to: the attached one, or a new one that this manager owns.
    ErrorManager& ErrorManagerForLoading();

    Table mAssets;
    PacMan mPackageManager;
    TemplateManager* mTemplateManager;
    ErrorManager* mErrorManager = nullptr;
    std::unique_ptr<ErrorManager> mOwnedErrorManager; ///< Null unless `mErrorManager` was made here.
};

} // namespace QuorAssets2009
