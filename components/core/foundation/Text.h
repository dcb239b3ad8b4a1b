#pragma once

#include "platform/AsciiCase.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace QuorAssets2009
{

/// A text that may be null, as a view.
inline std::string_view ViewOf(const char* text)
{
    return text ? text : std::string_view();
}

/// Whether the NUL-terminated `text` (which may be null, as the empty text) is `view`. The bytes are
/// compared up to the first difference, so `text` is never measured, nor read past its end.
inline bool IsText(const char* text, std::string_view view)
{
    if (!text)
        return view.empty();
    for (std::size_t index = 0; index < view.size(); ++index)
        if (text[index] == '\0' || text[index] != view[index])
            return false;
    return text[view.size()] == '\0';
}

constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// An ASCII letter, a digit or the underscore.
constexpr bool IsWordCharacter(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

/// Joins two parts of a dotted name, either of which may be empty.
inline std::string Qualify(std::string_view package, std::string_view name)
{
    std::string qualified(package);
    if (!package.empty() && !name.empty())
        qualified += '.';
    qualified += name;
    return qualified;
}

/// What stands before the last dot of a dotted name; empty when there is no dot.
inline std::string_view PackageOf(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    return name.substr(0, dot == std::string_view::npos ? 0 : dot);
}

/// What stands after the last dot of a dotted name; all of it when there is no dot.
inline std::string_view ShortNameOf(std::string_view name)
{
    return name.substr(name.rfind('.') + 1);
}

} // namespace QuorAssets2009
