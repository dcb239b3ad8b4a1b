#include "model/types/ModelLinks.h"

#include "foundation/Text.h"

// While the file-name functions are not built into the library, file names are taken as they are given,
// with '/' between elements.

namespace QuorAssets2009
{

namespace FileNames
{

std::string Normalise(const char* file)
{
    std::string name(ViewOf(file));
    if (name.size() > 1 && (name.back() == '/' || name.back() == '\\'))
        name.pop_back();
    return name;
}

std::string LastElement(const char* path)
{
    const std::string_view text = ViewOf(path);
    return std::string(text.substr(text.find_last_of("/\\") + 1));
}

std::string Append(std::string_view path, std::string_view element)
{
    std::string joined(path);
    if (!joined.empty() && joined.back() != '/' && joined.back() != '\\')
        joined += '/';
    return joined.append(element);
}

} // namespace FileNames

} // namespace QuorAssets2009
