// The joining, splitting and naming rules below are those of version 3 of the path type.
#define BOOST_FILESYSTEM_VERSION 3

#include "foundation/Containers.h"
#include "foundation/SpelledFileNames.h"
#include "foundation/Text.h"
#include "platform/Platform.h"

#include <QuorAssets/foundation/FileNames.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace QuorAssets2009
{

namespace fs = boost::filesystem;
using boost::system::error_code;

namespace
{

fs::path PathOf(const char* text)
{
    const std::string_view view = ViewOf(text);
    return fs::path(view.begin(), view.end());
}

String StringOf(const std::string& text)
{
    return String(std::string_view(text));
}

constexpr bool IsSlash(char c)
{
    return c == '/' || c == '\\';
}

/// The path with its dots resolved and its separators made the system's, spelled on disk by `spell`.
template <class Spell>
std::string NormalizePath(std::string_view text, Spell spell)
{
    // One final separator goes, unless it is all of the root folder ("/", "C:\").
    if (!text.empty() && IsSlash(text.back()) && fs::path(text.begin(), text.end()).has_relative_path())
        text.remove_suffix(1);
    if (text.empty())
        return {};

    fs::path normal;
    for (const fs::path& element : fs::path(text.begin(), text.end()))
    {
        if (element == ".")
            continue;
        if (element == ".." && normal.has_relative_path() && normal.filename() != "..")
            normal.remove_filename();
        else
            normal /= element;
    }
    if (normal.empty())
        return ".";
    // On Windows '/' becomes '\', so that both spellings give one name.
    return spell(normal.make_preferred().string());
}

std::string NormalizePath(std::string_view text)
{
    return NormalizePath(text, [](const std::string& path) { return Platform::LongPathName(path); });
}

struct FolderEntry
{
    fs::path mPath;
    bool mIsFolder;
    bool mIsLink;
};

/// Appends all entries of `folder` to `entries`, read to the end before anything else is done with
/// them. False when the folder cannot be read to its end; `entries` then holds what was read.
bool ListEntries(const fs::path& folder, std::vector<FolderEntry>& entries)
{
    error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    {
        error_code statusError;
        const bool isFolder = fs::is_directory(entry->status(statusError));
        const bool isLink = fs::is_symlink(entry->symlink_status(statusError));
        entries.push_back({entry->path(), isFolder, isLink});
    }
    return !error;
}

/// The recursive listing of the `entries` of a folder. `entered` holds the resolved names of the
/// folders being listed, outermost first, so that a linked folder that leads back to one of them is not
/// entered again. A sub-folder that cannot be read adds what could be read of it.
void ListFolder(const std::vector<FolderEntry>& entries, bool recursive, EntryType types,
                std::vector<fs::path>& entered, Vector<String>& out)
{
    for (const FolderEntry& entry : entries)
    {
        if (types & (entry.mIsFolder ? kFolders : kFiles))
            Append(out, StringOf(entry.mPath.string()));
        if (!recursive || !entry.mIsFolder)
            continue;

        error_code error;
        fs::path resolved =
            entry.mIsLink ? fs::canonical(entry.mPath, error) : entered.back() / entry.mPath.filename();
        if (error || std::find(entered.begin(), entered.end(), resolved) != entered.end())
            continue;
        entered.push_back(std::move(resolved));
        std::vector<FolderEntry> inside;
        ListEntries(entry.mPath, inside);
        ListFolder(inside, recursive, types, entered, out);
        entered.pop_back();
    }
}

} // namespace

String MakeFileName(const char* path)
{
    return StringOf(NormalizePath(ViewOf(path)));
}

String MakeFileName(const char* path, Platform::FolderListings& spellings)
{
    return StringOf(NormalizePath(
        ViewOf(path), [&spellings](const std::string& text) { return spellings.LongPathName(text); }));
}

String MakeFileNameToLower(const char* path)
{
    return StringOf(LowerCase(NormalizePath(ViewOf(path))));
}

String MakeFileName(const char* folder, const char* file)
{
    return StringOf((fs::path(NormalizePath(ViewOf(folder))) / PathOf(file)).string());
}

void MakeFileName(const char* folder, const char* file, char* out)
{
    const String name = file ? MakeFileName(folder, file) : MakeFileName(folder);
    std::memcpy(out, name.Data(), name.Length() + 1);
}

String AppendElementToPath(const char* path, const char* element)
{
    return StringOf((PathOf(path) / PathOf(element)).string());
}

String BaseFileName(const char* path)
{
    return StringOf(fs::path(NormalizePath(ViewOf(path))).stem().string());
}

bool SplitFilename(const char* path, Vector<String>* out)
{
    for (const fs::path& element : PathOf(path))
        if (const std::string name = element.string(); !name.empty() && !IsSlash(name.front()))
            Append(*out, StringOf(name));
    return out->GetCount() > 0;
}

int GetFileExtensionPos(const char* name)
{
    const std::size_t dot = ViewOf(name).rfind('.');
    return dot == std::string_view::npos || dot == 0 ? 0 : static_cast<int>(dot + 1);
}

bool FileHasExtension(const char* path, const char* extension)
{
    const std::string own = PathOf(path).extension().string();
    const std::string_view wanted = ViewOf(extension);
    return own == wanted || (own.starts_with('.') && std::string_view(own).substr(1) == wanted);
}

bool FileExists(const char* path)
{
    error_code error;
    return fs::exists(PathOf(path), error);
}

bool EquivalentFiles(const char* a, const char* b)
{
    error_code error;
    return fs::equivalent(PathOf(a), PathOf(b), error) && !error;
}

bool DeletesFile(const char* path)
{
    error_code error;
    return fs::remove(PathOf(path), error) && !error;
}

String CurrentDirectory()
{
    error_code error;
    const fs::path current = fs::current_path(error);
    return error ? String() : StringOf(current.string());
}

bool MakeFolder(const char* path)
{
    error_code error;
    const fs::path current = fs::current_path(error);
    if (error)
        return false;
    const fs::path target = fs::absolute(PathOf(path), current);
    if (fs::is_directory(target, error))
        return true;

    fs::path folder;
    for (const fs::path& element : target)
    {
        folder /= element;
        if (fs::exists(folder, error))
            continue;
        fs::create_directory(folder, error);
        if (error)
            return false;
    }
    return fs::is_directory(target, error);
}

bool ValidatePath(const char* path)
{
    error_code error;
    const fs::path target = PathOf(path);
    return fs::is_directory(target, error) || MakeFolder(target.parent_path().string().c_str());
}

bool ReadFolder(const char* folder, bool recursive, Vector<String>* out, EntryType types)
{
    const fs::path start = PathOf(folder);
    error_code error;
    if (!fs::is_directory(start, error))
        return false;
    std::vector<FolderEntry> entries;
    if (!ListEntries(start, entries))
        return false;
    std::vector<fs::path> entered;
    if (recursive)
    {
        fs::path resolved = fs::canonical(start, error);
        entered.push_back(error ? start : std::move(resolved));
    }
    ListFolder(entries, recursive, types, entered, *out);
    return true;
}

String ToLowerCase(const String& text)
{
    return StringOf(LowerCase(text.View()));
}

void ToLowerCase(String& text, String* out)
{
    (out ? *out : text) = ToLowerCase(text);
}

} // namespace QuorAssets2009
