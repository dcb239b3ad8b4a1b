#include "foundation/Containers.h"
#include "foundation/PackageFolders.h"
#include "foundation/Text.h"
#include "model/registry/AssetManagerImpl.h"

#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/values/ArrayValue.h>
#include <QuorAssets/model/values/FunctionValue.h>
#include <QuorAssets/model/values/Instance.h>
#include <QuorAssets/model/values/ReferenceValue.h>
#include <QuorAssets/model/values/RelationValue.h>
#include <QuorAssets/model/values/ScalarValues.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

namespace
{

constexpr const char* kAssetExtension = "asset";

/// Whether `value` is of one of the library's value classes, each of which the empty path names itself,
/// whatever it holds. A client's class may answer otherwise.
bool NamesItself(const IValue& value)
{
    const std::type_info& type = typeid(value);
#define QUOR_ASSETS_IS_NUMERIC_VALUE(T) || type == typeid(NumericValue<T>)
    return type == typeid(Instance) || type == typeid(ArrayValue) || type == typeid(ReferenceValue) ||
           type == typeid(StringValue) || type == typeid(BoolValue) || type == typeid(FunctionValue) ||
           type == typeid(RelationValue) QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_IS_NUMERIC_VALUE);
#undef QUOR_ASSETS_IS_NUMERIC_VALUE
}

/// Whether what the empty path names in `asset` stays the same for as long as the asset holds the same
/// value: the library's asset hands the path to its value, and the library's values name themselves.
bool StaysWhileTheValueDoes(const IAsset& asset)
{
    if (typeid(asset) != typeid(Asset))
        return false;
    const IValue* value = asset.GetValue();
    return value && NamesItself(*value);
}

} // namespace

AssetManager::Impl::Table::Held* AssetManager::Impl::Find(const IAsset& asset)
{
    if (Table::Held* byName = mAssets.Find(ViewOf(asset.GetName()));
        byName && byName->mEntry.mAsset == &asset)
        return byName;
    return mAssets.FindIf([&](const Table::Held& held) { return held.mEntry.mAsset == &asset; });
}

void AssetManager::Impl::Forget(PackageItem& item)
{
    Changed();
    // The asset side of `item` is gone, so the entry is found by the item's address.
    const auto isItem = [&](const Table::Held& held) { return held.mEntry.mItem == &item; };
    if (Table::Held* byName = mAssets.Find(ViewOf(item.NamedObject::GetName())); byName && isItem(*byName))
    {
        mAssets.Erase(byName);
        return;
    }
    while (Table::Held* held = mAssets.FindIf(isItem))
        mAssets.Erase(held);
}

bool AssetManager::Impl::IsKnownAbsent(std::string_view package) const
{
    if (!mAbsentPackage)
        return false;
    // Every folder of a package lies below the search path, which the empty package stands for.
    const std::string_view absent = *mAbsentPackage;
    return absent.empty() || package == absent ||
           (package.size() > absent.size() && package.starts_with(absent) && package[absent.size()] == '.');
}

void AssetManager::Impl::LoadPackage(std::string_view package)
{
    if (mPackagesLoaded.contains(package) || IsKnownAbsent(package))
        return;
    if (!MayHavePackageFolder(mPackageManager, package))
    {
        mAbsentPackage.emplace(package);
        return;
    }
    mPackagesLoaded.emplace(package);
    mPackagesEverLoaded.emplace(package);
    mPackageManager.LoadPackage(std::string(package).c_str(), kAssetExtension);
}

IAsset* AssetManager::Impl::Held(std::string_view name) const
{
    const Table::Held* found = mAssets.Find(name);
    return found ? found->mEntry.mAsset : nullptr;
}

IAsset* AssetManager::Impl::GetAsset(AssetManager& manager, std::string_view name)
{
    if (IAsset* asset = Held(name))
        return asset;
    {
        const LoadScope scope(manager);
        LoadPackage(PackageOf(name));
    }
    return Held(name);
}

std::pair<std::size_t, IAsset*> AssetManager::Impl::FindHeld(const PropertyPath& path) const
{
    for (std::size_t count = 1; count <= path.GetElementCount(); ++count)
        if (IAsset* asset = Held(path.GetText(count)))
            return {count, asset};
    return {0, nullptr};
}

std::pair<std::size_t, IAsset*> AssetManager::Impl::FindLoaded(AssetManager& manager,
                                                               const PropertyPath& path)
{
    // One scope for both rounds: the second reads no package that the first has read.
    const LoadScope scope(manager);
    for (const bool onlyUnread : {true, false})
        for (std::size_t count = 1; count <= path.GetElementCount(); ++count)
        {
            const std::string_view name = path.GetText(count);
            // What a package read before holds is held already, unless it was removed since.
            if (onlyUnread && mPackagesEverLoaded.contains(PackageOf(name)))
                continue;
            if (IAsset* asset = GetAsset(manager, name))
                return {count, asset};
        }
    return {0, nullptr};
}

