#include "model/registry/AssetManagerImpl.h"

namespace QuorAssets2009
{

bool AssetManager::LoadFile(const char* fileName)
{
    static_cast<void>(fileName);
    mImpl->ErrorManagerForLoading();
    // Asset files are not read: every load fails.
    return false;
}

} // namespace QuorAssets2009
