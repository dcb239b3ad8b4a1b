/*
 * Implements the boolean type: it makes its values, directly or through a factory, and hands
 * itself to visitors.
 */
#include <QuorAssets/model/types/ITypeVisitor.h>
#include <QuorAssets/model/types/ScalarTypes.h>
#include <QuorAssets/model/values/IValueFactory.h>
#include <QuorAssets/model/values/ScalarValues.h>

namespace QuorAssets2009
{

BoolType::BoolType(const char* name, int alignment) : Type(name, alignment) {}

BoolType::BoolType(const BoolType& other) = default;

BoolType::~BoolType() = default;

BoolType* BoolType::Clone() const
{
    return new BoolType(*this);
}

IValue* BoolType::NewValue(const Type* type, IValueFactory* factory) const
{
    // The value is made for the type passed in, and for this one only when that is null.
    type = type ? type : this;
    return factory ? factory->NewBoolValue(type) : new BoolValue(type);
}

bool BoolType::Visit(ITypeConstVisitor* visitor) const
{
    // A null visitor yields false, just as a visitor's own refusal does.
    return visitor && visitor->VisitBoolType(this);
}

bool BoolType::Visit(ITypeVisitor* visitor)
{
    return visitor && visitor->VisitBoolType(this);
}

std::size_t BoolType::GetValueSize() const
{
    // Stays one whatever alignment the constructor was given.
    return 1;
}

} // namespace QuorAssets2009
