#include "model/annotations/BindingImpl.h"

#include <QuorAssets/model/annotations/IBindingVisitor.h>
#include <QuorAssets/model/types/Template.h>

namespace QuorAssets2009
{

Holder& HolderOf(const BindingSet& bindingSet)
{
    return ImplOf(bindingSet).mHolder;
}

BindingSet::Impl::Impl(const char* name, Template* owner) : NamedObject::Impl(name), mTemplate(owner) {}

BindingSet::Impl::Impl(const Impl& other) : NamedObject::Impl(other), mTemplate(other.mTemplate) {}

BindingSet::BindingSet(const char* name, Template* owner) : NamedObject(new Impl(name, owner)) {}

BindingSet::BindingSet(const BindingSet& other) : NamedObject(new Impl(ImplOf(other)))
{
    ImplOf(*this).mItems.AdoptClonesOf(*this, ImplOf(other).mItems);
}

BindingSet::~BindingSet() = default;

BindingSet& BindingSet::operator=(const BindingSet& other)
{
    NamedObject::operator=(other);
    return *this;
}

BindingSet* BindingSet::Clone() const
{
    return new BindingSet(*this);
}

bool BindingSet::Visit(IBindingVisitor* visitor)
{
    return visitor && visitor->VisitBindingSet(this);
}

bool BindingSet::AddBinding(Binding* binding)
{
    return ImplOf(*this).mItems.Adopt(*this, binding);
}

Binding* BindingSet::GetBindingAt(std::size_t index) const
{
    return ImplOf(*this).mItems.At(index);
}

std::size_t BindingSet::GetBindingCount() const
{
    return ImplOf(*this).mItems.Size();
}

bool BindingSet::RemoveBindingAt(std::size_t index)
{
    return ImplOf(*this).mItems.Release(index) != nullptr;
}

Template* BindingSet::GetTemplate() const
{
    return ImplOf(*this).mTemplate;
}

void BindingSet::SetTemplate(Template* owner)
{
    // One that a registry holds is filed under its template, and moves with it or keeps it.
    if (ImplOf(*this).mHolder.mRegistry && !FileUnder(*this, owner))
        return;
    ImplOf(*this).mTemplate = owner;
}

bool BindingSet::FindProperties(const char* name, Vector<Property*>& result) const
{
    bool found = false;
    const Bindings& bindings = ImplOf(*this).mItems;
    for (std::size_t i = 0; i < bindings.Size(); ++i)
    {
        const Binding& binding = *bindings.At(i);
        Property* property = binding.GetProperty();
        if (property && binding.GetCondition() && binding.TestCondition(name))
        {
            result.Add(property);
            found = true;
        }
    }
    return found;
}

} // namespace QuorAssets2009
