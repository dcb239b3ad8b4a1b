#pragma once

#include <cstddef>

namespace QuorAssets2009
{

class Type;

/// The most elements that one value read from a file may hold in all, nested values included.
inline constexpr std::size_t kMaxValueElements = std::size_t(1) << 24;

/// Whether a new value of `type` would hold more than `kMaxValueElements` elements: each scalar,
/// string, reference and dynamic array counts one, a fixed array its dimension times its content, a
/// record the sum of its members. A type that contains itself counts as too large. The walk stops as
/// soon as the limit is passed, so its cost is bounded whatever the type.
bool IsTooLargeToBuild(const Type& type);

} // namespace QuorAssets2009
