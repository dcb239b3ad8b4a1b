#include "foundation/Containers.h"
#include "foundation/Text.h"
#include "model/values/Ordering.h"

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Type.h>
#include <QuorAssets/model/values/AttributeInstance.h>
#include <QuorAssets/model/values/IValueVisitor.h>

#include <cstring>

namespace QuorAssets2009
{

struct AttributeInstance::Impl
{
    Impl(IInstance* owner, AttributeProperty* property)
        : mProperty(property), mOwner(owner),
          mValue(CloneOf(property ? property->GetDefaultValue() : nullptr))
    {
    }
    /// The same property and owner, and a clone of the value.
    Impl(const Impl& other)
        : mProperty(other.mProperty), mOwner(other.mOwner), mFirstFlag(other.mFirstFlag),
          mSecondFlag(other.mSecondFlag), mValue(CloneOf(other.mValue.get()))
    {
    }
    virtual ~Impl() = default;

    Link<AttributeProperty> mProperty;
    IInstance* mOwner;
    /// Kept and copied for clients; the library does not read them.
    bool mFirstFlag = false;
    bool mSecondFlag = false;
    /// Made on first use when the slot is empty.
    mutable std::unique_ptr<IValue> mValue;
};

AttributeInstance::AttributeInstance(IInstance* owner, AttributeProperty* property)
    : mImpl(new Impl(owner, property))
{
}

AttributeInstance::AttributeInstance(Impl* impl) : mImpl(impl) {}

AttributeInstance::AttributeInstance(const AttributeInstance& other) : mImpl(new Impl(*other.mImpl)) {}

AttributeInstance& AttributeInstance::operator=(const AttributeInstance& other)
{
    if (this != &other)
        mImpl = std::make_unique<Impl>(*other.mImpl);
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
    const AttributeProperty* property = mImpl->mProperty;
    return property ? property->GetFullName() : "";
}

AttributeProperty* AttributeInstance::GetProperty() const
{
    return mImpl->mProperty;
}

IValue* AttributeInstance::GetValue() const
{
    if (!mImpl->mValue)
        if (const AttributeProperty* property = mImpl->mProperty)
            if (const Type* type = property->GetType())
                mImpl->mValue.reset(type->NewValue());
    return mImpl->mValue.get();
}

void AttributeInstance::SetValue(IValue* value)
{
    Adopt(mImpl->mValue, value);
}

bool AttributeInstance::IsValid() const
{
    const AttributeProperty* property = mImpl->mProperty;
    return mImpl->mValue && property && property->IsValueValid(mImpl->mValue.get());
}

} // namespace QuorAssets2009
