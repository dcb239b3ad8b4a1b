#pragma once

#include <QuorAssets/files/readers/PackageXMLContextParser.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/UnknownType.h>

#include <algorithm>
#include <vector>

/// \file
/// The bases of the aliases and enumerations that a template file defines.

namespace QuorAssets2009
{

/// Whether a value of `type`, or the alignment it works out, depends on a placeholder that is still to be
/// replaced: `type` is one, or leads to one through the bases of aliases, the contents of arrays, or the
/// parents and property types of templates. References do not count. Each type is looked at once.
bool LeadsToPlaceholder(const Type* type);

/// The type that the base name `name` stands for under the file's using packages (which may load its
/// file), or else a new placeholder of that name in the file's list. `placeholder` says whether the base
/// leads to a placeholder (see `LeadsToPlaceholder`).
inline Type* ResolveBase(PackageXMLContextParser& reader, const char* name, bool& placeholder)
{
    TemplateManager* manager = reader.GetTemplateManager();
    Type* base = manager->ResolveType(name, reader.GetUsingPackages());
    if (!base)
    {
        base = reader.AddUnknownType(name);
        base->SetTemplateManager(manager);
    }
    placeholder = LeadsToPlaceholder(base);
    return base;
}

/// The aliases and enumerations of one file that were made over a base that leads to a placeholder, and
/// given no alignment of their own. Their stored alignment is the placeholder's until `Store`, called once
/// the file's placeholders are replaced, gives each the one it would have had with its base defined first.
class PendingAlignments
{
public:
    /// `alias` is the registry's and must live until `Store`.
    void Add(Alias* alias) { mAliases.push_back(alias); }

    void Store()
    {
        // The alignment an alias works out follows its base to any depth, so the order does not matter.
        for (Alias* alias : mAliases)
            if (const Type* base = alias->GetBaseType())
                alias->SetAlignment(std::max(1, base->GetAlignment()));
        mAliases.clear();
    }

private:
    std::vector<Alias*> mAliases;
};

} // namespace QuorAssets2009
