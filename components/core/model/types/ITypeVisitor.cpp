/*
 * Supplies the default answers of the changing and the const visitor, so that a concrete visitor
 * overrides only the kinds it cares about. Each default passes its argument on to the method for a
 * more general kind, until VisitType or VisitProperty ends the chain with true. An override cuts
 * the chain at its own step, and the more general methods then run only if it calls them. The two
 * visitors do not fall back along the same steps, so an override moved from one to the other can
 * be reached by different kinds.
 */
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/ITypeVisitor.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Relation.h>
#include <QuorAssets/model/types/ScalarTypes.h>

namespace QuorAssets2009
{

ITypeVisitor::~ITypeVisitor() = default;

// The end of the chain for properties: an override that nobody handles goes from
// VisitPropertyOverride to VisitAttributeProperty to here and yields true.
bool ITypeVisitor::VisitProperty(Property*)
{
    return true;
}

bool ITypeVisitor::VisitPropertyOverride(PropertyOverride* property)
{
    return VisitAttributeProperty(property);
}

bool ITypeVisitor::VisitAttributeProperty(AttributeProperty* property)
{
    return VisitProperty(property);
}

// A visitor that handles aliases receives enumerations as well, unless it overrides this; the
// const visitor sends them straight to VisitType.
bool ITypeVisitor::VisitEnumeration(Enumeration* type)
{
    return VisitAlias(type);
}

bool ITypeVisitor::VisitTemplate(Template* type)
{
    return VisitType(type);
}

bool ITypeVisitor::VisitAlias(Alias* type)
{
    return VisitType(type);
}

// Functions, like relations below, skip VisitTemplate here, so overriding that method alone does
// not catch them.
bool ITypeVisitor::VisitFunction(Function* type)
{
    return VisitType(type);
}

bool ITypeVisitor::VisitReferenceType(ReferenceType* type)
{
    return VisitType(type);
}

bool ITypeVisitor::VisitRelation(Relation* type)
{
    return VisitType(type);
}

// The end of the chain for types. Function::Visit returns this result to its caller, where false
// also stands for a null visitor.
bool ITypeVisitor::VisitType(Type*)
{
    return true;
}

bool ITypeVisitor::VisitArrayType(ArrayType* type)
{
    return VisitType(type);
}

bool ITypeVisitor::VisitStringType(StringType* type)
{
    return VisitType(type);
}

bool ITypeVisitor::VisitBoolType(BoolType* type)
{
    return VisitType(type);
}

// Defines one overload per number type, chosen by the pointer's static type; all of them meet in
// VisitType, so one override there catches every number that has no override of its own.
#define QUOR_ASSETS_VISIT_NUMERIC_TYPE(T)                                                                    \
    bool ITypeVisitor::VisitNumericType(NumericType<T>* type)                                                \
    {                                                                                                        \
        return VisitType(type);                                                                              \
    }
QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_TYPE)
#undef QUOR_ASSETS_VISIT_NUMERIC_TYPE

ITypeConstVisitor::~ITypeConstVisitor() = default;

bool ITypeConstVisitor::VisitProperty(const Property*)
{
    return true;
}

// Goes directly to VisitProperty, so a const visitor that overrides only VisitAttributeProperty
// does not see property overrides.
bool ITypeConstVisitor::VisitPropertyOverride(const PropertyOverride* property)
{
    return VisitProperty(property);
}

bool ITypeConstVisitor::VisitAttributeProperty(const AttributeProperty* property)
{
    return VisitProperty(property);
}

bool ITypeConstVisitor::VisitEnumeration(const Enumeration* type)
{
    return VisitType(type);
}

bool ITypeConstVisitor::VisitTemplate(const Template* type)
{
    return VisitType(type);
}

bool ITypeConstVisitor::VisitAlias(const Alias* type)
{
    return VisitType(type);
}

// Functions and relations count as templates here: one that nobody handles goes through
// VisitTemplate and then VisitType.
bool ITypeConstVisitor::VisitFunction(const Function* type)
{
    return VisitTemplate(type);
}

bool ITypeConstVisitor::VisitReferenceType(const ReferenceType* type)
{
    return VisitType(type);
}

bool ITypeConstVisitor::VisitRelation(const Relation* type)
{
    return VisitTemplate(type);
}

bool ITypeConstVisitor::VisitType(const Type*)
{
    return true;
}

bool ITypeConstVisitor::VisitArrayType(const ArrayType* type)
{
    return VisitType(type);
}

bool ITypeConstVisitor::VisitStringType(const StringType* type)
{
    return VisitType(type);
}

bool ITypeConstVisitor::VisitBoolType(const BoolType* type)
{
    return VisitType(type);
}

#define QUOR_ASSETS_VISIT_NUMERIC_TYPE(T)                                                                    \
    bool ITypeConstVisitor::VisitNumericType(const NumericType<T>* type)                                     \
    {                                                                                                        \
        return VisitType(type);                                                                              \
    }
QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_TYPE)
#undef QUOR_ASSETS_VISIT_NUMERIC_TYPE

} // namespace QuorAssets2009
