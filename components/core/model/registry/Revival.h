#pragma once

/// \file
/// Reading a template file again after it was unloaded. What other files or assets still pointed at
/// stayed registered, emptied and marked recycled (`TemplateManager::UnloadTemplateFile`); the readers
/// fill those very objects again, so that every pointer to them stays valid.

namespace QuorAssets2009
{

class Alias;
class AttributeProperty;
class Template;
class TemplateManager;
class Type;

namespace Revival
{

/// Whether `type` stands recycled since the file `file` was unloaded, and so waits for that file's
/// definition. An item recycled from another file is that file's to fill.
bool IsRecycledFrom(const Type* type, const char* file);

/// Revives version 1 of a template that `IsRecycledFrom` its own file: it loses the recycled flag, its
/// labels and descriptions, and gets the root when it has no parent. The properties it kept wait outside
/// it until the file defines them again (`Claim`) or its reading ends (`DropUnclaimed`), so that the
/// file's definitions come back in the file's order. Later versions stay recycled, and out of the count
/// of versions, until the file asks for them (`ReviveVersion`).
void ReviveTemplate(TemplateManager& manager, Template& first);

/// Revives version `number` of the template `name` when it `IsRecycledFrom` the file `file` and a lower
/// version is in use again: it becomes what `TemplateManager::CreateTemplateVersion` would make of that
/// lower version, in the same object, and its copies of the lower version's properties are the ones it
/// kept, where they are still waiting. Nothing happens otherwise.
void ReviveVersion(TemplateManager& manager, const char* name, int number, const char* file);

/// The property of the revived template `owner` that waits under the name and version of `read`, filled
/// with what `read` defines; it is the caller's to add in the place of `read`, which stays the caller's.
/// Null when none waits, or when the one that waits is of another kind.
AttributeProperty* Claim(TemplateManager& manager, const Template& owner, const AttributeProperty& read);

/// Deletes the properties still waiting for the templates of `file`, which its reading did not define
/// again, with the entries of views and binding sets that showed them, and the views and binding sets of
/// the file's own that its templates kept from before it was unloaded.
void DropUnclaimed(TemplateManager& manager, const char* file);

/// The alias or enumeration of `read`'s kind and full name that `IsRecycledFrom` the file `file`, revived
/// with the definition of `read`, which was just read from that file and stays the caller's: labels and
/// descriptions, base and stored alignment. An enumeration loses its items, which the reading brings
/// again. Null, and nothing changes, when none waits or when the new base would make it hold itself.
Alias* ReviveAlias(TemplateManager& manager, const Alias& read, const char* file);

} // namespace Revival

} // namespace QuorAssets2009
