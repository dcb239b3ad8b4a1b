#include "model/types/TypeImpl.h"
#include "model/types/TypeKinds.h"

#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/CustomType.h>

namespace QuorAssets2009
{

namespace
{

/// A custom type that no registry holds is shared by its users from the first link on; one that a
/// registry accepted is the registry's, whoever links to it.
void ShareWhenFirstLinked(const Type* type)
{
    if (!As<CustomType>(type) || Anchor::IsShared(*type) || Anchor::CountLinks(*type) != 1)
        return;
    // A placeholder's stand-in knows the registry without being held by it.
    if (TemplateManager* manager = type->GetTemplateManager();
        manager && manager->GetType(type->GetKey()) == type)
        return;
    Anchor::Share(*type);
}

} // namespace

Link<Type> LinkTo(Type* type)
{
    Link<Type> link(type);
    ShareWhenFirstLinked(type);
    return link;
}

Link<const Type> LinkTo(const Type* type)
{
    Link<const Type> link(type);
    ShareWhenFirstLinked(type);
    return link;
}

CustomType::CustomType(const char* name, int alignment) : Type(name, alignment)
{
    MarkKind(*this, true);
}

CustomType::CustomType(const CustomType& other) : Type(other)
{
    MarkKind(*this, true);
}

CustomType::~CustomType()
{
    MarkKind(*this, false);
}

CustomType* CustomType::Clone() const
{
    return new CustomType(*this);
}

IValue* CustomType::NewValue(const Type*, IValueFactory*) const
{
    return nullptr;
}

std::size_t CustomType::GetValueSize() const
{
    return 0;
}

CustomType& CustomType::operator=(const CustomType& other)
{
    Type::operator=(other);
    return *this;
}

} // namespace QuorAssets2009
