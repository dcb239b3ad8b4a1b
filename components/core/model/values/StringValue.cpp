/*
 * Holds a text as its own NUL-terminated copy, with a null pointer for the empty text. Readers go
 * through `GetValue`, which turns that null into "", so a value never set and one set to the empty
 * text behave alike. Construction from another value, assignment and `SetValue` get their copy
 * from `CopyOfText`.
 */
#include "foundation/Text.h"
#include "model/values/Ordering.h"

#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/types/Type.h>
#include <QuorAssets/model/values/IValueVisitor.h>
#include <QuorAssets/model/values/ScalarValues.h>

#include <cstring>
#include <string_view>

namespace QuorAssets2009
{

namespace
{

/// A copy of `text` and its NUL; null for the empty text.
std::unique_ptr<char[]> CopyOfText(std::string_view text)
{
    if (text.empty())
        return nullptr;
    // The array starts uninitialised, so the two steps below must fill it all: "ab" takes 3 bytes,
    // two copied and one for the NUL.
    auto copy = std::make_unique_for_overwrite<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

} // namespace

StringValue::StringValue(const Type* type) : mType(type) {}

StringValue::StringValue(const StringValue& other)
    : mType(other.mType), mText(CopyOfText(ViewOf(other.GetValue())))
{
}

StringValue& StringValue::operator=(const StringValue& other)
{
    if (this != &other)
    {
        // The only step here that can throw comes first, so a failure leaves both text and type
        // unchanged.
        mText = CopyOfText(ViewOf(other.GetValue()));
        mType = other.mType;
    }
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
    return mType;
}

std::size_t StringValue::GetSize() const
{
    // Bytes without the closing NUL, counted anew on each call.
    return GetLength();
}

int StringValue::Compare(const IValue* other) const
{
    return OrderTexts(ViewOf(GetValue()), ViewOf(KindOf<IStringValue>(other).GetValue()));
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
    return mText ? std::strlen(mText.get()) : 0;
}

// The pointer is never null. It holds until the text is next set or assigned or the value is
// destroyed, since each of these frees the old copy.
const char* StringValue::GetValue() const
{
    return mText ? mText.get() : "";
}

void StringValue::SetValue(const char* text)
{
    // The copy is made first: `text` may be this value's own.
    mText = CopyOfText(ViewOf(text));
}

} // namespace QuorAssets2009
