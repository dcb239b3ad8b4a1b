#include "model/types/TypeImpl.h"

#include <QuorAssets/model/types/CustomType.h>

namespace QuorAssets2009
{

Link<Type> LinkTo(Type* type)
{
    Link<Type> link(type);
    if (dynamic_cast<CustomType*>(type) && !Anchor::IsShared(*type) && Anchor::CountLinks(*type) == 1)
        Anchor::Share(*type);
    return link;
}

CustomType::CustomType(const char* name, int alignment) : Type(name, alignment) {}

CustomType::CustomType(const CustomType& other) = default;

CustomType::~CustomType() = default;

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
