#pragma once

#include <QuorAssets/foundation/String.h>
#include <QuorAssets/foundation/Vector.h>

namespace QuorAssets2009
{

/// The one form in which a file or folder name is stored and compared.
QUOR_ASSETS_API String MakeFileName(const char* path);
QUOR_ASSETS_API String MakeFileNameToLower(const char* path);
QUOR_ASSETS_API String AppendElementToPath(const char* path, const char* element);
QUOR_ASSETS_API bool SplitFilename(const char* path, Vector<String>* out);

} // namespace QuorAssets2009
