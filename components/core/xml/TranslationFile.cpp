#include <QuorAssets/foundation/ResourceManager.h>

namespace QuorAssets2009
{

// Reading translation files comes with the XML reader.
bool ResourceManager::DoLoadLanguage(const char*)
{
    return false;
}

} // namespace QuorAssets2009
