#include "model/registry/TemplateManagerImpl.h"
#include "model/types/ModelLinks.h"

namespace QuorAssets2009
{

// What the types ask of the registry that holds them.
namespace Registry
{

void KeyChanged(TemplateManager* manager, Type* type)
{
    manager->UpdateContainer(type);
}

void FileChanged(TemplateManager* manager, const char* previous, const char* current)
{
    // Counting the types of the file that was left also files the moved type under its new file.
    if (manager->GetTypesByFileName(previous, nullptr, false) == 0)
        manager->MarkTemplateFileAsUnloaded(previous);
    manager->MarkTemplateFileAsLoaded(current);
}

Template* Root(const TemplateManager* manager)
{
    return manager ? const_cast<TemplateManager*>(manager)->GetRoot() : nullptr;
}

} // namespace Registry

} // namespace QuorAssets2009
