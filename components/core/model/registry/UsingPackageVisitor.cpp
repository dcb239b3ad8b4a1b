#include "model/registry/UsingPackageVisitor.h"

#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/Property.h>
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
    std::size_t index = 0;
    mPackages.add_unique(String(type->GetPackageName()), index);
    return true;
}

bool UsingPackageVisitor::VisitAlias(Alias* type)
{
    if (!mWalked.insert(type).second)
        return true;
    if (Type* base = type->GetBaseType())
        base->Visit(this);
    return VisitType(type);
}

bool UsingPackageVisitor::VisitAttributeProperty(AttributeProperty* property)
{
    if (Type* type = property->GetType())
        type->Visit(this);
    return true;
}

bool UsingPackageVisitor::VisitTemplate(Template* type)
{
    if (!mWalked.insert(type).second)
        return true;
    for (std::size_t i = 0; i < type->GetPropertyCount(); ++i)
        type->GetPropertyAt(i, false)->Visit(this);
    return true;
}

} // namespace QuorAssets2009
