#include "platform/Platform.h"

#include <cstdio>
#include <memory>

namespace QuorAssets2009::Platform
{

bool ReadTextFile(const char* path, std::string& text)
{
    text.clear();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file)
        return false;
    char block[1 << 16];
    while (const std::size_t count = std::fread(block, 1, sizeof block, file.get()))
        text.append(block, count);
    if (std::ferror(file.get()))
    {
        text.clear();
        return false;
    }
    // CR LF becomes LF; a lone CR stays.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n')
            text[kept++] = text[i];
    text.resize(kept);
    return true;
}

} // namespace QuorAssets2009::Platform
