/*
 * Keeps the search paths in the order they were added, and the file loaders by extension. Both are
 * stored as plain pointers that callers supply, and bad arguments are answered with false or null
 * instead of an exception.
 */
#include "foundation/BlockedList.h"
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

    /// Found by address, so that a long list is not searched through.
    BlockedList<ISearchPath*, 0, ElementItself> mPaths;
    StringMap<IFileLoader*> mLoaders;
};

SearchPathManager::SearchPathManager() : mImpl(std::make_unique<Impl>()) {}

SearchPathManager::~SearchPathManager() = default;

bool SearchPathManager::AddSearchPath(ISearchPath* path)
{
    if (!path)
        return false;
    // Nothing checks for duplicates, so a path added twice is listed twice and takes two removals.
    mImpl->mPaths.push_back(path);
    return true;
}

bool SearchPathManager::RemoveSearchPath(ISearchPath* path)
{
    auto& paths = mImpl->mPaths;
    const std::size_t found =
        path ? paths.Find(path, [path](const ISearchPath* listed) { return listed == path; }) : paths.npos;
    // A null path ends here as well, without a search.
    if (found == paths.npos)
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
    // An index past the end gives null, so callers can walk the list until they get it.
    return index < mImpl->mPaths.size() ? mImpl->mPaths[index] : nullptr;
}

bool SearchPathManager::RegisterFileLoader(const char* extension, IFileLoader* loader)
{
    // The first loader for an extension stays: a second one is refused until the first is
    // unregistered.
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
