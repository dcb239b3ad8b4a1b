/*
 * Gathers the types that a header's types depend on, and answers small questions about how a type
 * is declared and how many bytes its value takes. The visitor methods follow aliases, enumerations
 * and relations down to what they name, while the free functions peel aliases, size scalars and
 * pick names. The size functions do not look behind a plain alias, so callers peel it first.
 */
#include "native/headers/HeaderDependencies.h"

#include "native/headers/ClassLayout.h"

#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Relation.h>
#include <QuorAssets/model/types/ScalarTypes.h>
#include <QuorAssets/model/types/Template.h>

#include <type_traits>
#include <typeinfo>

namespace QuorAssets2009
{

bool HeaderDependencies::VisitAlias(Alias* type)
{
    if (Type* base = type->GetBaseType())
        AddType(base);
    return true;
}

bool HeaderDependencies::VisitEnumeration(Enumeration* type)
{
    return VisitAlias(type);
}

bool HeaderDependencies::VisitRelation(Relation* type)
{
    return VisitTemplate(type);
}

bool HeaderDependencies::VisitReferenceType(ReferenceType* type)
{
    // A reference needs only a declaration of its record, so a complete walk stops here;
    // references to anything else are still followed.
    if (mComplete && dynamic_cast<Template*>(type->GetReferencedType()))
        return true;
    return GetUsedTypesVisitor::VisitReferenceType(type);
}

// The exact `typeid` test stops at an enumeration, where a `dynamic_cast` would go through it. A
// null base ends the walk and is returned.
Type* BehindAliases(Type* type)
{
    // An enumeration is an alias too, but a member of it is declared as the enumeration.
    while (type && typeid(*type) == typeid(Alias))
        type = static_cast<Alias*>(type)->GetBaseType();
    return type;
}

std::size_t ScalarSize(const Type* type)
{
    // An enumeration without a base gives null storage, which fails every cast below and yields 0.
    if (auto* enumeration = dynamic_cast<const Enumeration*>(type))
        return ScalarSize(StorageOf(enumeration));
    if (dynamic_cast<const BoolType*>(type))
        return 1;
    if (dynamic_cast<const StringType*>(type) || dynamic_cast<const ReferenceType*>(type))
        return 4;
#define QUOR_ASSETS_SCALAR_SIZE(T)                                                                           \
    if (dynamic_cast<const NumericType<T>*>(type))                                                           \
        return sizeof(T);
    QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_SCALAR_SIZE)
#undef QUOR_ASSETS_SCALAR_SIZE
    return 0;
}

std::size_t IntegerSize(const Type* type)
{
#define QUOR_ASSETS_INTEGER_SIZE(T)                                                                          \
    if (std::is_integral_v<T> && dynamic_cast<const NumericType<T>*>(type))                                  \
        return sizeof(T);
    QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_INTEGER_SIZE)
#undef QUOR_ASSETS_INTEGER_SIZE
    return 0;
}

Type* StorageOf(const Enumeration* enumeration)
{
    Type* base = enumeration->GetBaseType();
    // Enumerations match this cast too, so one based on another resolves to the innermost storage.
    while (auto* alias = dynamic_cast<Alias*>(base))
        base = alias->GetBaseType();
    return base;
}

std::string DeclaredName(const TemplateManager* manager, const Type* type)
{
    std::string name = type->GetName();
    if (auto* record = dynamic_cast<const Template*>(type))
    {
        // If the manager returns version 3 of `Item`, version 2 is declared as `Item_v2`; a record
        // it does not find keeps its plain name.
        const Template* latest = manager->GetTemplate(record->GetFullName());
        if (latest && latest != record)
            name += "_v" + std::to_string(record->GetVersion());
    }
    return name;
}

// Appends without clearing or removing duplicates. Arrays of references are not searched.
void CollectReferencedRecords(ClassLayout& layout, const Template* record, std::vector<Template*>& records)
{
    for (std::size_t i = 0; const Property* listed = record->GetPropertyAt(i, false); ++i)
        if (const auto* property = dynamic_cast<const AttributeProperty*>(listed))
            if (auto* reference = dynamic_cast<ReferenceType*>(layout.Behind(property->GetType())))
                if (auto* target = dynamic_cast<Template*>(reference->GetReferencedType()))
                    records.push_back(target);
}

} // namespace QuorAssets2009
