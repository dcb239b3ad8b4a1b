#include "foundation/Containers.h"
#include "foundation/Text.h"
#include "model/values/Ordering.h"

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Type.h>
#include <QuorAssets/model/values/AttributeInstance.h>
#include <QuorAssets/model/values/IValueVisitor.h>

#include <cstring>
#include <memory>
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

AttributeInstance::AttributeInstance(IInstance*, AttributeProperty* property)
    : mProperty(property), mValue(CloneOf(property ? property->GetDefaultValue() : nullptr))
{
}

AttributeInstance::AttributeInstance(Impl* impl)
{
    const std::unique_ptr<Impl> adopted(impl);
    if (adopted)
    {
        mProperty = adopted->mProperty;
        mValue = std::move(adopted->mValue);
    }
}

AttributeInstance::AttributeInstance(const AttributeInstance& other)
    : mProperty(other.mProperty), mValue(CloneOf(other.mValue.get()))
{
}

AttributeInstance& AttributeInstance::operator=(const AttributeInstance& other)
{
    if (this != &other)
    {
        mProperty = other.mProperty;
        mValue = CloneOf(other.mValue.get());
    }
    return *this;
}

AttributeInstance::~AttributeInstance() = default;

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
                mValue.reset(type->NewValue());
    return mValue.get();
}

void AttributeInstance::SetValue(IValue* value)
{
    Adopt(mValue, value);
}

bool AttributeInstance::IsValid() const
{
    const AttributeProperty* property = mProperty;
    return mValue && property && property->IsValueValid(mValue.get());
}

} // namespace QuorAssets2009
