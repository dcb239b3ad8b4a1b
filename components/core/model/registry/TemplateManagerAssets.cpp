/*
 * Ties a registry to the asset manager it owns: makes and deletes it, and hands the registry's
 * value lookups on to it. Without an asset manager the lookups give null and no enumeration item
 * is deleted.
 */
#include "model/registry/AssetManagerImpl.h"
#include "model/registry/TemplateManagerImpl.h"
#include "model/types/ModelLinks.h"

#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/values/IAsset.h>

#include <vector>

namespace QuorAssets2009
{

void AssetManagerDeleter::operator()(AssetManager* assets) const
{
    delete assets;
}

void TemplateManager::Impl::CreateAssetManager(TemplateManager* self)
{
    mAssetManager.reset(new AssetManager(self));
}

void TemplateManager::Impl::DeleteItemsHeldAsAssets(Enumeration* type)
{
    if (!mAssetManager)
        return;
    // The items are gathered before any is removed, since RemoveItem changes the list that the
    // index walks and the walk would skip entries.
    std::vector<IAsset*> items;
    for (std::size_t i = 0; i < type->GetItemCount(); ++i)
        items.push_back(type->GetItemAt(i));
    // The other items stay listed: they are the client's, or clones that the enumeration owns.
    for (IAsset* item : items)
        if (mAssetManager->RemoveAsset(item))
        {
            type->RemoveItem(item);
            delete item;
        }
}

IValue* Registry::RememberedValue(const TemplateManager* manager, const FoundAsset& found)
{
    AssetManager* assets = manager->GetAssetManager();
    return assets ? AssetManagerAccess::Of(*assets).Remembered(found) : nullptr;
}

IValue* Registry::ResolveValue(const TemplateManager* manager, const PropertyPath& path, FoundAsset& found)
{
    // With no asset manager, `found` stays as the caller passed it, so a null result alone does
    // not mean that it was filled in.
    AssetManager* assets = manager->GetAssetManager();
    return assets ? AssetManagerAccess::Of(*assets).ResolveValue(*assets, path, found) : nullptr;
}

} // namespace QuorAssets2009
