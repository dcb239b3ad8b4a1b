#pragma once

#include <cstddef>

namespace QuorAssets2009
{

/// How deep the XML reader lets elements nest: a deeper element is refused with the document. Writers
/// that make files for the reader hold to it too, so that what they write can be read back.
inline constexpr std::size_t kMaxElementDepth = 256;

} // namespace QuorAssets2009
