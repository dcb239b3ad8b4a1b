#include "platform/Platform.h"

#include <QuorAssets/foundation/FileNames.h>
#include <QuorAssets/model/packages/Package.h>
#include <QuorAssets/model/packages/SearchPath.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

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

namespace
{

/// Adds to `parent` a package for each folder in `root` joined with `relative`, and their own packages
/// depth first. `entered` holds the resolved names of the folders being walked, outermost first: a
/// linked folder that leads back to one of them is a package, but is not walked again.
void AddFolderPackages(const String& root, const std::string& relative, Package* parent,
                       std::vector<std::filesystem::path>& entered)
{
    Vector<String> folders;
    if (!ReadFolder(AppendElementToPath(root, relative.c_str()), false, &folders, kFolders))
        return;
    for (const String& folder : folders)
    {
        // The listed name starts with the root as it was given.
        const std::string name(folder.View().substr(std::min(root.Length(), folder.Length())));
        std::string dotted = name;
        std::replace(dotted.begin(), dotted.end(), Platform::kPathSeparator, '.');
        auto package = std::make_unique<Package>(dotted.c_str());
        if (!parent->AddPackageItem(package.get(), nullptr))
            continue;
        Package* const added = package.release();
        std::error_code error;
        std::filesystem::path resolved = std::filesystem::canonical(std::string(folder.View()), error);
        if (error || std::find(entered.begin(), entered.end(), resolved) != entered.end())
            continue;
        entered.push_back(std::move(resolved));
        AddFolderPackages(root, name, added, entered);
        entered.pop_back();
    }
}

} // namespace

std::size_t SearchPath::EnumeratePackages(const char* relative, Package* parent) const
{
    if (!parent)
        return 0;
    const std::string start = relative ? relative : "";
    std::vector<std::filesystem::path> entered;
    std::error_code error;
    std::filesystem::path resolved =
        std::filesystem::canonical(std::string(AppendElementToPath(mRoot, start.c_str()).View()), error);
    if (!error)
        entered.push_back(std::move(resolved));
    AddFolderPackages(mRoot, start, parent, entered);
    return 0;
}

} // namespace QuorAssets2009
