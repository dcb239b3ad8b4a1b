#pragma once

/// \file
/// What the types ask of the registry that holds them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace QuorAssets2009
{

class IAsset;
class ModelChange;
class IValue;
class PropertyPath;
class Template;
class TemplateManager;
class Type;

namespace Registry
{

/// What a type keeps of the registry it names. The registry turns it null when it goes, so that a type it
/// never held (one given the registry by hand, or a custom type that loading made) names no registry then.
struct Handle
{
    TemplateManager* mRegistry;
};
/// The handle of `manager`, which must be a registry.
const std::shared_ptr<Handle>& HandleOf(TemplateManager* manager);

/// Restores the order of the registry's container of `type`'s kind after its key changed.
void KeyChanged(TemplateManager* manager, Type* type);
/// Keeps the registry's set of loaded files after `type` moved from the file `previous` to `current`.
void FileChanged(TemplateManager* manager, Type* type, const char* previous, const char* current);
/// `file` as `MakeFileName` gives it; during a load the disk is asked once per name.
std::shared_ptr<const std::string> NormalFileName(TemplateManager* manager, const char* file);
/// Notes that the part of `type`, an array or reference type that the registry may hold, is gone or null:
/// unloading a file then removes it if it is one of those that type resolution made.
void PartGone(TemplateManager* manager, const Type* type);
/// Files `type` anew under the file name it has now, without touching the set of loaded files.
void Moved(TemplateManager* manager, Type* type);
/// The count of the changes to the registry's model (see `ModelChange`).
const std::shared_ptr<ModelChange>& Changes(const TemplateManager* manager);
/// The root template "Object"; null without a registry.
Template* Root(const TemplateManager* manager);
/// The asset that the leading `mCount` elements of a path named among the assets that the asset manager
/// `mManager` held in its state `mStamp`; no asset when none of the held assets matched. While the
/// manager holds the same assets, the same path finds the same asset.
struct FoundAsset
{
    /// Stands for the manager, and is kept alive here, so that no manager made later, at the same address
    /// or not, is ever taken for it. Null for none.
    std::shared_ptr<const void> mManager;
    std::uint64_t mStamp = 0;
    /// What the whole path named, while `mStamp` stands and the assets' values are as they were at
    /// `mValues`; null when that answer could change otherwise.
    IValue* mValue = nullptr;
    std::uint64_t mValues = 0;
    std::size_t mCount = 0;
    IAsset* mAsset = nullptr;
};

/// What `found` remembers the path named, when the assets held and their values are as they were then;
/// else null. Nothing is searched or resolved, and no asset is looked at.
IValue* RememberedValue(const TemplateManager* manager, const FoundAsset& found);
/// The value that `path` names among the registry's assets, or null. `found` is what an earlier call
/// with the same path found; it is brought up to date, so that the next call skips the search while the
/// assets held stay as they are, and the resolution too while their values also stay.
IValue* ResolveValue(const TemplateManager* manager, const PropertyPath& path, FoundAsset& found);

} // namespace Registry

} // namespace QuorAssets2009
