#include "foundation/Containers.h"
#include "foundation/ExactClass.h"
#include "foundation/Text.h"
#include "model/types/Containment.h"
#include "model/values/HeldValues.h"
#include "model/values/Ordering.h"

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ScalarTypes.h>
#include <QuorAssets/model/types/Type.h>
#include <QuorAssets/model/values/AttributeInstance.h>
#include <QuorAssets/model/values/IValueVisitor.h>
#include <QuorAssets/model/values/ScalarValues.h>

#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

/// What a subclass hands to the protected constructor: the slot's property and its value.
struct AttributeInstance::Impl
{
    virtual ~Impl() = default;

    Link<AttributeProperty> mProperty;
    std::unique_ptr<IValue> mValue;
};

namespace
{

/// The first word of a slot's storage: zero unless a value lies there.
std::uintptr_t FirstWordOf(const void* storage)
{
    std::uintptr_t word;
    std::memcpy(&word, storage, sizeof word);
    return word;
}

/// What a slot holds in its own storage: a bool, a number or a text of the library's own classes, made by a
/// type of the library's own class (a subclass may make values of its own). Classes are told by the address
/// of their `type_info`, as `IsExactly` does.
struct HeldKind
{
    const std::type_info* mType;
    const std::type_info* mValue;
    /// A new value of the type in `place`, as the type's `NewValue()` makes it.
    IValue* (*mMake)(void* place, const Type& type);
    /// A copy of `value` in `place`.
    IValue* (*mCopy)(void* place, const IValue& value);
};

/// Makes a value of the class `Value` in a slot's storage, `place`, by `make`. Should that throw, the
/// storage is left empty, as it was: its first word would otherwise read as a value's.
template <class Value, class Make>
IValue* MakeInPlace(void* place, Make make)
{
    try
    {
        IValue* value = make(place);
        // What the slot relies on to find the value again from its storage alone.
        assert(static_cast<void*>(value) == place && FirstWordOf(place) != 0);
        return value;
    }
    catch (...)
    {
        std::memset(place, 0, sizeof(Value));
        throw;
    }
}

template <class TypeClass, class Value>
constexpr HeldKind HeldKindOf()
{
    static_assert(sizeof(Value) <= 24 && alignof(Value) <= 8, "a slot's storage holds it");
    return {&typeid(TypeClass), &typeid(Value),
            [](void* place, const Type& type) {
                return MakeInPlace<Value>(place,
                                          [&type](void* at) -> IValue* { return new (at) Value(&type); });
            },
            [](void* place, const IValue& value) {
                return MakeInPlace<Value>(place, [&value](void* at) -> IValue* {
                    return new (at) Value(static_cast<const Value&>(value));
                });
            }};
}

constexpr HeldKind kHeldKinds[] = {
#define QUOR_ASSETS_HELD_KIND(T) HeldKindOf<NumericType<T>, NumericValue<T>>(),
    QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_HELD_KIND)
#undef QUOR_ASSETS_HELD_KIND
        HeldKindOf<BoolType, BoolValue>(),
    HeldKindOf<StringType, StringValue>(),
};

/// The kind whose `member` is the class `of`, or null.
const HeldKind* HeldKindFor(const std::type_info& of, const std::type_info* HeldKind::*member)
{
    for (const HeldKind& kind : kHeldKinds)
        if (kind.*member == &of)
            return &kind;
    return nullptr;
}

/// Whether every empty slot inside `value` (the slots that are filled on first use with a new value of
/// their property's type) is of a type that holds nothing, or that `type` is or holds. Explicit content
/// of any type is fine: it is only copied. Slots that are empty are not filled here.
bool EmptySlotsLeadOnlyBelow(const IValue& value, const Type* type)
{
    std::vector<const IValue*> open{&value};
    std::unordered_set<const Type*> held;
    while (!open.empty())
    {
        const IValue* next = open.back();
        open.pop_back();
        if (const auto* array = dynamic_cast<const IArrayValue*>(next))
        {
            for (std::size_t index = 0, count = array->GetDimension(); index < count; ++index)
                if (const IValue* element = array->GetContentValue(index))
                    open.push_back(element);
            continue;
        }
        const auto* record = dynamic_cast<const IInstance*>(next);
        if (!record)
            continue;
        for (std::size_t index = 0, count = record->GetAttributeInstanceCount(); index < count; ++index)
        {
            const IAttributeInstance* slot = record->GetAttributeInstanceAt(index);
            if (!slot)
                continue;
            if (const IValue* inside = ValueHeldBy(*slot))
            {
                open.push_back(inside);
                continue;
            }
            const AttributeProperty* property = slot->GetProperty();
            const Type* part = property ? property->GetType() : nullptr;
            if (!part || !HasParts(*part) || held.count(part))
                continue;
            if (!HoldsByValue(type, part))
                return false;
            held.insert(part);
        }
        if (const auto* function = dynamic_cast<const IFunctionValue*>(record))
            for (const IValue* end : {function->GetInput(), function->GetOutput()})
                if (end)
                    open.push_back(end);
    }
    return true;
}

/// The default that a new slot of `property` starts with a copy of: the property's, unless that holds an
/// empty slot of a type that the property's type neither is nor holds. Filling such a slot makes a new
/// value of that type, whose records copy their defaults in turn, and that may lead back to `property`:
/// every record of its template would then grow without end as it is read. A default comes to be such a
/// value when it is changed in place, or when its property's type or a type below changes after it was
/// set. The slot then starts empty, as for a property without a default.
const IValue* DefaultForNewSlot(const AttributeProperty& property)
{
    const IValue* value = property.GetDefaultValue();
    if (!value || HeldKindFor(typeid(*value), &HeldKind::mValue))
        return value;
    return EmptySlotsLeadOnlyBelow(*value, property.GetType()) ? value : nullptr;
}

} // namespace

