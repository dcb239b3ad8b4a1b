#include "foundation/Text.h"
#include "model/values/Ordering.h"

#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/types/Type.h>
#include <QuorAssets/model/values/IValueVisitor.h>
#include <QuorAssets/model/values/ScalarValues.h>

#include <string>

namespace QuorAssets2009
{

struct StringValue::Impl
{
    Link<const Type> mType;
    std::string mValue;
};

StringValue::StringValue(const Type* type) : mImpl(new Impl{type, {}}) {}

StringValue::StringValue(const StringValue& other) : mImpl(new Impl(*other.mImpl)) {}

StringValue& StringValue::operator=(const StringValue& other)
{
    *mImpl = *other.mImpl;
    return *this;
}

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
    return mImpl->mType;
}

std::size_t StringValue::GetSize() const
{
    return mImpl->mValue.size();
}

int StringValue::Compare(const IValue* other) const
{
    return OrderTexts(mImpl->mValue, ViewOf(KindOf<IStringValue>(other).GetValue()));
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
    return mImpl->mValue.size();
}

const char* StringValue::GetValue() const
{
    return mImpl->mValue.c_str();
}

void StringValue::SetValue(const char* text)
{
    mImpl->mValue = ViewOf(text);
}

} // namespace QuorAssets2009
