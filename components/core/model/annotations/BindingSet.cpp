#include "model/annotations/BindingImpl.h"

#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/IBindingVisitor.h>
#include <QuorAssets/model/types/Template.h>

#include <memory>
#include <vector>

namespace QuorAssets2009
{

struct BindingSet::Impl : NamedObject::Impl
{
    Impl(const char* name, Template* owner) : NamedObject::Impl(name), mTemplate(owner) {}
    /// The bindings are cloned by the set that the copy is for.
    Impl(const Impl& other) : NamedObject::Impl(other), mTemplate(other.mTemplate) {}

    void Adopt(BindingSet& owner, Binding* binding)
    {
        mBindings.emplace_back(binding);
        ImplOf(*binding).mSet = &owner;
    }

    Link<Template> mTemplate;
    std::vector<std::unique_ptr<Binding>> mBindings;
};

BindingSet::BindingSet(const char* name, Template* owner) : NamedObject(new Impl(name, owner)) {}

BindingSet::BindingSet(const BindingSet& other) : NamedObject(new Impl(ImplOf(other)))
{
    Impl& impl = ImplOf(*this);
    const auto& bindings = ImplOf(other).mBindings;
    impl.mBindings.reserve(bindings.size());
    for (const auto& binding : bindings)
    {
        if (Binding* clone = binding->Clone())
            impl.Adopt(*this, clone);
    }
}

BindingSet::~BindingSet()
{
    // The bindings go while the set is still whole. Each is set free first, so that it does not look for
    // itself in the list.
    Impl& impl = ImplOf(*this);
    for (const auto& binding : impl.mBindings)
        ImplOf(*binding).mSet = nullptr;
    impl.mBindings.clear();
}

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
    if (!binding || ImplOf(*binding).mSet)
        return false;
    ImplOf(*this).Adopt(*this, binding);
    return true;
}

Binding* BindingSet::GetBindingAt(std::size_t index) const
{
    const auto& bindings = ImplOf(*this).mBindings;
    return index < bindings.size() ? bindings[index].get() : nullptr;
}

std::size_t BindingSet::GetBindingCount() const
{
    return ImplOf(*this).mBindings.size();
}

bool BindingSet::RemoveBindingAt(std::size_t index)
{
    auto& bindings = ImplOf(*this).mBindings;
    if (index >= bindings.size())
        return false;
    Binding* binding = bindings[index].release();
    bindings.erase(bindings.begin() + static_cast<std::ptrdiff_t>(index));
    ImplOf(*binding).mSet = nullptr;
    return true;
}

Template* BindingSet::GetTemplate() const
{
    return ImplOf(*this).mTemplate;
}

void BindingSet::SetTemplate(Template* owner)
{
    ImplOf(*this).mTemplate = owner;
}

bool BindingSet::FindProperties(const char* name, Vector<Property*>& result) const
{
    bool found = false;
    for (const auto& binding : ImplOf(*this).mBindings)
    {
        Property* property = binding->GetProperty();
        if (property && binding->GetCondition() && binding->TestCondition(name))
        {
            result.Add(property);
            found = true;
        }
    }
    return found;
}

} // namespace QuorAssets2009
