#pragma once

#include "files/readers/DeferredValue.h"
#include "foundation/Messages.h"
#include "foundation/Text.h"
#include "model/values/ValueSize.h"
#include "xml/ParserImpl.h"

#include <QuorAssets/files/readers/PackageXMLContextParser.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/UnknownType.h>
#include <QuorAssets/xml/XMLParser.h>

#include <algorithm>
#include <utility>
#include <vector>

/// \file
/// The bases of the aliases and enumerations that a template file defines.

namespace QuorAssets2009
{

/// The type that the base name `name` stands for under the file's using packages (which may load its
/// file), or else a new placeholder of that name in the file's list. Null, after the message, for an array
/// too large to hold values: the element makes no type.
inline Type* ResolveBase(PackageXMLContextParser& reader, const char* name)
{
    TemplateManager* manager = reader.GetTemplateManager();
    Type* base = manager->ResolveType(name, reader.GetUsingPackages());
    NoteFoundWithoutUsing(*manager, reader, base, reader.GetUsingPackages());
    if (!base && HasOversizedDimension(ViewOf(name)))
    {
        if (const XMLParser* parser = reader.GetParser())
            Report(*parser, Messages::kValueTooLarge, {ViewOf(name)});
        return nullptr;
    }
    if (!base)
    {
        base = reader.AddUnknownType(name);
        base->SetTemplateManager(manager);
    }
    return base;
}

/// The aliases and enumerations of one file that were given no alignment of their own. Each stores its
/// base's alignment as it is when the alias is made, which is the placeholder's for a base that the file
/// defines further down, or that leads to such a one. `Store`, called once the file's placeholders are
/// replaced, gives each the alignment it would have had with every definition of the file first.
class PendingAlignments
{
public:
    /// `alias` is the registry's and must live until `Store`.
    void Add(Alias* alias) { mAliases.push_back(alias); }

    void Store()
    {
        // The alignment an alias works out follows its base to any depth, so the order does not matter.
        // All are worked out before any is stored: a store changes the model, and every alignment worked
        // out after it would walk its chain again, which for a chain of aliases each named before its base
        // costs the square of its length.
        std::vector<std::pair<Alias*, int>> alignments;
        alignments.reserve(mAliases.size());
        for (Alias* alias : mAliases)
            if (const Type* base = alias->GetBaseType())
                alignments.emplace_back(alias, std::max(1, base->GetAlignment()));
        for (const auto& [alias, alignment] : alignments)
            alias->SetAlignment(alignment);
        mAliases.clear();
    }

private:
    std::vector<Alias*> mAliases;
};

} // namespace QuorAssets2009
