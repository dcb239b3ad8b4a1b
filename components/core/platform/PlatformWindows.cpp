#include "platform/Platform.h"

#include <algorithm>
#include <cstdio>

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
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

bool ReadTextFile(const char* path, std::string& text)
{
    text.clear();
    // Text mode turns CR LF into LF; other readers and writers may have the file open too.
    std::FILE* file = _fsopen(path, "rt", _SH_DENYNO);
    if (!file)
        return false;
    constexpr std::size_t kBlockSize = 1 << 16;
    std::size_t size = 0;
    for (std::size_t count = kBlockSize; count == kBlockSize; size += count)
    {
        text.resize(size + kBlockSize);
        count = std::fread(text.data() + size, 1, kBlockSize, file);
    }
    const bool read = !std::ferror(file);
    std::fclose(file);
    text.resize(read ? size : 0);
    return read;
}

} // namespace QuorAssets2009::Platform