AttributeInstance::AttributeInstance(IInstance*, AttributeProperty* property) : mProperty(property)
{
    HoldCopy(property ? DefaultForNewSlot(*property) : nullptr);
}

AttributeInstance::AttributeInstance(Impl* impl)
{
    const std::unique_ptr<Impl> adopted(impl);
    if (adopted)
    {
        mProperty = adopted->mProperty;
        HoldLoose(adopted->mValue.release());
    }
}

AttributeInstance::AttributeInstance(const AttributeInstance& other) : mProperty(other.mProperty)
{
    HoldCopy(other.HeldValue());
}

AttributeInstance& AttributeInstance::operator=(const AttributeInstance& other)
{
    if (this != &other)
    {
        // The copy is made first: the other slot's value may lie inside this slot's value.
        const IValue* value = other.HeldValue();
        std::unique_ptr<IValue> copy(value ? value->Clone() : nullptr);
        mProperty = other.mProperty;
        DropValue();
        if (const IValue* made = copy.get(); made && HeldKindFor(typeid(*made), &HeldKind::mValue))
            HoldCopy(copy.get());
        else
            HoldLoose(copy.release());
    }
    return *this;
}

AttributeInstance::~AttributeInstance()
{
    DropValue();
}

IValue* AttributeInstance::HeldValue() const
{
    if (FirstWordOf(mHeld) != 0)
        return std::launder(reinterpret_cast<IValue*>(mHeld));
    IValue* loose;
    std::memcpy(&loose, mHeld + sizeof(std::uintptr_t), sizeof loose);
    return loose;
}

void AttributeInstance::HoldLoose(IValue* value) const
{
    const std::uintptr_t none = 0;
    std::memcpy(mHeld, &none, sizeof none);
    std::memcpy(mHeld + sizeof none, &value, sizeof value);
}

void AttributeInstance::DropValue() const
{
    if (FirstWordOf(mHeld) != 0)
        HeldValue()->~IValue();
    else
        delete HeldValue();
    HoldLoose(nullptr);
}

void AttributeInstance::HoldCopy(const IValue* value) const
{
    if (!value)
        return;
    if (const HeldKind* kind = HeldKindFor(typeid(*value), &HeldKind::mValue))
        kind->mCopy(mHeld, *value);
    else
        HoldLoose(value->Clone());
}

IValue* RenewHeldValue(AttributeInstance& slot, const Type& type)
{
    const HeldKind* kind = HeldKindFor(typeid(type), &HeldKind::mType);
    if (!kind)
        return nullptr;
    slot.DropValue();
    return kind->mMake(slot.mHeld, type);
}

const IValue* ValueHeldBy(const IAttributeInstance& slot)
{
    if (typeid(slot) == typeid(AttributeInstance))
        return static_cast<const AttributeInstance&>(slot).HeldValue();
    return slot.GetValue();
}

void SetCopyOfValue(AttributeInstance& slot, const IValue& value)
{
    slot.DropValue();
    slot.HoldCopy(&value);
}

AttributeInstance* AttributeInstance::Clone() const
{
    return new AttributeInstance(*this);
}

const IValue* AttributeInstance::Resolve(const PropertyPath& path) const
{
    const IValue* value = GetValue();
    return value ? value->Resolve(path) : nullptr;
}

IValue* AttributeInstance::Resolve(const PropertyPath& path)
{
    IValue* value = GetValue();
    return value ? value->Resolve(path) : nullptr;
}

bool AttributeInstance::operator<(const char* name) const
{
    return std::strcmp(GetName(), name) < 0;
}

bool AttributeInstance::operator>(const char* name) const
{
    return std::strcmp(GetName(), name) > 0;
}

std::size_t AttributeInstance::GetSize() const
{
    const IValue* value = GetValue();
    return value ? value->GetSize() : 0;
}

int AttributeInstance::Compare(const IAttributeInstance* other) const
{
    if (!dynamic_cast<const AttributeInstance*>(other))
        throw BadTypeException();
    const IValue* mine = GetValue();
    const IValue* theirs = other->GetValue();
    if (!mine || !theirs)
        return Order(mine != nullptr, theirs != nullptr);
    const auto nameOf = [](const IValue* value) {
        const Type* type = value->GetType();
        return ViewOf(type ? type->GetFullName() : nullptr);
    };
    if (const int order = OrderTexts(nameOf(mine), nameOf(theirs)); order != 0)
        return order;
    return mine->Compare(theirs);
}

bool AttributeInstance::Visit(IValueVisitor* visitor)
{
    return visitor->VisitAttributeInstance(this);
}

const char* AttributeInstance::GetName() const
{
    const AttributeProperty* property = mProperty;
    return property ? property->GetFullName() : "";
}

AttributeProperty* AttributeInstance::GetProperty() const
{
    return mProperty;
}

IValue* AttributeInstance::GetValue() const
{
    if (IValue* value = HeldValue())
        return value;
    if (const AttributeProperty* property = mProperty)
        if (const Type* type = property->GetType())
        {
            if (const HeldKind* kind = HeldKindFor(typeid(*type), &HeldKind::mType))
                return kind->mMake(mHeld, *type);
            HoldLoose(type->NewValue());
        }
    return HeldValue();
}

void AttributeInstance::SetValue(IValue* value)
{
    if (value == HeldValue())
        return;
    DropValue();
    HoldLoose(value);
}

bool AttributeInstance::IsValid() const
{
    const AttributeProperty* property = mProperty;
    const IValue* value = HeldValue();
    return value && property && property->IsValueValid(value);
}

} // namespace QuorAssets2009
