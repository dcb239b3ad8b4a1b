#pragma once

#include <algorithm>
#include <string>
#include <string_view>

/// Letter case of ASCII only, whatever the locale: file names, package names and keys compare this way.
namespace QuorAssets2009
{

constexpr char LowerCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = LowerCase(c);
    return lower;
}

/// `text` in lower case: `text` itself when it holds no upper-case letter, else a copy in `store`.
inline std::string_view LowerCase(std::string_view text, std::string& store)
{
    if (std::none_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        return text;
    store = LowerCase(text);
    return store;
}

inline bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LowerCase(x) == LowerCase(y); });
}

} // namespace QuorAssets2009
