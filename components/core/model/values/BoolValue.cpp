#include "model/values/Ordering.h"

#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/types/Type.h>
#include <QuorAssets/model/values/IValueVisitor.h>
#include <QuorAssets/model/values/ScalarValues.h>

namespace QuorAssets2009
{

struct BoolValue::Impl
{
    Link<const Type> mType;
    bool mValue = false;
};

BoolValue::BoolValue(const Type* type) : mImpl(new Impl{type}) {}

BoolValue::BoolValue(const BoolValue& other) : mImpl(new Impl(*other.mImpl)) {}

BoolValue& BoolValue::operator=(const BoolValue& other)
{
    *mImpl = *other.mImpl;
    return *this;
}

BoolValue::~BoolValue() = default;

BoolValue* BoolValue::Clone() const
{
    return new BoolValue(*this);
}

const IValue* BoolValue::Resolve(const PropertyPath& path) const
{
    return path.GetElementCount() == 0 ? this : nullptr;
}

IValue* BoolValue::Resolve(const PropertyPath& path)
{
    return path.GetElementCount() == 0 ? this : nullptr;
}

const Type* BoolValue::GetType() const
{
    return mImpl->mType;
}

std::size_t BoolValue::GetSize() const
{
    return 1;
}

int BoolValue::Compare(const IValue* other) const
{
    return Order(mImpl->mValue, KindOf<IBoolValue>(other).GetValue());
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
    return mImpl->mValue;
}

void BoolValue::SetValue(bool value)
{
    mImpl->mValue = value;
}

} // namespace QuorAssets2009
