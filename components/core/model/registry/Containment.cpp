/*
 * Walks the links between types depth first from `outer`, with its own list of pending types
 * instead of recursion, and stops at the first match with `inner`.
 */
#include "model/registry/Containment.h"

#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>

#include <unordered_set>
#include <vector>

namespace QuorAssets2009
{

bool Contains(const Type* outer, const Type* inner)
{
    std::vector<const Type*> pending{outer};
    std::unordered_set<const Type*> seen;
    while (!pending.empty())
    {
        const Type* type = pending.back();
        pending.pop_back();
        // The links below are pushed unchecked, so null ones are dropped here. Skipping types
        // already seen is what ends the walk when types form a loop.
        if (!type || !seen.insert(type).second)
            continue;
        // Tested after the null check, so a type contains itself, while a null `inner` matches
        // nothing and the answer is false.
        if (type == inner)
            return true;

        if (const auto* alias = dynamic_cast<const Alias*>(type))
            pending.push_back(alias->GetBaseType());
        else if (const auto* array = dynamic_cast<const ArrayType*>(type))
            pending.push_back(array->GetContentType());
        else if (const auto* record = dynamic_cast<const Template*>(type))
        {
            for (std::size_t i = 0; i < record->GetParentCount(); ++i)
                pending.push_back(record->GetParentAt(i));
            // Both lists: a property replaced in the name order may still be declared.
            for (std::size_t i = 0; i < record->GetPropertyCount(); ++i)
                for (const bool byName : {true, false})
                    if (const auto* property =
                            dynamic_cast<const AttributeProperty*>(record->GetPropertyAt(i, byName)))
                        pending.push_back(property->GetType());
            // A function's parents and properties were pushed above as for other templates; its
            // input and output come on top of them.
            if (const auto* function = dynamic_cast<const Function*>(record))
            {
                pending.push_back(function->GetInputType());
                pending.push_back(function->GetOutputType());
            }
        }
    }
    return false;
}

} // namespace QuorAssets2009
