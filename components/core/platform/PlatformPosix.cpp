#include "platform/AsciiCase.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace QuorAssets2009::Platform
{

namespace
{

bool EntryExists(const std::string& path)
{
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
}

/// The entry of `folder` whose name equals `name` without regard to ASCII case. When several do, the
/// smallest in byte order, so that the answer does not depend on the order of the listing.
std::optional<std::string> FindIgnoringCase(const std::string& folder, std::string_view name)
{
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!listing)
        return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(listing))
    {
        const std::string_view entryName = entry->d_name;
        if (EqualIgnoringCase(entryName, name) && (!found || entryName < *found))
            found = entryName;
    }
    ::closedir(listing);
    return found;
}

/// Reads to the end of `file`, expecting about `expectedSize` bytes.
bool ReadAll(int file, std::size_t expectedSize, TextBuffer& text)
{
    // One byte more than expected, so that a file of the expected size ends without growing the room; a
    // large block when the size is not known.
    text.Grow(expectedSize > 0 ? expectedSize + 1 : std::size_t{1} << 16, 0);
    std::size_t size = 0;
    for (;;)
    {
        if (size == text.Capacity())
            text.Grow(2 * size, size);
        const ssize_t count = ::read(file, text.Data() + size, text.Capacity() - size);
        if (count == 0)
            break;
        if (count < 0 && errno != EINTR)
            return false;
        if (count > 0)
            size += static_cast<std::size_t>(count);
    }
    text.Resize(size);
    return true;
}

void DropCarriageReturnsBeforeLineFeeds(TextBuffer& text)
{
    std::size_t from = text.View().find('\r');
    if (from == std::string_view::npos)
        return;
    std::size_t to = from;
    for (; from < text.Size(); ++from)
        if (text[from] != '\r' || from + 1 == text.Size() || text[from + 1] != '\n')
            text[to++] = text[from];
    text.Resize(to);
}

/// The file that `path` leads to through symbolic links; `path` itself when it is none. A link that leads
/// nowhere gives the name it leads to, so that the file is made there.
std::string FollowLinks(std::string path)
{
    // As many steps as the system itself follows before it gives up on a loop.
    for (int step = 0; step < 40; ++step)
    {
        struct stat status;
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size())
            return path;
        target.resize(static_cast<std::size_t>(length));
        const std::size_t slash = path.rfind('/');
        path = target.starts_with('/') || slash == std::string::npos ? target
                                                                     : path.substr(0, slash + 1) + target;
    }
    return path;
}

