#include "model/annotations/BindingImpl.h"

#include <QuorAssets/model/annotations/IBindingVisitor.h>
#include <QuorAssets/model/types/Property.h>

namespace QuorAssets2009
{

Binding::Impl::Impl(Property* property) : NamedObject::Impl(""), mProperty(property) {}

Binding::Impl::Impl(const Impl& other)
    : NamedObject::Impl(other), mProperty(other.mProperty), mCondition(other.mCondition)
{
}

Binding::Binding(Property* property) : NamedObject(new Impl(property)) {}

Binding::Binding(const Binding& other) : NamedObject(new Impl(ImplOf(other))) {}

Binding::~Binding()
{
    Bindings::Leave(*this);
}

Binding& Binding::operator=(const Binding& other)
{
    NamedObject::operator=(other);
    Impl& impl = ImplOf(*this);
    impl.mProperty = ImplOf(other).mProperty;
    impl.mCondition = ImplOf(other).mCondition;
    return *this;
}

Binding* Binding::Clone() const
{
    return new Binding(*this);
}

bool Binding::Visit(IBindingVisitor* visitor)
{
    return visitor && visitor->VisitBinding(this);
}

Property* Binding::GetProperty() const
{
    return ImplOf(*this).mProperty;
}

void Binding::SetProperty(Property* property)
{
    ImplOf(*this).mProperty = property;
}

bool Binding::SetCondition(const char* text)
{
    return text && ImplOf(*this).mCondition.Set(text);
}

const char* Binding::GetCondition() const
{
    const std::string& text = ImplOf(*this).mCondition.GetText();
    return text.empty() ? nullptr : text.c_str();
}

bool Binding::TestCondition(const char* name) const
{
    return name && ImplOf(*this).mCondition.Matches(name);
}

} // namespace QuorAssets2009
