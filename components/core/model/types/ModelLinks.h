#pragma once

#include <string>
#include <string_view>

/// \file
/// What the types ask of the parts of the library around them: the registry that holds them, and the
/// file-name functions.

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
/// Keeps the registry's set of loaded files after a type moved from the file `previous` to `current`.
void FileChanged(TemplateManager* manager, const char* previous, const char* current);
/// The root template "Object"; null without a registry.
Template* Root(const TemplateManager* manager);
/// The value that `path` names among the registry's assets, or null.
IValue* ResolveValue(const TemplateManager* manager, const PropertyPath& path);

} // namespace Registry

namespace FileNames
{

/// The one stored form of a file name.
std::string Normalise(const char* file);
/// The last element of a path.
std::string LastElement(const char* path);
/// `path` with `element` appended.
std::string Append(std::string_view path, std::string_view element);

} // namespace FileNames

} // namespace QuorAssets2009
