#include "platform/Platform.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

// The build may define these already.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <share.h>
#include <windows.h>

namespace QuorAssets2009::Platform
{

namespace
{

constexpr const char* kSeparators = "\\/";

/// The length of the longest leading part of `path` that exists, walking element by element.
std::size_t ExistingPartLength(const std::string& path)
{
    std::size_t existing = 0;
    std::size_t end = path.find_first_not_of(kSeparators);
    while (end < path.size())
    {
        end = std::min(path.find_first_of(kSeparators, end), path.size());
        if (GetFileAttributesA(path.substr(0, end).c_str()) == INVALID_FILE_ATTRIBUTES)
            break;
        existing = end;
        end = path.find_first_not_of(kSeparators, end);
    }
    return existing;
}

} // namespace

std::string LongPathName(std::string_view path)
{
    const std::string text(path);
    const std::size_t existing = ExistingPartLength(text);
    if (existing == 0)
        return text;

    // The system gives short names their long form and every existing element its case on disk.
    const std::string head = text.substr(0, existing);
    std::string longHead(1024, '\0');
    DWORD length = GetLongPathNameA(head.c_str(), longHead.data(), static_cast<DWORD>(longHead.size()));
    if (length >= longHead.size())
    {
        longHead.resize(length);
        length = GetLongPathNameA(head.c_str(), longHead.data(), length);
        if (length >= longHead.size())
            length = 0;
    }
    if (length == 0)
        return text;
    longHead.resize(length);
    return longHead + text.substr(existing);
}

struct FolderListings::Impl
{
};

FolderListings::FolderListings() : mImpl(std::make_unique<Impl>()) {}

FolderListings::~FolderListings() = default;

// The system is asked each time: its own lookup gives short names their long form, which no listing
// shows.
std::optional<std::string> FolderListings::FindEntry(std::string_view path)
{
    std::string onDisk = LongPathName(path);
    if (GetFileAttributesA(onDisk.c_str()) == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    return onDisk;
}

std::string FolderListings::LongPathName(std::string_view path)
{
    return Platform::LongPathName(path);
}

void FolderListings::Recheck() {}

bool ReadTextFile(const char* path, TextBuffer& text)
{
    text.Clear();
    // Text mode turns CR LF into LF; other readers and writers may have the file open too.
    std::FILE* file = _fsopen(path, "rt", _SH_DENYNO);
    if (!file)
        return false;
    constexpr std::size_t kBlockSize = 1 << 16;
    std::size_t size = 0;
    for (std::size_t count = kBlockSize; count == kBlockSize; size += count)
    {
        text.Grow(size + kBlockSize, size);
        count = std::fread(text.Data() + size, 1, kBlockSize, file);
    }
    const bool read = !std::ferror(file);
    std::fclose(file);
    text.Resize(read ? size : 0);
    return read;
}

bool ReplaceTextFile(const char* path, std::string_view text)
{
    std::error_code error;
    std::filesystem::path target(path);
    // As many steps as the system itself follows before it gives up on a loop.
    for (int step = 0; step < 40 && std::filesystem::is_symlink(target, error); ++step)
    {
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error)
            break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    const std::string name = target.string();
    // The file is replaced by another of its folder, which its read-only attribute would not stop: such
    // a file is refused as opening it would be.
    if (const DWORD attributes = GetFileAttributesA(name.c_str());
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return false;

    // A name of its own in the same folder, so that the move below stays on one volume.
    std::string temporary;
    std::FILE* file = nullptr;
    for (unsigned attempt = 0; !file && attempt < 100; ++attempt)
    {
        temporary = TemporaryNameBeside(name, GetCurrentProcessId(), attempt);
        // "x": fails when the name is taken.
        file = _fsopen(temporary.c_str(), "wtx", _SH_DENYWR);
    }
    if (!file)
        return false;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;

    // Replacing keeps the old file's attributes and security; a new file is only moved into place.
    const bool exists = GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (written)
        written = exists ? ReplaceFileA(name.c_str(), temporary.c_str(), nullptr,
                                        REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                         : MoveFileExA(temporary.c_str(), name.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
    if (!written)
        DeleteFileA(temporary.c_str());
    return written;
}

} // namespace QuorAssets2009::Platform
