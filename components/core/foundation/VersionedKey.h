#pragma once

#include "foundation/Numbers.h"

#include <string>
#include <string_view>

namespace QuorAssets2009
{

/// The key of version `version` of `name`: the name, '#' and the number.
inline std::string VersionedKey(std::string_view name, int version)
{
    std::string key(name);
    key += '#';
    key += FormatNumber(version);
    return key;
}

} // namespace QuorAssets2009
