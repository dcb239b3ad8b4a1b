#pragma once

#include <QuorAssets/foundation/PacMan.h>

#include <string_view>

namespace QuorAssets2009
{

/// Whether the folder of `package` may be there below one of `manager`'s search paths. False only when,
/// below each of them, some leading folder of the package is missing even when letter case is ignored, so
/// that `PacMan::LoadPackage` of it would read nothing. Each search path is looked at only as far as the
/// first folder of the package that is missing there, however long the name goes on after it.
bool MayHavePackageFolder(const PacMan& manager, std::string_view package);

} // namespace QuorAssets2009
