#pragma once

#include <string>

/// \file
/// What the types ask of the registry that holds them.

namespace QuorAssets2009
{

class IValue;
class PropertyPath;
class Template;
class TemplateManager;
class Type;

namespace Registry
{

/// Restores the order of the registry's container of `type`'s kind after its key changed.
void KeyChanged(TemplateManager* manager, Type* type);
/// Keeps the registry's set of loaded files after `type` moved from the file `previous` to `current`.
void FileChanged(TemplateManager* manager, Type* type, const char* previous, const char* current);
/// `file` as `MakeFileName` gives it; while files are read, the disk is asked once per name.
std::string NormalFileName(TemplateManager* manager, const char* file);
/// Files `type` anew under the file name it has now, without touching the set of loaded files.
void Moved(TemplateManager* manager, Type* type);
/// The root template "Object"; null without a registry.
Template* Root(const TemplateManager* manager);
/// The value that `path` names among the registry's assets, or null.
IValue* ResolveValue(const TemplateManager* manager, const PropertyPath& path);

} // namespace Registry

} // namespace QuorAssets2009
