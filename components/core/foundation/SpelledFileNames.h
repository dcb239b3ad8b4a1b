#pragma once

#include "platform/Platform.h"

#include <QuorAssets/foundation/String.h>

namespace QuorAssets2009
{

/// `MakeFileName(path)`, with the on-disk spelling of each element found through `spellings`, which keep
/// what they read of each folder while it stays as it was.
String MakeFileName(const char* path, Platform::FolderListings& spellings);

} // namespace QuorAssets2009
