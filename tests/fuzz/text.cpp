// Any bytes as a translation file, as a property path and as a type name. The path must print as text
// that parses back to the same path (unless it holds the index -1, which reads as a nameless member and
// prints as nothing), and the type-name check must agree with its rule: one or more
// letters, digits or underscores, then any mix of "*" and bracketed decimal digits.

#include "FuzzSupport.h"

#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/foundation/ResourceManager.h>
#include <QuorAssets/model/types/Type.h>

#include <cctype>
#include <string_view>

using namespace QuorAssets2009;
using namespace QuorAssets2009::Fuzzing;

namespace
{

bool FollowsTypeNameRule(std::string_view name)
{
    const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::size_t at = 0;
    while (at < name.size() && word(name[at]))
        ++at;
    if (at == 0)
        return false;
    while (at < name.size())
    {
        if (name[at] == '*')
        {
            ++at;
            continue;
        }
        if (name[at] != '[')
            return false;
        const std::size_t first = ++at;
        while (at < name.size() && std::isdigit(static_cast<unsigned char>(name[at])))
            ++at;
        if (at == first || at == name.size() || name[at] != ']')
            return false;
        ++at;
    }
    return true;
}

void Translation(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path folder = Scratch() / "resources";
    WriteFile(folder / "QuorAssets_fz.ts", data, size);
    ResourceManager::SetResourcePath(folder.c_str());
    ResourceManager::LoadLanguage("fz");
    ResourceManager::GetString("Unknown XML tag '%1%', skipping element.");
    ResourceManager::GetString("");
}

void Path(const std::string& text)
{
    const PropertyPath path(text.c_str());
    const String printed = path.GetPath();
    const PropertyPath again(printed);
    bool nameless = false;
    for (std::size_t index = 0; index < path.GetElementCount(); ++index)
        nameless =
            nameless || (path.GetElement(index).GetIndex() == -1 && !*path.GetElement(index).GetElement());
    Require(nameless || (again == path && again.GetPath().View() == printed.View()),
            "a path parses back from its text");
    Require(path.IsSubPath(path + path), "a path begins a path made of it and more");
    (void)path.GetSubPath(path + path);
    PropertyPath shorter(path, 1, static_cast<int>(path.GetElementCount()) - 1);
    shorter += shorter;
    shorter.Pop();
    (void)path.GetFirst();
    (void)path.GetSecond();
    (void)(path < shorter);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Translation(data, size);
    // The text up to the first zero byte, as a C string would hold it.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string chars = text.substr(0, text.find('\0'));
    Path(chars);
    Require(Type::IsValidTypeName(chars.c_str()) == FollowsTypeNameRule(chars),
            "the type-name check follows its rule");
    return 0;
}
