#pragma once

#include <QuorAssets/foundation/ResourceManager.h>

#include <map>
#include <string>

namespace QuorAssets2009
{

struct ResourceManager::Impl
{
    std::string mResourcePath;
    /// English text to translation. A map keeps the translations where they are while others are added.
    std::map<std::string, std::string, std::less<>> mTable;
};

/// What the translation-file reader needs of the table.
struct ResourceManagerAccess
{
    static ResourceManager::Impl& Of(ResourceManager& manager) { return *manager.mImpl; }
};

} // namespace QuorAssets2009