bool WriteAll(int file, std::string_view text)
{
    while (!text.empty())
    {
        const ssize_t count = ::write(file, text.data(), text.size());
        if (count < 0 && errno != EINTR)
            return false;
        if (count > 0)
            text.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

} // namespace

/// `LongPathName`, with `findIgnoringCase(folder, element)` asked for each element that does not exist
/// as written.
template <class Find>
std::string SpellPath(std::string_view path, Find findIgnoringCase)
{
    std::string result;
    std::size_t position = path.find_first_not_of('/');
    result = path.substr(0, position);
    while (position < path.size())
    {
        const std::size_t end = std::min(path.find('/', position), path.size());
        const std::string_view element = path.substr(position, end - position);
        if (element != "." && element != ".." && !EntryExists(result + std::string(element)))
        {
            const std::optional<std::string> onDisk = findIgnoringCase(result, element);
            if (!onDisk)
                return result.append(path.substr(position));
            result += *onDisk;
        }
        else
        {
            result += element;
        }
        position = std::min(path.find_first_not_of('/', end), path.size());
        result += path.substr(end, position - end);
    }
    return result;
}

std::string LongPathName(std::string_view path)
{
    return SpellPath(path, FindIgnoringCase);
}

/// The entries of one folder: each name, and for each name in lower case the smallest entry that has it
/// without regard to case, as `FindIgnoringCase` chooses.
struct Listing
{
    std::unordered_set<std::string> mNames;
    std::unordered_map<std::string, std::string> mByLowerCase;
};

namespace
{

std::optional<Listing> ReadListing(const std::string& folder)
{
    DIR* entries = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!entries)
        return std::nullopt;
    Listing listing;
    while (const dirent* entry = ::readdir(entries))
    {
        const std::string_view name = entry->d_name;
        listing.mNames.emplace(name);
        auto [folded, added] = listing.mByLowerCase.try_emplace(LowerCase(name), name);
        if (!added && name < folded->second)
            folded->second = name;
    }
    ::closedir(entries);
    return listing;
}

/// What tells that a folder changed: the entry itself, and the times of its last change, which any
/// entry made, removed or renamed in it moves on.
struct FolderStamp
{
    dev_t mDevice;
    ino_t mNode;
    timespec mModified;
    timespec mChanged;

    explicit FolderStamp(const struct stat& status)
        : mDevice(status.st_dev), mNode(status.st_ino), mModified(status.st_mtim), mChanged(status.st_ctim)
    {
    }
    bool operator==(const FolderStamp& other) const
    {
        const auto same = [](const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return mDevice == other.mDevice && mNode == other.mNode && same(mModified, other.mModified) &&
               same(mChanged, other.mChanged);
    }
    /// Whether the folder was last modified at least two seconds before `time`: a change after that bears
    /// a later time even where the file system keeps whole seconds, or two (as some do).
    bool SettledBefore(const timespec& time) const
    {
        return mModified.tv_sec + 2 < time.tv_sec ||
               (mModified.tv_sec + 2 == time.tv_sec && mModified.tv_nsec < time.tv_nsec);
    }
};

} // namespace

struct FolderListings::Impl
{
    struct Kept
    {
        std::optional<Listing> mListing;
        std::optional<FolderStamp> mStamp;
        /// Whether the listing may serve a later run once the folder's status shows no change.
        bool mSettled = false;
        std::uint64_t mRun = 0;
    };

    /// The listing of `folder` for this run: the one kept, or one read now; null when it cannot be read.
    const Listing* ListingOf(const std::string& folder)
    {
        auto [at, added] = mListings.try_emplace(folder);
        Kept& kept = at->second;
        if (!added && kept.mRun == mRun)
            return kept.mListing ? &*kept.mListing : nullptr;
        struct stat status;
        const bool known = ::stat(folder.empty() ? "." : folder.c_str(), &status) == 0;
        kept.mRun = mRun;
        if (!added && known && kept.mSettled && kept.mStamp == FolderStamp(status))
            return kept.mListing ? &*kept.mListing : nullptr;
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        kept.mListing = ReadListing(folder);
        kept.mStamp = known ? std::optional(FolderStamp(status)) : std::nullopt;
        kept.mSettled = known && kept.mStamp->SettledBefore(now);
        return kept.mListing ? &*kept.mListing : nullptr;
    }

    /// Whether `folder` is a folder, asked once a run.
    bool IsFolderAsWritten(const std::string& folder)
    {
        auto [at, added] = mFolders.try_emplace(folder, 0, false);
        if (added || at->second.first != mRun)
        {
            struct stat status;
            at->second = {mRun, ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)};
        }
        return at->second.second;
    }

    std::unordered_map<std::string, Kept> mListings;
    /// For each folder asked about, the run in which it was asked and the answer.
    std::unordered_map<std::string, std::pair<std::uint64_t, bool>> mFolders;
    std::uint64_t mRun = 1;
};

FolderListings::FolderListings() : mImpl(std::make_unique<Impl>()) {}

FolderListings::~FolderListings() = default;

