#include "foundation/BlockedList.h"
#include "foundation/Containers.h"
#include "foundation/PackageFolders.h"
#include "foundation/Text.h"
#include "platform/Platform.h"

#include <QuorAssets/foundation/FileNames.h>
#include <QuorAssets/foundation/PacMan.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace QuorAssets2009
{

IFileLoader::~IFileLoader() = default;

namespace
{

using Platform::kPathSeparator;

/// Whether what a dotted name stands for stays below the folder that it is looked up in: a leading '.'
/// would become a separator at the start, and a separator or a drive would lead elsewhere.
bool StaysBelow(std::string_view name)
{
    return !name.starts_with('.') && name.find_first_of("/\\:") == std::string_view::npos;
}

bool EndsWithSeparator(std::string_view path)
{
    return path.ends_with('/') || path.ends_with(kPathSeparator);
}

/// The dotted name as a relative path: each '.' becomes a separator.
std::string RelativePath(std::string_view dotted)
{
    std::string path(dotted);
    std::replace(path.begin(), path.end(), '.', kPathSeparator);
    return path;
}

std::string RelativeFileName(std::string_view item, std::string_view extension)
{
    return RelativePath(item).append(1, '.').append(extension);
}

/// A search path is stored normalised, with a final separator.
std::string SearchPathOf(const char* folder)
{
    std::string path(MakeFileName(folder).View());
    if (!path.empty() && !EndsWithSeparator(path))
        path += kPathSeparator;
    return path;
}

/// The package's folder below `searchPath`, as spelt on disk as far as it exists.
std::string PackageFolder(std::string_view searchPath, std::string_view package)
{
    return Platform::LongPathName(std::string(searchPath) + RelativePath(package));
}

/// The paths met so far by one search. Most searches meet a few, which a list holds without an
/// allocation for each; past that a hash keeps each look short.
class SeenPaths
{
public:
    /// False when `path` was met before.
    bool Add(const std::string& path)
    {
        if (!mMany.empty())
            return mMany.insert(path).second;
        if (std::find(mFew.begin(), mFew.end(), path) != mFew.end())
            return false;
        if (mFew.size() < kFew)
        {
            mFew.push_back(path);
            return true;
        }
        mMany.insert(std::make_move_iterator(mFew.begin()), std::make_move_iterator(mFew.end()));
        mMany.insert(path);
        return true;
    }

private:
    static constexpr std::size_t kFew = 8;
    std::vector<std::string> mFew;
    std::unordered_set<std::string> mMany;
};

/// The file at `candidate` as spelt on disk; empty when there is none. Kept `listings` answer for the
/// folders on the way, when there are any.
std::string FindFile(const std::string& candidate, Platform::FolderListings* listings)
{
    if (listings)
    {
        std::optional<std::string> entry = listings->FindEntry(candidate);
        return entry && FileExists(entry->c_str()) ? std::move(*entry) : std::string();
    }
    std::string onDisk = Platform::LongPathName(candidate);
    return FileExists(onDisk.c_str()) ? onDisk : std::string();
}

/// `folder` joined with each element of a dotted package name in turn.
String JoinPackage(String folder, std::string_view package)
{
    for (std::size_t begin = 0; begin <= package.size();)
    {
        const std::size_t end = std::min(package.find('.', begin), package.size());
        folder = AppendElementToPath(folder, std::string(package.substr(begin, end - begin)).c_str());
        begin = end + 1;
    }
    return folder;
}

/// Appends the files directly in `folder` that have `extension` (all files when it is null). False when
/// the folder cannot be read.
bool ListFiles(const std::string& folder, const char* extension, Vector<String>& files)
{
    Vector<String> all;
    if (!ReadFolder(folder.c_str(), false, &all, kFiles))
        return false;
    for (const String& file : all)
        if (!extension || FileHasExtension(file, extension))
            Append(files, file);
    return true;
}

enum class FolderLoad
{
    kUnread, ///< The folder is not there.
    kFailed,
    kLoaded,
};

/// Offers every file with `extension` in `folder` to the package manager's loaders, going on after a
/// failure. A folder that is there but cannot be read fails: its files are not loaded.
FolderLoad LoadFiles(PacMan& manager, const std::string& folder, const char* extension)
{
    Vector<String> files;
    if (!ListFiles(folder, extension, files))
    {
        std::error_code error;
        return std::filesystem::is_directory(folder, error) ? FolderLoad::kFailed : FolderLoad::kUnread;
    }
    bool loaded = true;
    for (const String& file : files)
        loaded = manager.LoadFile(file) && loaded;
    return loaded ? FolderLoad::kLoaded : FolderLoad::kFailed;
}

} // namespace

bool MayHavePackageFolder(const PacMan& manager, std::string_view package)
{
    if (!StaysBelow(package))
        return false;
    const auto isFolder = [](const std::string& path) {
        std::error_code error;
        return std::filesystem::is_directory(path, error);
    };
    for (std::size_t index = 0; const char* searchPath = manager.GetSearchPathAt(index); ++index)
    {
        // Spelt one element at a time, as `PackageFolder` spells the whole: each step starts from what is
        // on disk already, and the first element that is missing ends the look.
        std::string folder(ViewOf(searchPath));
        bool there = package.empty() ? isFolder(folder) : true;
        for (std::size_t begin = 0; there && begin < package.size();)
        {
            const std::size_t end = std::min(package.find('.', begin), package.size());
            if (end > begin)
            {
                folder = Platform::LongPathName(folder.append(package.substr(begin, end - begin)));
                there = isFolder(folder);
                folder += kPathSeparator;
            }
            begin = end + 1;
        }
        if (there)
            return true;
    }
    return false;
}

struct PacMan::Impl
{
    virtual ~Impl() = default;

    /// The place of the search path that is `path` but for letter case, or `npos`.
    std::size_t FindSearchPath(std::string_view path) const
    {
        return mSearchPaths.Find(LowerCase(path), [path](const std::string& searchPath) {
            return EqualIgnoringCase(searchPath, path);
        });
    }

    /// Each search path is found by its lower-case spelling, so that a long list is not searched through.
    struct LowerCaseKey
    {
        std::string operator()(const std::string& path) const { return LowerCase(path); }
    };
    BlockedList<std::string, 0, LowerCaseKey> mSearchPaths;
    StringMap<IFileLoader*> mLoaders;
    /// The folder listings, made on the first run that keeps them; they serve while `mKeeping`.
    std::unique_ptr<Platform::FolderListings> mListings;
    bool mKeeping = false;
};

PacMan::PacMan() : mImpl(std::make_unique<Impl>()) {}

PacMan::~PacMan() = default;

bool PacMan::AddSearchPath(const char* folder)
{
    std::string path = SearchPathOf(folder);
    if (mImpl->FindSearchPath(path) != mImpl->mSearchPaths.npos)
        return false;
    mImpl->mSearchPaths.push_back(std::move(path));
    return true;
}

bool PacMan::RemoveSearchPath(const char* folder)
{
    const std::size_t found = mImpl->FindSearchPath(SearchPathOf(folder));
    if (found == mImpl->mSearchPaths.npos)
        return false;
    mImpl->mSearchPaths.erase(found);
    return true;
}

std::size_t PacMan::GetSearchPathCount() const
{
    return mImpl->mSearchPaths.size();
}

const char* PacMan::GetSearchPathAt(std::size_t index) const
{
    return index < mImpl->mSearchPaths.size() ? mImpl->mSearchPaths[index].c_str() : nullptr;
}

bool PacMan::RegisterFileLoader(const char* extension, IFileLoader* loader)
{
    return loader && mImpl->mLoaders.try_emplace(std::string(ViewOf(extension)), loader).second;
}

bool PacMan::UnregisterFileLoader(const char* extension)
{
    const auto found = mImpl->mLoaders.find(ViewOf(extension));
    if (found == mImpl->mLoaders.end())
        return false;
    mImpl->mLoaders.erase(found);
    return true;
}

bool PacMan::LoadFile(const char* fileName)
{
    const std::string_view name = ViewOf(fileName);
    const auto found = mImpl->mLoaders.find(name.substr(GetFileExtensionPos(fileName)));
    return found != mImpl->mLoaders.end() && found->second->LoadFile(fileName ? fileName : "");
}

bool PacMan::LoadFolder(const char* folder, const char* extension)
{
    return LoadFiles(*this, std::string(ViewOf(folder)), extension) == FolderLoad::kLoaded;
}

bool PacMan::LoadPackage(const char* package, const char* extension)
{
    // No package is recorded as loaded: each call reads the folders again and finds the files that came
    // since, which the registries rely on.
    const std::string_view name = ViewOf(package);
    if (!StaysBelow(name))
        return false;

    const bool noSearchPath = mImpl->mSearchPaths.empty();
    bool found = false;
    bool loaded = true;
    // By index, and with a copy of each path: a loader may add search paths while it loads.
    for (std::size_t index = 0; index < mImpl->mSearchPaths.size(); ++index)
    {
        const std::string folder = PackageFolder(mImpl->mSearchPaths[index], name);
        const FolderLoad result = LoadFiles(*this, folder, extension);
        found = found || result != FolderLoad::kUnread;
        loaded = loaded && result != FolderLoad::kFailed;
    }
    return noSearchPath || (found && loaded);
}

bool PacMan::LoadPackagedItem(const char* item, const char* extension, const Vector<String>* usings)
{
    const std::string_view name = ViewOf(item);
    if (name.empty() || !StaysBelow(name))
        return false;
    const std::string relative = RelativeFileName(name, ViewOf(extension));
    Platform::FolderListings* const listings = mImpl->mKeeping ? mImpl->mListings.get() : nullptr;
    if (mImpl->mSearchPaths.empty())
    {
        // A single candidate, which nothing can have offered before.
        const std::string file = FindFile(relative, listings);
        return !file.empty() && LoadFile(file.c_str());
    }

    // Each name is looked up once, and no file is offered twice: a loader may count a file that it has
    // seen before as loaded, whatever became of it then.
    SeenPaths seen;
    const auto isNew = [&](const std::string& path) { return seen.Add(path); };
    const auto load = [&](const std::string& path) {
        if (!isNew(path))
            return false;
        const std::string file = FindFile(path, listings);
        return !file.empty() && (file == path || isNew(file)) && LoadFile(file.c_str());
    };
    const auto loadAt = [&](const String& candidate) { return load(std::string(candidate.View())); };

    for (std::size_t index = 0; index < mImpl->mSearchPaths.size(); ++index)
    {
        const String searchPath(std::string_view(mImpl->mSearchPaths[index]));
        if (loadAt(AppendElementToPath(searchPath, relative.c_str())))
            return true;
        if (!usings)
            continue;
        for (const String& package : *usings)
            if (StaysBelow(package.View()) &&
                loadAt(AppendElementToPath(JoinPackage(searchPath, package.View()), relative.c_str())))
                return true;
    }
    return false;
}

void PacMan::KeepFolderListings(bool keep)
{
    if (keep && !mImpl->mKeeping)
    {
        // The listings of an earlier run serve again where their folders did not change.
        if (mImpl->mListings)
            mImpl->mListings->Recheck();
        else
            mImpl->mListings = std::make_unique<Platform::FolderListings>();
    }
    mImpl->mKeeping = keep;
}

bool PacMan::EnumerateFilesInPackage(const char* package, Vector<String>& files, const char* extension) const
{
    const std::string_view name = ViewOf(package);
    if (!StaysBelow(name))
        return false;
    bool read = false;
    for (const std::string& searchPath : mImpl->mSearchPaths)
        read = ListFiles(PackageFolder(searchPath, name), extension, files) || read;
    return read;
}

std::size_t PacMan::EnumeratePackages(bool loadedOnly, Vector<String>& packages) const
{
    // Packages are never recorded as loaded (see LoadPackage), so there are none to list.
    if (loadedOnly)
        return 0;
    std::size_t count = 0;
    for (const std::string& searchPath : mImpl->mSearchPaths)
        count += EnumeratePackages(searchPath.c_str(), "", packages);
    return count;
}

std::size_t PacMan::EnumeratePackages(const char* searchPath, const char* relative,
                                      Vector<String>& packages) const
{
    // The recursive listing gives each folder before the folders inside it.
    Vector<String> folders;
    const std::string root = std::string(ViewOf(searchPath)).append(ViewOf(relative));
    if (!ReadFolder(root.c_str(), true, &folders, kFolders))
        return 0;
    const std::size_t prefix = ViewOf(searchPath).size();
    packages.Allocate(packages.GetCount() + folders.GetCount());
    for (const String& folder : folders)
    {
        std::string package(folder.View().substr(prefix));
        std::replace(package.begin(), package.end(), kPathSeparator, '.');
        packages.Add(String(std::string_view(package)));
    }
    return folders.GetCount();
}

bool PacMan::GetAbsoluteFileName(const char* item, const char* extension, String& fileName) const
{
    if (mImpl->mSearchPaths.empty() || ViewOf(item).empty())
        return false;
    fileName = (mImpl->mSearchPaths[0] + RelativeFileName(ViewOf(item), ViewOf(extension))).c_str();
    return true;
}

bool PacMan::GetRelativeFileName(const char* item, const char* extension, String& fileName) const
{
    if (ViewOf(item).empty())
        return false;
    fileName += RelativeFileName(ViewOf(item), ViewOf(extension)).c_str();
    return true;
}

bool PacMan::GetItemName(const char* fileName, String& item) const
{
    std::string name(ViewOf(fileName));
    std::replace(name.begin(), name.end(), kPathSeparator, '.');
    item = name.c_str();
    return !name.empty();
}

} // namespace QuorAssets2009
