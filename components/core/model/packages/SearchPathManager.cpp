#include "foundation/Containers.h"
#include "foundation/Text.h"

#include <QuorAssets/model/packages/SearchPathManager.h>

#include <algorithm>
#include <vector>

namespace QuorAssets2009
{

struct SearchPathManager::Impl
{
    virtual ~Impl() = default;

    std::vector<ISearchPath*> mPaths;
    StringMap<IFileLoader*> mLoaders;
};

SearchPathManager::SearchPathManager() : mImpl(std::make_unique<Impl>()) {}

SearchPathManager::~SearchPathManager() = default;

bool SearchPathManager::AddSearchPath(ISearchPath* path)
{
    if (!path)
        return false;
    mImpl->mPaths.push_back(path);
    return true;
}

bool SearchPathManager::RemoveSearchPath(ISearchPath* path)
{
    std::vector<ISearchPath*>& paths = mImpl->mPaths;
    const auto found = std::find(paths.begin(), paths.end(), path);
    if (!path || found == paths.end())
        return false;
    paths.erase(found);
    return true;
}

std::size_t SearchPathManager::GetSearchPathCount() const
{
    return mImpl->mPaths.size();
}

ISearchPath* SearchPathManager::GetSearchPathAt(std::size_t index) const
{
    return index < mImpl->mPaths.size() ? mImpl->mPaths[index] : nullptr;
}

bool SearchPathManager::RegisterFileLoader(const char* extension, IFileLoader* loader)
{
    return loader && mImpl->mLoaders.try_emplace(std::string(ViewOf(extension)), loader).second;
}

bool SearchPathManager::UnregisterFileLoader(const char* extension)
{
    const auto found = mImpl->mLoaders.find(ViewOf(extension));
    if (found == mImpl->mLoaders.end())
        return false;
    mImpl->mLoaders.erase(found);
    return true;
}

} // namespace QuorAssets2009
