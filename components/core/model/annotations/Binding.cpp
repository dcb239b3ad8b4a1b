#include "model/annotations/BindingImpl.h"

#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/IBindingVisitor.h>

namespace QuorAssets2009
{

Binding::Binding(Property* property) : NamedObject(new Impl(property)) {}

Binding::Binding(const Binding& other) : NamedObject(new Impl(ImplOf(other))) {}

Binding::~Binding()
{
    // Only a client deletes a binding that a set still holds; the set must not delete it again.
    if (BindingSet* set = ImplOf(*this).mSet)
    {
        for (std::size_t index = 0; index < set->GetBindingCount(); ++index)
        {
            if (set->GetBindingAt(index) == this)
            {
                set->RemoveBindingAt(index);
                break;
            }
        }
    }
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