// Walks the path as `LongPathName` does, with a look at a kept listing in place of each question to the
// system: an entry exists exactly when its folder lists it.
std::optional<std::string> FolderListings::FindEntry(std::string_view path)
{
    // Where the folder that holds the entry is there as written, only its listing is needed: every
    // element above it stands as written, as the walk below would find it. So a busy folder higher up
    // is not read again for each run.
    if (const std::size_t slash = path.rfind('/'); slash != std::string_view::npos && slash + 1 < path.size())
    {
        const std::string_view name = path.substr(slash + 1);
        const std::string folder(path.substr(0, slash + 1));
        if (name != "." && name != ".." && mImpl->IsFolderAsWritten(folder))
            if (const Listing* listing = mImpl->ListingOf(folder))
            {
                if (listing->mNames.contains(std::string(name)))
                    return std::string(path);
                const auto folded = listing->mByLowerCase.find(LowerCase(name));
                if (folded == listing->mByLowerCase.end())
                    return std::nullopt;
                return folder + folded->second;
            }
    }
    std::size_t position = path.find_first_not_of('/');
    std::string result(path.substr(0, position));
    while (position < path.size())
    {
        const std::size_t end = std::min(path.find('/', position), path.size());
        const std::string_view element = path.substr(position, end - position);
        if (element == "." || element == "..")
            result += element;
        else if (const Listing* listing = mImpl->ListingOf(result))
        {
            if (listing->mNames.contains(std::string(element)))
                result += element;
            else if (const auto folded = listing->mByLowerCase.find(LowerCase(element));
                     folded != listing->mByLowerCase.end())
                result += folded->second;
            else
                return std::nullopt;
        }
        else
        {
            std::string onDisk = Platform::LongPathName(path);
            return EntryExists(onDisk) ? std::optional(std::move(onDisk)) : std::nullopt;
        }
        position = std::min(path.find_first_not_of('/', end), path.size());
        result += path.substr(end, position - end);
    }
    return result;
}

std::string FolderListings::LongPathName(std::string_view path)
{
    return SpellPath(
        path, [this](const std::string& folder, std::string_view name) -> std::optional<std::string> {
            const Listing* listing = mImpl->ListingOf(folder);
            if (!listing)
                return FindIgnoringCase(folder, name);
            const auto folded = listing->mByLowerCase.find(LowerCase(name));
            return folded == listing->mByLowerCase.end() ? std::nullopt : std::optional(folded->second);
        });
}

void FolderListings::Recheck()
{
    ++mImpl->mRun;
}

bool ReadTextFile(const char* path, TextBuffer& text)
{
    text.Clear();
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    struct stat status;
    const std::size_t expectedSize =
        ::fstat(file, &status) == 0 && status.st_size > 0 ? static_cast<std::size_t>(status.st_size) : 0;
    const bool read = ReadAll(file, expectedSize, text);
    ::close(file);
    if (!read)
    {
        text.Clear();
        return false;
    }
    DropCarriageReturnsBeforeLineFeeds(text);
    return true;
}

bool ReplaceTextFile(const char* path, std::string_view text)
{
    const std::string target = FollowLinks(path);
    struct stat existing;
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    // The file is replaced by another of its folder, which its own permissions would not stop: a file
    // that this process may not write is refused as opening it would be.
    if (exists && ::access(target.c_str(), W_OK) != 0)
        return false;

    // A name of its own in the same folder, so that the rename below stays on one file system. The mode
    // 0666 lets the process's mask decide for a new file, as for any other file it makes.
    std::string temporary;
    int file = -1;
    for (unsigned attempt = 0; file < 0 && attempt < 100; ++attempt)
    {
        temporary = TemporaryNameBeside(target, static_cast<unsigned long>(::getpid()), attempt);
        file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file < 0 && errno != EEXIST)
            return false;
    }
    if (file < 0)
        return false;

    bool written = WriteAll(file, text);
    if (written && exists)
    {
        // The owner may not be changeable by this process; the permissions always are.
        static_cast<void>(::fchown(file, existing.st_uid, existing.st_gid));
        written = ::fchmod(file, existing.st_mode & 07777) == 0;
    }
    written = written && ::fsync(file) == 0;
    written = ::close(file) == 0 && written;
    if (!written || ::rename(temporary.c_str(), target.c_str()) != 0)
    {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace QuorAssets2009::Platform
