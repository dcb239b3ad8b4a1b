#include "foundation/Text.h"
#include "model/registry/TemplateManagerImpl.h"
#include "model/types/ModelLinks.h"

#include <QuorAssets/model/types/Template.h>

namespace QuorAssets2009
{

// What the types ask of the registry that holds them.
namespace Registry
{

void KeyChanged(TemplateManager* manager, Type* type)
{
    if (const auto* record = dynamic_cast<const Template*>(type))
        TemplateManagerAccess::Of(*manager).ForgetSharedLatestVersion(*record);
    manager->UpdateContainer(type);
}

void FileChanged(TemplateManager* manager, Type* type, const char* previous, const char* current)
{
    auto& registry = TemplateManagerAccess::Of(*manager);
    // Only what the registry holds makes a file count as loaded: a type that merely names the registry
    // (a custom type made by a load, a copy assigned from a registered type) must not stop that file from
    // being read.
    if (!registry.mFiles.Holds(type))
        return;
    registry.mFiles.Move(type);
    // Both names are stored normalised, so the file system need not be asked about them again.
    std::string store;
    if (registry.mFiles.CountOf(LowerCase(ViewOf(previous), store)) == 0)
        registry.mLoadedFiles.erase(LowerCase(previous));
    if (const std::string_view loaded = LowerCase(ViewOf(current), store);
        !registry.mLoadedFiles.contains(loaded))
        registry.mLoadedFiles.emplace(loaded);
}

std::shared_ptr<const std::string> NormalFileName(TemplateManager* manager, const char* file)
{
    return TemplateManagerAccess::Of(*manager).NormalFileName(file);
}

const std::shared_ptr<Handle>& HandleOf(TemplateManager* manager)
{
    return TemplateManagerAccess::Of(*manager).mHandle;
}

void PartGone(TemplateManager* manager, const Type* type)
{
    TemplateManagerAccess::Of(*manager).mPartless.push_back(type);
}

void Moved(TemplateManager* manager, Type* type)
{
    TemplateManagerAccess::Of(*manager).mFiles.Move(type);
}

const std::shared_ptr<ModelChange>& Changes(const TemplateManager* manager)
{
    return TemplateManagerAccess::Of(*const_cast<TemplateManager*>(manager)).mChanges;
}

Template* Root(const TemplateManager* manager)
{
    return manager ? const_cast<TemplateManager*>(manager)->GetRoot() : nullptr;
}

} // namespace Registry

} // namespace QuorAssets2009
