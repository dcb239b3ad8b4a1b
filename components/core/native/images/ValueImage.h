#pragma once

#include "native/images/Layout.h"

#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Type.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

/// \file
/// What the image writers and the reader share while they walk a value.

namespace QuorAssets2009
{

/// How deep references may lead from one value written or read. Each level takes a few frames of the
/// caller's stack.
inline constexpr std::size_t kMaxReferenceDepth = 1000;

/// The values whose blocks are being written or read, outermost first: a reference target met again
/// among them would repeat without end.
class ReferenceChain
{
public:
    /// False, and nothing entered, when `value` is already on the chain or the chain is full.
    bool Enter(const IValue* value)
    {
        if (mValues.size() >= kMaxReferenceDepth ||
            std::find(mValues.begin(), mValues.end(), value) != mValues.end())
            return false;
        mValues.push_back(value);
        return true;
    }
    void Leave() { mValues.pop_back(); }
    std::size_t GetDepth() const { return mValues.size(); }
    /// Leaves every value entered after the chain had `depth` values.
    void LeaveTo(std::size_t depth) { mValues.resize(std::min(depth, mValues.size())); }

private:
    std::vector<const IValue*> mValues;
};

/// The layout of the value about to be visited, which its container has worked out already.
class ExpectedLayout
{
public:
    void Set(const IValue* value, const Layout& layout)
    {
        mValue = value;
        mLayout = &layout;
    }

    /// The layout of `value`, when it is one of `kind`; otherwise null.
    const Layout* Take(const IValue* value, LayoutCache& layouts, LayoutKind kind)
    {
        const Layout& layout = Lookup(value, layouts);
        return layout.mKind == kind ? &layout : nullptr;
    }

    /// As `Take`, for an array of either kind.
    const Layout* TakeArray(const IValue* value, LayoutCache& layouts)
    {
        const Layout& layout = Lookup(value, layouts);
        const bool array = layout.mKind == LayoutKind::FixedArray || layout.mKind == LayoutKind::DynamicArray;
        return array ? &layout : nullptr;
    }

private:
    const Layout& Lookup(const IValue* value, LayoutCache& layouts)
    {
        const Layout& layout = mValue == value ? *mLayout : layouts.Of(value->GetType());
        mValue = nullptr;
        return layout;
    }

    const IValue* mValue = nullptr;
    const Layout* mLayout = nullptr;
};

/// Where a value stands: its declared type, or null, and that type's layout.
struct Slot
{
    const Type* mType = nullptr;
    const Layout* mLayout = nullptr;

    /// The slot of the attribute instance of `member`, or, without a member, of `attribute`'s property.
    static Slot Of(const LayoutMember* member, const IAttributeInstance* attribute, LayoutCache& layouts)
    {
        if (member)
            return {member->mType, member->mLayout};
        const AttributeProperty* property = attribute ? attribute->GetProperty() : nullptr;
        const Type* type = property ? property->GetType() : nullptr;
        return {type, &layouts.Of(type)};
    }

    /// The layout of `value`, which stands here; null when it does not fit.
    const Layout* Fit(const IValue& value, LayoutCache& layouts) const
    {
        const Type* type = value.GetType();
        const Layout& layout = type == mType ? *mLayout : layouts.Of(type);
        return layout.Fits(*mLayout) ? &layout : nullptr;
    }
};

/// The attribute instance of `member` in `record`: where a record of the member's template keeps it, or
/// else found by name (a record made before its template changed). Null when it has none.
inline IAttributeInstance* FindAttribute(const IInstance& record, const Layout& layout,
                                         const LayoutMember& member)
{
    if (record.GetAttributeInstanceCount() == layout.mSlotCount)
        if (IAttributeInstance* attribute = record.GetAttributeInstanceAt(member.mSlot);
            attribute && attribute->GetProperty() == member.mProperty)
            return attribute;
    return record.GetAttributeInstance(member.mName.c_str());
}

/// The value a writer writes for a member: the attribute's own, or else a substitute that it owns: a clone
/// of the property's default, or a new value of its type, or of the declared type.
class MemberValue
{
public:
    MemberValue(IAttributeInstance* attribute, const Type* declared)
    {
        mValue = attribute ? attribute->GetValue() : nullptr;
        if (mValue)
            return;
        const AttributeProperty* property = attribute ? attribute->GetProperty() : nullptr;
        if (const IValue* fallback = property ? property->GetDefaultValue() : nullptr)
            mSubstitute.reset(fallback->Clone());
        else if (const Type* type = property ? property->GetType() : nullptr)
            mSubstitute.reset(type->NewValue());
        if (!mSubstitute && declared)
            mSubstitute.reset(declared->NewValue());
        mValue = mSubstitute.get();
    }

    IValue* Get() const { return mValue; }
    bool IsSubstitute() const { return mSubstitute != nullptr; }

private:
    IValue* mValue;
    std::unique_ptr<IValue> mSubstitute;
};

/// The element that a writer writes: the array's own, or else a new value of the content type that it owns.
class ElementValue
{
public:
    ElementValue(const IArrayValue& array, std::size_t index, const Layout& layout)
        : mValue(array.GetContentValue(index))
    {
        if (!mValue && layout.mContent)
        {
            mSubstitute.reset(layout.mContent->NewValue());
            mValue = mSubstitute.get();
        }
    }

    IValue* Get() const { return mValue; }

private:
    IValue* mValue;
    std::unique_ptr<IValue> mSubstitute;
};

/// `number` as a stored offset or count.
inline std::uint32_t ToStored(std::uint64_t number)
{
    if (number > std::numeric_limits<std::uint32_t>::max())
        throw BinaryWriterException();
    return static_cast<std::uint32_t>(number);
}

/// Writes element `index` of `array` through `writer`, a visitor of values, in the layout of the array:
/// an empty slot as a value of its content type, an element that does not fit the content's layout as a
/// fault. `impl` is the writer's state: its array layout, layouts, expected layout and `SkipValue`.
template <class Impl, class Writer>
bool WriteArrayElement(Impl& impl, Writer& writer, IArrayValue& array, std::size_t index)
{
    const Layout& layout = impl.mArray ? *impl.mArray : impl.mLayouts.Of(array.GetType());
    if (!layout.mElement)
        throw BinaryWriterException();
    const ElementValue element(array, index, layout);
    if (!element.Get())
    {
        impl.SkipValue(*layout.mElement);
        return true;
    }
    const Layout* actual = Slot{layout.mContent, layout.mElement}.Fit(*element.Get(), impl.mLayouts);
    if (!actual)
        throw BinaryWriterException();
    impl.mExpected.Set(element.Get(), *actual);
    return element.Get()->Visit(&writer);
}

} // namespace QuorAssets2009
