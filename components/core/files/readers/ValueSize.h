#pragma once

#include <cstddef>

namespace QuorAssets2009
{

class Type;

/// The most elements that one value read from a file may hold in all, nested values included.
inline constexpr std::size_t kMaxValueElements = std::size_t(1) << 24;

/// The elements of a new value of `type`, or more than `kMaxValueElements` when it would hold more: each
/// scalar, string, reference and dynamic array counts one, a fixed array its dimension times its content,
/// a record one and the sum of its members. A type that contains itself counts as too large. The walk
/// stops as soon as the limit is passed, so its cost is bounded whatever the type.
std::size_t CountElements(const Type& type);

/// The elements built so far for one value read from a file, the values of the elements inside it
/// included.
struct ValueBudget
{
    std::size_t mUsed = 0;
};

} // namespace QuorAssets2009
