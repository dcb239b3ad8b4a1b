#pragma once

#include <cstddef>

namespace QuorAssets2009
{

/// The most elements that one value read from a file may hold in all, nested values included.
inline constexpr std::size_t kMaxValueElements = std::size_t(1) << 24;

/// The most elements that the values built by one load may hold in all: the load of a template file, of
/// a template, of a package or of an asset file, with every file that it loads in turn. As XML readers
/// bound what a small document can make them build, this bounds what a load can take, whatever its files
/// say; it is as much as one value may hold.
inline constexpr std::size_t kMaxLoadElements = std::size_t(1) << 24;

/// The elements built so far for one value read from a file, or by one load, and how many may be built.
struct ValueBudget
{
    std::size_t mUsed = 0;
    std::size_t mLimit = kMaxValueElements;
};

} // namespace QuorAssets2009
