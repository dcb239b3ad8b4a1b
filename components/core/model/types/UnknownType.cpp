#include <QuorAssets/model/types/UnknownType.h>

#include <cstring>

namespace QuorAssets2009
{

UnknownType::UnknownType(const char* name) : Template(name, 1) {}

UnknownType::UnknownType(const UnknownType& other) = default;

UnknownType::~UnknownType() = default;

UnknownType* UnknownType::Clone() const
{
    return new UnknownType(*this);
}

bool UnknownType::operator==(const Type* other) const
{
    return other && std::strcmp(other->GetName(), GetName()) == 0;
}

} // namespace QuorAssets2009
