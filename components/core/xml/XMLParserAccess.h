#pragma once

#include <QuorAssets/xml/XMLParser.h>

#include <span>
#include <string_view>

namespace QuorAssets2009
{

/// What the element readers of the library read of the current start tag without a call per name.
struct XMLParserAccess
{
    /// Sets each of `values` to what `FindAttribute` gives for the name at the same index of `names`
    /// (null when absent; of a repeated attribute the first counts), in one pass over the attributes of
    /// the innermost open element. `values` has as many entries as `names`.
    static void FindAttributes(const XMLParser& parser, std::span<const std::string_view> names,
                               std::span<const char*> values);
};

} // namespace QuorAssets2009
