/*
 * Holds one true-or-false value together with the type given at construction; nothing lies beneath
 * such a value, so path lookup, size and visiting are settled here without asking another value.
 */
#include "model/values/Ordering.h"

#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/types/Type.h>
#include <QuorAssets/model/values/IValueVisitor.h>
#include <QuorAssets/model/values/ScalarValues.h>

namespace QuorAssets2009
{

BoolValue::BoolValue(const Type* type) : mType(type) {}

BoolValue::BoolValue(const BoolValue& other) = default;

BoolValue& BoolValue::operator=(const BoolValue& other) = default;

BoolValue::~BoolValue() = default;

BoolValue* BoolValue::Clone() const
{
    return new BoolValue(*this);
}

const IValue* BoolValue::Resolve(const PropertyPath& path) const
{
    // Only an empty path ends at this value. A path with even one element asks for a part that a
    // bool does not have, and gets null.
    return path.GetElementCount() == 0 ? this : nullptr;
}

IValue* BoolValue::Resolve(const PropertyPath& path)
{
    return path.GetElementCount() == 0 ? this : nullptr;
}

const Type* BoolValue::GetType() const
{
    return mType;
}

std::size_t BoolValue::GetSize() const
{
    // A fixed size, not sizeof(bool), which C++ leaves to the implementation.
    return 1;
}

int BoolValue::Compare(const IValue* other) const
{
    return Order(mValue, KindOf<IBoolValue>(other).GetValue());
}

bool BoolValue::Visit(IValueConstVisitor* visitor) const
{
    return visitor->VisitBoolValue(this);
}

bool BoolValue::Visit(IValueVisitor* visitor)
{
    return visitor->VisitBoolValue(this);
}

bool BoolValue::GetValue() const
{
    return mValue;
}

void BoolValue::SetValue(bool value)
{
    mValue = value;
}

} // namespace QuorAssets2009
