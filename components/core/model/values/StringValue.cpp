#include "foundation/Text.h"
#include "model/values/Ordering.h"

#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/types/Type.h>
#include <QuorAssets/model/values/IValueVisitor.h>
#include <QuorAssets/model/values/ScalarValues.h>

namespace QuorAssets2009
{

StringValue::StringValue(const Type* type) : mType(type) {}

StringValue::StringValue(const StringValue& other) = default;

StringValue& StringValue::operator=(const StringValue& other) = default;

StringValue::~StringValue() = default;

StringValue* StringValue::Clone() const
{
    return new StringValue(*this);
}

const IValue* StringValue::Resolve(const PropertyPath& path) const
{
    return path.GetElementCount() == 0 ? this : nullptr;
}

IValue* StringValue::Resolve(const PropertyPath& path)
{
    return path.GetElementCount() == 0 ? this : nullptr;
}

const Type* StringValue::GetType() const
{
    return mType;
}

std::size_t StringValue::GetSize() const
{
    return mValue.size();
}

int StringValue::Compare(const IValue* other) const
{
    return OrderTexts(mValue, ViewOf(KindOf<IStringValue>(other).GetValue()));
}

bool StringValue::Visit(IValueConstVisitor* visitor) const
{
    return visitor->VisitStringValue(this);
}

bool StringValue::Visit(IValueVisitor* visitor)
{
    return visitor->VisitStringValue(this);
}

std::size_t StringValue::GetLength() const
{
    return mValue.size();
}

const char* StringValue::GetValue() const
{
    return mValue.c_str();
}

void StringValue::SetValue(const char* text)
{
    mValue = ViewOf(text);
}

} // namespace QuorAssets2009
