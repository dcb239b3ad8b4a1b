#include "model/types/Containment.h"

#include "model/types/TemplateImpl.h"
#include "model/types/TypeWalk.h"

#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>

namespace QuorAssets2009
{

namespace
{

/// Whether `visit` answers true for one of the parts that a value of `type` holds directly.
template <class Visit>
bool AnyPart(const Type* type, Visit visit)
{
    if (const auto* alias = dynamic_cast<const Alias*>(type))
        return visit(alias->GetBaseType());
    if (const auto* array = dynamic_cast<const ArrayType*>(type))
        return visit(array->GetContentType());
    const auto* record = dynamic_cast<const Template*>(type);
    if (!record)
        return false;
    for (std::size_t index = 0; index < record->GetParentCount(); ++index)
        if (visit(record->GetParentAt(index)))
            return true;
    for (const Property* listed : ImplOf(*record).mProperties)
        if (const auto* property = dynamic_cast<const AttributeProperty*>(listed))
            if (visit(property->GetType()))
                return true;
    const auto* function = dynamic_cast<const Function*>(record);
    return function && (visit(function->GetInputType()) || visit(function->GetOutputType()));
}

/// Whether a value of `type` can hold anything. Scalars, strings, references and empty templates, such
/// as the stand-ins for types named ahead, hold nothing, and are answered without a walk.
bool HasParts(const Type& type)
{
    if (const auto* record = dynamic_cast<const Template*>(&type))
        return record->GetParentCount() > 0 || !ImplOf(*record).mProperties.empty() ||
               dynamic_cast<const Function*>(record);
    return dynamic_cast<const Alias*>(&type) || dynamic_cast<const ArrayType*>(&type);
}

} // namespace

bool HoldsByValue(const Type* type, const Type* part)
{
    if (!type || !part)
        return false;
    if (type == part)
        return true;
    // Only what a part link leads to can be inside anything: most new types are not yet.
    if (!IsHeld(*part) || !HasParts(*type))
        return false;
    return Walk<HoldsQuestion, bool>::Answer({type, part}, false, [&] {
        return AnyPart(type, [part](const Type* inner) { return HoldsByValue(inner, part); });
    });
}

} // namespace QuorAssets2009
