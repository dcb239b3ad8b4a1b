#pragma once

#include <cstdint>

namespace QuorAssets2009
{

/// A count of the changes to templates and properties, by which what is worked out from a template (its
/// inherited properties) is known to be still valid.
class ModelChange
{
public:
    static std::uint64_t Current() { return sCount; }
    static void Note() { ++sCount; }

private:
    static inline std::uint64_t sCount = 1;
};

} // namespace QuorAssets2009
