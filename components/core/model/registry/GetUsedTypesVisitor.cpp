#include "model/registry/GetUsedTypesVisitor.h"

#include "foundation/Containers.h"

#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>

namespace QuorAssets2009
{

GetUsedTypesVisitor::~GetUsedTypesVisitor() = default;

void GetUsedTypesVisitor::AddType(Type* type)
{
    if (mVisiting)
    {
        mNamed.push_back(type);
        return;
    }
    // The order of a depth-first walk: what a type names is taken in the order named, each with all it
    // names in turn, before the next.
    std::vector<Type*> pending{type};
    while (!pending.empty())
    {
        Type* next = pending.back();
        pending.pop_back();
        if (!mSeen.insert(next).second)
            continue;
        mOrder.push_back(next);
        mNamed.clear();
        {
            const ScopedValue<bool> visiting(mVisiting, true);
            next->Visit(this);
        }
        pending.insert(pending.end(), mNamed.rbegin(), mNamed.rend());
    }
}

std::vector<Type*> GetUsedTypesVisitor::NamedBy(Type* type)
{
    mNamed.clear();
    {
        const ScopedValue<bool> visiting(mVisiting, true);
        type->Visit(this);
    }
    std::vector<Type*> named;
    named.swap(mNamed);
    return named;
}

void GetUsedTypesVisitor::Clear()
{
    mSeen.clear();
    mOrder.clear();
}

std::size_t GetUsedTypesVisitor::GetTypeCount() const
{
    return mOrder.size();
}

Type* GetUsedTypesVisitor::GetTypeAt(std::size_t index) const
{
    return mOrder[mOrder.size() - 1 - index];
}

bool GetUsedTypesVisitor::VisitAttributeProperty(AttributeProperty* property)
{
    if (Type* type = property->GetType())
        AddType(type);
    return true;
}

bool GetUsedTypesVisitor::VisitTemplate(Template* type)
{
    for (std::size_t i = 0; i < type->GetParentCount(); ++i)
        AddType(type->GetParentAt(i));
    // Every declared property: a version may list an older and a newer definition of one name, which the
    // by-name count counts once.
    for (std::size_t i = 0; Property* property = type->GetPropertyAt(i, false); ++i)
        if (!property->Visit(this))
            return false;
    return true;
}

bool GetUsedTypesVisitor::VisitFunction(Function* type)
{
    const bool result = VisitTemplate(type);
    // The function holds them as const; the collection only records them.
    for (const Type* used : {type->GetInputType(), type->GetOutputType()})
        if (used)
            AddType(const_cast<Type*>(used));
    return result;
}

bool GetUsedTypesVisitor::VisitReferenceType(ReferenceType* type)
{
    if (Type* referenced = type->GetReferencedType())
        AddType(referenced);
    return true;
}

bool GetUsedTypesVisitor::VisitArrayType(ArrayType* type)
{
    if (Type* content = type->GetContentType())
        AddType(content);
    return true;
}

} // namespace QuorAssets2009
