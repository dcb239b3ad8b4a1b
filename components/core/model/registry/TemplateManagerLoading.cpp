#include <QuorAssets/model/registry/TemplateManager.h>

namespace QuorAssets2009
{

// Reading template files is not built yet: no file loads.
bool TemplateManager::LoadFile(const char*)
{
    return false;
}

} // namespace QuorAssets2009
