#include "foundation/Containers.h"
#include "foundation/Text.h"
#include "model/registry/AssetManagerImpl.h"

#include <QuorAssets/model/packages/PackageItem.h>
#include <QuorAssets/model/values/IAsset.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

namespace
{

constexpr const char* kAssetExtension = "asset";

/// The text form of the first `count` elements of `path`, as `PropertyPath::GetPath` writes it.
void AppendElement(std::string& text, const PropertyPath& path, std::size_t count)
{
    const PathElement& element = path.GetElement(count);
    if (element.GetIndex() != -1)
        text += '[' + std::to_string(element.GetIndex()) + ']';
    else
        text.append(count == 0 ? "" : ".").append(element.GetElement());
}

} // namespace

AssetManager::Impl::Table::iterator AssetManager::Impl::Find(const IAsset& asset)
{
    const auto byName = mAssets.find(ViewOf(asset.GetName()));
    if (byName != mAssets.end() && byName->second.mAsset == &asset)
        return byName;
    return std::find_if(mAssets.begin(), mAssets.end(),
                        [&](const Table::value_type& entry) { return entry.second.mAsset == &asset; });
}

void AssetManager::Impl::Forget(PackageItem& item)
{
    // The asset side of `item` is gone, so the entry is found by the item's address.
    const auto byName = mAssets.find(ViewOf(item.NamedObject::GetName()));
    if (byName != mAssets.end() && byName->second.mItem == &item)
    {
        mAssets.erase(byName);
        return;
    }
    std::erase_if(mAssets, [&](const Table::value_type& entry) { return entry.second.mItem == &item; });
}

void AssetManager::Impl::LoadPackage(std::string_view package)
{
    if (mPackagesLoaded.emplace(package).second)
    {
        mPackagesEverLoaded.emplace(package);
        mPackageManager.LoadPackage(std::string(package).c_str(), kAssetExtension);
    }
}

std::pair<std::size_t, IAsset*> AssetManager::Impl::FindTopMostAsset(AssetManager& manager,
                                                                     const PropertyPath& path)
{
    std::string text;
    for (std::size_t count = 0; count < path.GetElementCount(); ++count)
    {
        AppendElement(text, path, count);
        if (const auto found = mAssets.find(text); found != mAssets.end())
            return {count + 1, found->second.mAsset};
    }
    // One scope for both rounds: the second reads no package that the first has read.
    const LoadScope scope(manager);
    for (const bool onlyUnread : {true, false})
    {
        text.clear();
        for (std::size_t count = 0; count < path.GetElementCount(); ++count)
        {
            AppendElement(text, path, count);
            // What a package read before holds is held already, unless it was removed since.
            if (onlyUnread && mPackagesEverLoaded.contains(PackageOf(text)))
                continue;
            if (IAsset* asset = manager.GetAsset(text.c_str()))
                return {count + 1, asset};
        }
    }
    return {0, nullptr};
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
    // In the order of their addresses, which is mostly the order in which they were made: the order of
    // the table would free memory in random order.
    std::vector<Impl::Entry> assets;
    assets.reserve(table.size());
    for (const auto& [name, entry] : table)
        assets.push_back(entry);
    table.clear();
    std::sort(assets.begin(), assets.end(), [](const Impl::Entry& a, const Impl::Entry& b) {
        return std::less<const IAsset*>()(a.mAsset, b.mAsset);
    });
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
    auto* item = dynamic_cast<PackageItem*>(asset);
    if (item && ItemOwner::OwnerOf(*item))
        return false;
    if (!mImpl->mAssets.try_emplace(std::string(ViewOf(asset->GetName())), Impl::Entry{asset, item}).second)
        return false;
    if (item)
        mImpl->Claim(*item);
    return true;
}

bool AssetManager::RemoveAsset(IAsset* asset)
{
    if (!asset)
        return false;
    const auto found = mImpl->Find(*asset);
    if (found == mImpl->mAssets.end())
        return false;
    if (PackageItem* item = found->second.mItem)
        ItemOwner::Release(*item);
    mImpl->mAssets.erase(found);
    return true;
}

IAsset* AssetManager::GetAsset(const char* name)
{
    const std::string_view text = ViewOf(name);
    const auto lookUp = [&]() -> IAsset* {
        const auto found = mImpl->mAssets.find(text);
        return found == mImpl->mAssets.end() ? nullptr : found->second.mAsset;
    };
    if (IAsset* asset = lookUp())
        return asset;
    {
        const Impl::LoadScope scope(*this);
        mImpl->LoadPackage(PackageOf(text));
    }
    return lookUp();
}

void AssetManager::GetAssets(Vector<String>& names) const
{
    std::vector<std::string_view> sorted;
    sorted.reserve(mImpl->mAssets.size());
    for (const auto& [name, entry] : mImpl->mAssets)
        sorted.emplace_back(name);
    std::sort(sorted.begin(), sorted.end());
    names.Allocate(names.GetCount() + sorted.size());
    for (std::string_view name : sorted)
        names.Add(String(name));
}

PropertyPath AssetManager::GetTopMostAssetPath(const PropertyPath& path)
{
    const auto [count, asset] = mImpl->FindTopMostAsset(*this, path);
    return asset ? PropertyPath(path, 0, static_cast<int>(count)) : path;
}

IValue* AssetManager::ResolveValue(const PropertyPath& path)
{
    try
    {
        auto [count, asset] = mImpl->FindTopMostAsset(*this, path);
        // The empty path has no leading part to try; it stands for the asset of the empty name.
        if (!asset && path.GetElementCount() == 0)
            asset = GetAsset("");
        return asset ? asset->Resolve(PropertyPath(path, static_cast<int>(count))) : nullptr;
    }
    catch (...)
    {
        return nullptr;
    }
}

bool AssetManager::AddSearchPath(const char* folder)
{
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
