#include "foundation/Text.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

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
bool ReadAll(int file, std::size_t expectedSize, std::string& text)
{
    // One byte more than expected, so that a file of the expected size ends without growing the text.
    text.resize(std::max<std::size_t>(expectedSize + 1, 1 << 16));
    std::size_t size = 0;
    for (;;)
    {
        if (size == text.size())
            text.resize(2 * size);
        const ssize_t count = ::read(file, text.data() + size, text.size() - size);
        if (count == 0)
            break;
        if (count < 0 && errno != EINTR)
            return false;
        if (count > 0)
            size += static_cast<std::size_t>(count);
    }
    text.resize(size);
    return true;
}

void DropCarriageReturnsBeforeLineFeeds(std::string& text)
{
    std::size_t from = text.find('\r');
    if (from == std::string::npos)
        return;
    std::size_t to = from;
    for (; from < text.size(); ++from)
        if (text[from] != '\r' || from + 1 == text.size() || text[from + 1] != '\n')
            text[to++] = text[from];
    text.resize(to);
}

} // namespace

std::string LongPathName(std::string_view path)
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
            const std::optional<std::string> onDisk = FindIgnoringCase(result, element);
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

bool ReadTextFile(const char* path, std::string& text)
{
    text.clear();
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
        text.clear();
        return false;
    }
    DropCarriageReturnsBeforeLineFeeds(text);
    return true;
}

} // namespace QuorAssets2009::Platform
