#include "foundation/Containers.h"
#include "foundation/ExactClass.h"
#include "foundation/Text.h"
#include "model/values/HeldValues.h"
#include "model/values/Ordering.h"

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ScalarTypes.h>
#include <QuorAssets/model/types/Type.h>
#include <QuorAssets/model/values/AttributeInstance.h>
#include <QuorAssets/model/values/IValueVisitor.h>
#include <QuorAssets/model/values/ScalarValues.h>

#include <cstring>
#include <memory>
#include <new>
#include <typeinfo>
#include <utility>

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

template <class TypeClass, class Value>
constexpr HeldKind HeldKindOf()
{
    static_assert(sizeof(Value) <= 24 && alignof(Value) <= 8, "a slot's storage holds it");
    return {&typeid(TypeClass), &typeid(Value),
            [](void* place, const Type& type) -> IValue* { return new (place) Value(&type); },
            [](void* place, const IValue& value) -> IValue* {
                return new (place) Value(static_cast<const Value&>(value));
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

} // namespace

AttributeInstance::AttributeInstance(IInstance*, AttributeProperty* property) : mProperty(property)
{
    mValue = CopyValue(property ? property->GetDefaultValue() : nullptr);
}

AttributeInstance::AttributeInstance(Impl* impl)
{
    const std::unique_ptr<Impl> adopted(impl);
    if (adopted)
    {
        mProperty = adopted->mProperty;
        mValue = adopted->mValue.release();
    }
}

AttributeInstance::AttributeInstance(const AttributeInstance& other) : mProperty(other.mProperty)
{
    mValue = CopyValue(other.mValue);
}

AttributeInstance& AttributeInstance::operator=(const AttributeInstance& other)
{
    if (this != &other)
    {
        // The copy is made first: the other slot's value may lie inside this slot's value.
        std::unique_ptr<IValue> copy(other.mValue ? other.mValue->Clone() : nullptr);
        mProperty = other.mProperty;
        DropValue();
        mValue = copy ? CopyValue(copy.get()) : nullptr;
    }
    return *this;
}

AttributeInstance::~AttributeInstance()
{
    DropValue();
}

void AttributeInstance::DropValue() const
{
    const void* at = mValue;
    if (at >= static_cast<const void*>(mHeld) && at < static_cast<const void*>(mHeld + sizeof mHeld))
        mValue->~IValue();
    else
        delete mValue;
    mValue = nullptr;
}

IValue* AttributeInstance::CopyValue(const IValue* value) const
{
    if (!value)
        return nullptr;
    const HeldKind* kind = HeldKindFor(typeid(*value), &HeldKind::mValue);
    return kind ? kind->mCopy(mHeld, *value) : value->Clone();
}

IValue* RenewHeldValue(AttributeInstance& slot, const Type& type)
{
    const HeldKind* kind = HeldKindFor(typeid(type), &HeldKind::mType);
    if (!kind)
        return nullptr;
    slot.DropValue();
    slot.mValue = kind->mMake(slot.mHeld, type);
    return slot.mValue;
}

void SetCopyOfValue(AttributeInstance& slot, const IValue& value)
{
    slot.DropValue();
    slot.mValue = slot.CopyValue(&value);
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
    if (!mValue)
        if (const AttributeProperty* property = mProperty)
            if (const Type* type = property->GetType())
            {
                const HeldKind* kind = HeldKindFor(typeid(*type), &HeldKind::mType);
                mValue = kind ? kind->mMake(mHeld, *type) : type->NewValue();
            }
    return mValue;
}

void AttributeInstance::SetValue(IValue* value)
{
    if (value == mValue)
        return;
    DropValue();
    mValue = value;
}

bool AttributeInstance::IsValid() const
{
    const AttributeProperty* property = mProperty;
    return mValue && property && property->IsValueValid(mValue);
}

} // namespace QuorAssets2009
