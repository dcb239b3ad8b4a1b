#pragma once

#include <QuorAssets/files/writers/TypeXmlWriter.h>

namespace QuorAssets2009
{

/// Tells `writer` the package of the block that its elements go in ("" for the root package). A template,
/// function or relation of a package inside it is then named with the rest of its package in front, as the
/// reader takes it (`sub.T` for `pa.sub.T` in a block of `pa`, the full name in a block of the root
/// package); other types have no such names and belong in a block of their own package. The assets that
/// enumeration items name are named as the block's reader finds them. Until it is told, every name is
/// short, as a block of the type's own package reads it. The registry's save uses it for files that hold
/// several packages.
void SetBlockPackage(TypeXmlWriter& writer, const char* package);

} // namespace QuorAssets2009
