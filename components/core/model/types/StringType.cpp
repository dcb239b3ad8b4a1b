/*
 * Describes strings on top of `Type`, which takes the name and alignment. `NewValue` makes the
 * values, and `Visit` leads a visitor to its string case, answering false when the visitor is
 * null.
 */
#include <QuorAssets/model/types/ITypeVisitor.h>
#include <QuorAssets/model/types/ScalarTypes.h>
#include <QuorAssets/model/values/IValueFactory.h>
#include <QuorAssets/model/values/ScalarValues.h>

namespace QuorAssets2009
{

StringType::StringType(const char* name, int alignment) : Type(name, alignment) {}

StringType::StringType(const StringType& other) = default;

StringType::~StringType() = default;

StringType* StringType::Clone() const
{
    return new StringType(*this);
}

// A null `type` stands for this one; the factory, when given, decides what is built.
IValue* StringType::NewValue(const Type* type, IValueFactory* factory) const
{
    type = type ? type : this;
    return factory ? factory->NewStringValue(type) : new StringValue(type);
}

bool StringType::Visit(ITypeConstVisitor* visitor) const
{
    return visitor && visitor->VisitStringType(this);
}

bool StringType::Visit(ITypeVisitor* visitor)
{
    return visitor && visitor->VisitStringType(this);
}

std::size_t StringType::GetValueSize() const
{
    return 0;
}

} // namespace QuorAssets2009
