/*
 * Implements a view item that stands for one property, which it refers to through a link.
 */
#include "model/annotations/ViewItemImpl.h"

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/annotations/IViewVisitor.h>
#include <QuorAssets/model/annotations/ViewProperty.h>
#include <QuorAssets/model/types/Property.h>

namespace QuorAssets2009
{

struct ViewProperty::Impl : ViewItem::Impl
{
    Impl(const char* name, Property* property) : ViewItem::Impl(name), mProperty(property) {}
    Impl(const Impl& other) : ViewItem::Impl(other), mProperty(other.mProperty) {}

    Link<Property> mProperty;
};

// The object made here extends `ViewItem::Impl` and is passed up to the base, so the name, the
// owning group and the property lie in one allocation.
ViewProperty::ViewProperty(const char* name, Property* property) : ViewItem(new Impl(name, property)) {}

// The copy refers to the same property, not to a clone of it, and belongs to no group.
ViewProperty::ViewProperty(const ViewProperty& other) : ViewItem(new Impl(ImplOf(other))) {}

ViewProperty::~ViewProperty() = default;

ViewProperty& ViewProperty::operator=(const ViewProperty& other)
{
    ViewItem::operator=(other);
    return *this;
}

ViewProperty* ViewProperty::Clone() const
{
    return new ViewProperty(*this);
}

bool ViewProperty::Visit(IViewVisitor* visitor)
{
    return visitor && visitor->VisitViewProperty(this);
}

Property* ViewProperty::GetProperty() const
{
    return ImplOf(*this).mProperty;
}

void ViewProperty::SetProperty(Property* property)
{
    ImplOf(*this).mProperty = property;
}

} // namespace QuorAssets2009
