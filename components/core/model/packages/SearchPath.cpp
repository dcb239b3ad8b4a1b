#include "platform/Platform.h"

#include <QuorAssets/foundation/FileNames.h>
#include <QuorAssets/model/packages/Package.h>
#include <QuorAssets/model/packages/SearchPath.h>

#include <algorithm>
#include <memory>
#include <string>

namespace QuorAssets2009
{

ISearchPath::~ISearchPath() = default;

SearchPath::SearchPath(const char* root) : mRoot(root) {}

SearchPath::SearchPath(const SearchPath& other) : ISearchPath(other), mRoot(other.mRoot) {}

SearchPath& SearchPath::operator=(const SearchPath& other)
{
    mRoot = other.mRoot;
    return *this;
}

SearchPath::~SearchPath() = default;

SearchPath* SearchPath::Clone() const
{
    return new SearchPath(*this);
}

bool SearchPath::ReadPackage(Package*) const
{
    return true;
}

std::size_t SearchPath::EnumeratePackages(const char* relative, Package* parent) const
{
    Vector<String> folders;
    if (!parent ||
        !ReadFolder(AppendElementToPath(mRoot, relative ? relative : ""), false, &folders, kFolders))
        return 0;
    for (const String& folder : folders)
    {
        // The listed name starts with the root as it was given.
        const std::string name(folder.View().substr(std::min(mRoot.Length(), folder.Length())));
        std::string dotted = name;
        std::replace(dotted.begin(), dotted.end(), Platform::kPathSeparator, '.');
        auto package = std::make_unique<Package>(dotted.c_str());
        if (parent->AddPackageItem(package.get(), nullptr))
            EnumeratePackages(name.c_str(), package.release());
    }
    return 0;
}

} // namespace QuorAssets2009
