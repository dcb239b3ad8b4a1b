/*
 * Gathers package names by a recursive walk: the visit methods hand the types they find to Need or
 * Use, which lead to AddPackage. Two sets kept for the visitor's whole life record the types
 * already handled, so types that refer to each other do not recurse without end, and results add
 * up over successive visits.
 */
#include "model/registry/UsingPackageVisitor.h"

#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Relation.h>
#include <QuorAssets/model/types/Template.h>

namespace QuorAssets2009
{

UsingPackageVisitor::UsingPackageVisitor() : mPackages(false) {}

UsingPackageVisitor::~UsingPackageVisitor() = default;

std::size_t UsingPackageVisitor::GetPackageCount() const
{
    return mPackages.size();
}

const String& UsingPackageVisitor::GetPackageAt(std::size_t index) const
{
    return mPackages[index];
}

bool UsingPackageVisitor::VisitType(Type* type)
{
    AddPackage(*type);
    return true;
}

bool UsingPackageVisitor::VisitAlias(Alias* type)
{
    Use(type->GetBaseType());
    return VisitType(type);
}

bool UsingPackageVisitor::VisitArrayType(ArrayType* type)
{
    Need(type->GetContentType());
    return VisitType(type);
}

bool UsingPackageVisitor::VisitReferenceType(ReferenceType* type)
{
    Need(type->GetReferencedType());
    return VisitType(type);
}

bool UsingPackageVisitor::VisitAttributeProperty(AttributeProperty* property)
{
    Use(property->GetType());
    return true;
}

bool UsingPackageVisitor::VisitTemplate(Template* type)
{
    // Parents go through Need, not Use, so their properties are not walked.
    for (std::size_t i = 0; i < type->GetParentCount(); ++i)
        Need(type->GetParentAt(i));
    VisitProperties(*type);
    return true;
}

bool UsingPackageVisitor::VisitFunction(Function* type)
{
    Need(type->GetInputType());
    Need(type->GetOutputType());
    return VisitTemplate(type);
}

bool UsingPackageVisitor::VisitRelation(Relation* type)
{
    return VisitTemplate(type);
}

void UsingPackageVisitor::Need(const Type* type)
{
    if (!type || !mNeeded.insert(type).second)
        return;
    // Visiting a template would collect its parents' packages and leave out its own, so its
    // package is added directly.
    if (dynamic_cast<const Template*>(type))
        AddPackage(*type);
    else
        // The walk changes nothing: the visitor only reads what it is shown.
        const_cast<Type*>(type)->Visit(this);
}

void UsingPackageVisitor::Use(const Type* type)
{
    Need(type);
    const auto* record = dynamic_cast<const Template*>(type);
    // A type first met as a parent is already in mNeeded while its properties are still unwalked,
    // hence the second set. If A has a property of type B and B one of type A, visiting A walks B,
    // then A once more, and stops at B.
    if (record && !dynamic_cast<const Function*>(record) && !dynamic_cast<const Relation*>(record) &&
        mWalked.insert(record).second)
        VisitProperties(*record);
}

void UsingPackageVisitor::VisitProperties(const Template& type)
{
    // A property found under both values of byName is visited twice, which adds no second entry.
    for (std::size_t i = 0; i < type.GetPropertyCount(); ++i)
        for (const bool byName : {false, true})
            if (Property* property = type.GetPropertyAt(i, byName))
                property->Visit(this);
}

void UsingPackageVisitor::AddPackage(const Type& type)
{
    std::size_t index = 0;
    mPackages.add_unique(String(type.GetPackageName()), index);
}

} // namespace QuorAssets2009
