/*
 * Searches everything a type is built from, through alias bases, array contents, template parents
 * and attribute types, for a placeholder that stands in for a type not yet defined.
 */
#include "files/readers/AliasBases.h"

#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Property.h>

#include <unordered_set>

namespace QuorAssets2009
{

bool LeadsToPlaceholder(const Type* type)
{
    std::unordered_set<const Type*> seen;
    std::vector<const Type*> pending{type};
    while (!pending.empty())
    {
        const Type* next = pending.back();
        pending.pop_back();
        // A type is expanded only once, so the walk ends even when types refer back to one
        // another. Null links are dropped here, which lets the pushes below go unchecked.
        if (!next || !seen.insert(next).second)
            continue;
        if (dynamic_cast<const UnknownType*>(next))
            return true;
        if (const auto* alias = dynamic_cast<const Alias*>(next))
            pending.push_back(alias->GetBaseType());
        else if (const auto* array = dynamic_cast<const ArrayType*>(next))
            pending.push_back(array->GetContentType());
        else if (const auto* record = dynamic_cast<const Template*>(next))
        {
            // A placeholder among the parents counts as much as one behind an attribute.
            for (std::size_t i = 0; i < record->GetParentCount(); ++i)
                pending.push_back(record->GetParentAt(i));
            for (std::size_t i = 0; i < record->GetPropertyCount(); ++i)
                if (const auto* property =
                        dynamic_cast<const AttributeProperty*>(record->GetPropertyAt(i, false)))
                    pending.push_back(property->GetType());
        }
    }
    return false;
}

} // namespace QuorAssets2009