IValue* AssetManager::Impl::ResolveValue(AssetManager& manager, const PropertyPath& path,
                                         Registry::FoundAsset& found)
{
    try
    {
        // The search among the held assets depends on nothing else, so its answer stands while they do.
        if (!Knows(found))
        {
            const auto [count, asset] = FindHeld(path);
            found = {.mManager = mIdentity, .mStamp = mStamp, .mCount = count, .mAsset = asset};
        }
        auto [count, asset] =
            found.mAsset ? std::pair(found.mCount, found.mAsset) : FindLoaded(manager, path);
        // The empty path has no leading part to try; it stands for the asset of the empty name.
        if (!asset && path.GetElementCount() == 0)
            asset = GetAsset(manager, "");
        if (!asset)
            return nullptr;
        if (count != path.GetElementCount())
            return asset->Resolve(PropertyPath(path, static_cast<int>(count)));
        // Most paths name a whole asset, whose value is then had without making a path for the rest.
        static const PropertyPath kNothingLeft;
        IValue* value = asset->Resolve(kNothingLeft);
        if (asset == found.mAsset && StaysWhileTheValueDoes(*asset))
        {
            found.mValue = value;
            found.mValues = mValueChanges;
        }
        return value;
    }
    catch (...)
    {
        return nullptr;
    }
}

ErrorManager& AssetManager::Impl::ErrorManagerForLoading()
{
    if (!mErrorManager)
    {
        mOwnedErrorManager = std::make_unique<ErrorManager>();
        mErrorManager = mOwnedErrorManager.get();
    }
    return *mErrorManager;
}

AssetManager::AssetManager(TemplateManager* manager) : mImpl(std::make_unique<Impl>(manager))
{
    mImpl->mPackageManager.RegisterFileLoader(kAssetExtension, this);
}

AssetManager::~AssetManager()
{
    Impl::Table table = std::exchange(mImpl->mAssets, {});
    // In the order of the index's entries, which is the order in which they were entered but for the
    // moves of removals, and so mostly the order in which their memory was allocated.
    std::vector<Impl::Entry> assets;
    assets.reserve(table.Size());
    table.ForEach([&](const Impl::Table::Held& held) { assets.push_back(held.mEntry); });
    table = {};
    for (const Impl::Entry& entry : assets)
    {
        if (entry.mItem)
            ItemOwner::Release(*entry.mItem);
        delete entry.mAsset;
    }
}

bool AssetManager::AddAsset(IAsset* asset)
{
    if (!asset)
        return false;
    // The library's own assets, as most are, are recognised by their exact type, which costs far less
    // than the search of the class hierarchy that `dynamic_cast` makes.
    auto* item =
        typeid(*asset) == typeid(Asset) ? static_cast<Asset*>(asset) : dynamic_cast<PackageItem*>(asset);
    if (item && ItemOwner::OwnerOf(*item))
        return false;
    if (!mImpl->mAssets.Insert(ViewOf(asset->GetName()), Impl::Entry{asset, item}))
        return false;
    mImpl->Changed();
    if (item)
        mImpl->Claim(*item);
    return true;
}

bool AssetManager::RemoveAsset(IAsset* asset)
{
    if (!asset)
        return false;
    Impl::Table::Held* found = mImpl->Find(*asset);
    if (!found)
        return false;
    if (PackageItem* item = found->mEntry.mItem)
        ItemOwner::Release(*item);
    mImpl->mAssets.Erase(found);
    mImpl->Changed();
    return true;
}

IAsset* AssetManager::GetAsset(const char* name)
{
    return mImpl->GetAsset(*this, ViewOf(name));
}

void AssetManager::GetAssets(Vector<String>& names) const
{
    std::vector<std::string_view> sorted;
    sorted.reserve(mImpl->mAssets.Size());
    mImpl->mAssets.ForEach([&](const Impl::Table::Held& held) { sorted.emplace_back(held.mName); });
    std::sort(sorted.begin(), sorted.end());
    names.Allocate(names.GetCount() + sorted.size());
    for (std::string_view name : sorted)
        names.Add(String(name));
}

PropertyPath AssetManager::GetTopMostAssetPath(const PropertyPath& path)
{
    auto [count, asset] = mImpl->FindHeld(path);
    if (!asset)
        std::tie(count, asset) = mImpl->FindLoaded(*this, path);
    return asset ? PropertyPath(path, 0, static_cast<int>(count)) : path;
}

IValue* AssetManager::ResolveValue(const PropertyPath& path)
{
    Registry::FoundAsset found;
    return mImpl->ResolveValue(*this, path, found);
}

bool AssetManager::AddSearchPath(const char* folder)
{
    // A package found without a folder may have one below the new path.
    mImpl->mAbsentPackage.reset();
    return mImpl->mPackageManager.AddSearchPath(folder);
}

bool AssetManager::RemoveSearchPath(const char* folder)
{
    return mImpl->mPackageManager.RemoveSearchPath(folder);
}

const char* AssetManager::GetSearchPathAt(std::size_t index) const
{
    const PacMan& packageManager = mImpl->mPackageManager;
    return index < packageManager.GetSearchPathCount() ? packageManager.GetSearchPathAt(index) : nullptr;
}

ErrorManager* AssetManager::GetErrorManager() const
{
    return mImpl->mErrorManager;
}

void AssetManager::SetErrorManager(ErrorManager* manager)
{
    if (manager == mImpl->mErrorManager)
        return;
    mImpl->mOwnedErrorManager.reset();
    mImpl->mErrorManager = manager;
}

TemplateManager* AssetManager::GetTemplateManager() const
{
    return mImpl->mTemplateManager;
}

} // namespace QuorAssets2009
