#include "model/types/Containment.h"
#include "model/types/ModelChange.h"
#include "model/types/PropertyImpl.h"
#include "model/types/TypeImpl.h"

#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/ITypeVisitor.h>
#include <QuorAssets/model/values/AttributeInstance.h>

#include <algorithm>
#include <tuple>
#include <utility>

namespace QuorAssets2009
{

namespace
{

/// Whether a template that lists `property`, its owner or a later version, would hold itself through a
/// value of `type`.
bool HoldsALister(const AttributeProperty& property, const Type* type)
{
    const auto holds = [type](const Template* lister) { return lister && HoldsByValue(type, lister); };
    return holds(property.GetTemplate()) || ImplOf(property).mListers.Any(holds);
}

/// Takes `value` into `held`, unless it holds a record of a template that lists `property`, or the
/// property is kept by slots only. Every new record of a lister starts with a copy of the default, so such
/// a default would make each of them endless. A property that no template lists takes no values: no
/// template is left to let go of them, and a value holding a record of its own would keep it for good.
void AdoptUnlessItHoldsALister(const AttributeProperty& property, std::unique_ptr<IValue>& held,
                               IValue* value)
{
    if (value && (HoldsALister(property, value->GetType()) || IsKeptBySlotsOnly(property)))
        return;
    Adopt(held, value);
}

} // namespace

AttributeProperty::AttributeProperty(const char* name, int version) : Property(version, new Impl(name))
{
    ImplOf(*this).mType.SetHolder(*this);
}

AttributeProperty* MakeAttributeProperty(const char* name, int version)
{
    return MakeWithData<AttributeProperty, AttributeProperty::Impl>(std::tuple(version), name);
}

AttributeProperty::AttributeProperty(int version, Impl* impl) : Property(version, impl)
{
    impl->mType.SetHolder(*this);
}

AttributeProperty::AttributeProperty(const AttributeProperty& other) : Property(other)
{
    ImplOf(*this).mType.SetHolder(*this);
}

AttributeProperty::AttributeProperty(const AttributeProperty& other, Impl* impl) : Property(other, impl)
{
    impl->mType.SetHolder(*this);
    impl->mType = ImplOf(other).mType;
    AllocateDefaultValues();
}

AttributeProperty::~AttributeProperty() = default;

AttributeProperty* AttributeProperty::Clone() const
{
    return new AttributeProperty(*this);
}

int AttributeProperty::GetBinaryAlignmentSize(std::int64_t offset) const
{
    const Type* type = GetType();
    return type ? type->GetBinaryAlignmentSize(offset) : 0;
}

bool AttributeProperty::IsBinaryCompatible(const Property* other) const
{
    const auto* that = dynamic_cast<const AttributeProperty*>(other);
    if (!that)
        return false;
    const Type* mine = GetType();
    const Type* theirs = that->GetType();
    if (mine == theirs)
        return true;
    return mine && theirs && mine->IsBinaryCompatible(theirs);
}

bool AttributeProperty::Visit(ITypeVisitor* visitor)
{
    return visitor && visitor->VisitAttributeProperty(this);
}

std::size_t AttributeProperty::GetSize() const
{
    const Type* type = GetType();
    return type ? type->GetValueSize() : 0;
}

bool AttributeProperty::UsesType(Type* type, const char* file) const
{
    const Type* own = GetType();
    if (!own)
        return false;
    // A use from a template of another file counts whatever file the used type is in. A property that no
    // template owns cannot tell, and is taken as belonging to the examined file.
    const Template* owner = GetTemplate();
    if (file && owner && !EqualIgnoringCase(owner->GetFileName(), file))
        return own->UsesType(type, nullptr);
    return own->UsesType(type, file);
}

IAttributeInstance* AttributeProperty::NewInstance(IInstance* owner)
{
    return new AttributeInstance(owner, this);
}

bool AttributeProperty::IsValueValid(const IValue*) const
{
    return true;
}

AttributeProperty& AttributeProperty::operator=(const AttributeProperty& other)
{
    if (this != &other)
    {
        Property::operator=(other);
        Impl& impl = ImplOf(*this);
        const Impl& source = ImplOf(other);
        if (!HoldsALister(*this, source.mType))
            impl.mType = source.mType;
        const bool takesValues = !IsKeptBySlotsOnly(*this);
        impl.mDefault = takesValues ? CloneOf(source.mDefault.get()) : nullptr;
        impl.mMin = takesValues ? CloneOf(source.mMin.get()) : nullptr;
        impl.mMax = takesValues ? CloneOf(source.mMax.get()) : nullptr;
    }
    return *this;
}

Type* AttributeProperty::GetType() const
{
    return ImplOf(*this).mType;
}

bool AttributeProperty::SetType(Type* type)
{
    if (HoldsALister(*this, type))
        return false;
    ImplOf(*this).mType = LinkTo(type);
    NoteLinked(*this, type);
    return true;
}

IValue* AttributeProperty::GetDefaultValue() const
{
    return ImplOf(*this).mDefault.get();
}

IValue* AttributeProperty::GetMinValue() const
{
    return ImplOf(*this).mMin.get();
}

IValue* AttributeProperty::GetMaxValue() const
{
    return ImplOf(*this).mMax.get();
}

void AttributeProperty::SetDefaultValue(IValue* value)
{
    AdoptUnlessItHoldsALister(*this, ImplOf(*this).mDefault, value);
}

void AttributeProperty::SetMinValue(IValue* value)
{
    AdoptUnlessItHoldsALister(*this, ImplOf(*this).mMin, value);
}

void AttributeProperty::SetMaxValue(IValue* value)
{
    AdoptUnlessItHoldsALister(*this, ImplOf(*this).mMax, value);
}

bool IsKeptBySlotsOnly(const Property& property)
{
    return Anchor::IsShared(property) &&
           !ImplOf(property).mListers.Any([](const Template* lister) { return lister != nullptr; });
}

void LetGoOfValues(Property& property)
{
    auto* attribute = dynamic_cast<AttributeProperty*>(&property);
    if (!attribute)
        return;
    AttributeProperty::Impl& impl = ImplOf(*attribute);
    // Out of the property first: what goes with them may ask it for its values.
    std::unique_ptr<IValue> values[] = {std::move(impl.mDefault), std::move(impl.mMin), std::move(impl.mMax)};
    for (auto& value : values)
        value.reset();
}

void AttributeProperty::AllocateDefaultValues()
{
    Impl& impl = ImplOf(*this);
    const Type* type = impl.mType;
    if (!type)
        return;
    impl.mDefault.reset(type->NewValue());
    impl.mMin.reset(type->NewValue());
    impl.mMax.reset(type->NewValue());
    if (dynamic_cast<const CustomType*>(type))
        impl.mType = LinkTo(type->Clone());
}

} // namespace QuorAssets2009
