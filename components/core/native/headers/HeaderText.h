#pragma once

#include "foundation/Containers.h"
#include "foundation/Text.h"

#include <QuorAssets/foundation/NamedObject.h>
#include <QuorAssets/foundation/String.h>
#include <QuorAssets/foundation/Vector.h>

#include <boost/format.hpp>

#include <initializer_list>
#include <locale>
#include <string>
#include <string_view>

/// \file
/// Small helpers for the text of generated headers.

namespace QuorAssets2009
{

/// The C++ type of every count, offset and index in generated code.
inline const std::string kIndexType = "QUOR_ASSETS_NS::UINT32";

/// `format` with its "%1%", "%2%" placeholders filled with `arguments`; the formats are the generators'
/// own and always fit their arguments.
template <class... Arguments>
std::string HeaderFormat(std::string_view format, const Arguments&... arguments)
{
    // Numbers in a header are C++ literals, whatever the global locale groups or marks.
    boost::format formatter{std::string(format), std::locale::classic()};
    (formatter % ... % arguments);
    return formatter.str();
}

inline Vector<String> Texts(std::initializer_list<std::string> texts)
{
    Vector<String> list;
    list.Allocate(texts.size());
    for (const std::string& text : texts)
        list.Add(String(std::string_view(text)));
    return list;
}

inline void AddText(Vector<String>& list, std::string_view text)
{
    Append(list, String(text));
}

/// The description of `object` in English, or the empty text, as a comment of generated code holds it:
/// a "/*" inside would make compilers warn, and a "*/" would end the comment, so their two characters
/// are parted by a blank.
inline std::string Description(const NamedObject* object)
{
    std::string text;
    for (const char c : ViewOf(object->GetDescription("en")))
    {
        if (!text.empty() && ((text.back() == '/' && c == '*') || (text.back() == '*' && c == '/')))
            text += ' ';
        text += c;
    }
    return text;
}

inline std::string Replaced(std::string_view text, char from, std::string_view to)
{
    std::string replaced;
    for (char c : text)
        if (c == from)
            replaced += to;
        else
            replaced += c;
    return replaced;
}

} // namespace QuorAssets2009
