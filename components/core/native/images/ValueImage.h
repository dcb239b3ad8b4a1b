#pragma once

#include "foundation/FreshStack.h"
#include "native/images/Layout.h"

#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Type.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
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

/// Visits the attribute instance of each member of `record`, in the order of `layout`, as the current
/// member of `impl`; a member without one is visited as a null attribute instance. Stops at the first
/// visit that returns false, and returns false then.
template <class Impl, class Visitor>
bool VisitMembers(Impl& impl, Visitor& visitor, IInstance& record, const Layout& layout)
{
    for (const LayoutMember& member : layout.mMembers)
    {
        IAttributeInstance* attribute = FindAttribute(record, layout, member);
        impl.mMember = &member;
        const bool more = attribute ? attribute->Visit(&visitor) : visitor.VisitAttributeInstance(nullptr);
        impl.mMember = nullptr;
        if (!more)
            return false;
    }
    return true;
}

/// The value a writer writes for a member: the attribute's own, or else a substitute that it owns: a clone
/// of the property's default, or a new value of its type, or of the declared type. A record without an
/// attribute instance for the member takes the default of `member`, the property the layout has there.
class MemberValue
{
public:
    MemberValue(IAttributeInstance* attribute, const AttributeProperty* member, const Type* declared)
    {
        mValue = attribute ? attribute->GetValue() : nullptr;
        if (mValue)
            return;
        const AttributeProperty* property = attribute ? attribute->GetProperty() : member;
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

/// The rest of this file is the walk that both image writers share. `Writer` is the writer, a visitor of
/// values; `Impl` is its state: the layouts, the expected layout, the member and the array being written,
/// and these operations on the window or block being filled: `PadTo(alignment)`, `Put(data, size)` and
/// `SkipValue(layout)`, which leaves room for a value that is not there. Where the two formats differ,
/// `Impl` says so in two flags: `kPadsAfterScalars`, whether a number or a boolean is padded after as well
/// as before, and `kPadsAroundSubstitutes`, whether the value that stands in for a member without one is
/// padded on both sides.

/// Writes the value of `attribute`, the attribute instance of the current member, or a substitute for it.
template <class Impl, class Writer>
bool WriteMember(Impl& impl, Writer& writer, IAttributeInstance* attribute)
{
    const LayoutMember* member = std::exchange(impl.mMember, nullptr);
    const Slot slot = Slot::Of(member, attribute, impl.mLayouts);
    const MemberValue value(attribute, member ? member->mProperty : nullptr, slot.mType);
    if (!value.Get())
    {
        impl.SkipValue(*slot.mLayout);
        return true;
    }
    const Layout* actual = slot.Fit(*value.Get(), impl.mLayouts);
    if (!actual)
        throw BinaryWriterException();
    const bool padded = Impl::kPadsAroundSubstitutes && value.IsSubstitute();
    if (padded)
        impl.PadTo(actual->mAlignment);
    impl.mExpected.Set(value.Get(), *actual);
    OneLevelDown([&] { value.Get()->Visit(&writer); });
    if (padded)
        impl.PadTo(actual->mAlignment);
    return true;
}

/// Writes the members of `record` in the order of its layout, padded to its alignment on both sides.
template <class Impl, class Writer>
bool WriteRecord(Impl& impl, Writer& writer, IInstance& record)
{
    const Layout* layout = impl.mExpected.Take(&record, impl.mLayouts, LayoutKind::Record);
    if (!layout)
        throw BinaryWriterException();
    impl.PadTo(layout->mAlignment);
    if (!VisitMembers(impl, writer, record, *layout))
        return false;
    impl.PadTo(layout->mAlignment);
    return true;
}

/// Writes `value` as one byte, 1 or 0.
template <class Impl>
bool WriteBool(Impl& impl, IBoolValue& value)
{
    const Layout* layout = impl.mExpected.Take(&value, impl.mLayouts, LayoutKind::Bool);
    if (!layout)
        throw BinaryWriterException();
    const unsigned char byte = value.GetValue() ? 1 : 0;
    impl.PadTo(layout->mAlignment);
    impl.Put(&byte, 1);
    if constexpr (Impl::kPadsAfterScalars)
        impl.PadTo(layout->mAlignment);
    return true;
}

/// Writes the bytes of `value`, between the writer's `Begin` and `End`.
template <class Impl, class Writer, class T>
bool WriteNumber(Impl& impl, Writer& writer, INumericValue<T>& value)
{
    const Layout* layout = impl.mExpected.Take(&value, impl.mLayouts, LayoutKind::Number);
    if (!layout || layout->mValueSize != sizeof(T))
        throw BinaryWriterException();
    const T number = value.GetValue();
    impl.PadTo(layout->mAlignment);
    writer.Begin();
    impl.Put(&number, sizeof number);
    writer.End();
    if constexpr (Impl::kPadsAfterScalars)
        impl.PadTo(layout->mAlignment);
    return true;
}

/// Writes the first `count` elements of `array` through the writer's `DoVisitArrayElement`, until one
/// of them says to stop. False when one did.
template <class Writer>
bool WriteElements(Writer& writer, IArrayValue& array, std::size_t count)
{
    bool more = true;
    for (std::size_t index = 0; more && index < count; ++index)
        more = writer.DoVisitArrayElement(&array, index);
    return more;
}

/// Writes `array`, a fixed array of `layout`, in place: its elements between the writer's `Begin` and
/// `End`, padded to the array's alignment on both sides.
template <class Impl, class Writer>
bool WriteFixedArray(Impl& impl, Writer& writer, IArrayValue& array, const Layout& layout)
{
    impl.PadTo(layout.mAlignment);
    writer.Begin();
    const bool more = WriteElements(writer, array, layout.mDimension);
    writer.End();
    impl.PadTo(layout.mAlignment);
    return more;
}

/// Writes element `index` of `array` in the layout of the array: an empty slot as a value of its content
/// type, an element that does not fit the content's layout as a fault.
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
    return OneLevelDown([&] { return element.Get()->Visit(&writer); });
}

} // namespace QuorAssets2009
