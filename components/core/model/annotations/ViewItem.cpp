/*
 * Implements the base of what a group lists, passing the private data made by each subclass up to
 * `NamedObject`.
 */
#include "model/annotations/ViewItemImpl.h"

#include <QuorAssets/model/annotations/IViewVisitor.h>

namespace QuorAssets2009
{

ViewItem::ViewItem(const char* name) : ViewItem(new Impl(name)) {}

ViewItem::ViewItem(Impl* impl) : NamedObject(impl) {}

ViewItem::ViewItem(const ViewItem& other) : ViewItem(new Impl(ImplOf(other))) {}

ViewItem::~ViewItem()
{
    // Done here because the private data, which records the owning group, is still there at this
    // point.
    ViewItems::Leave(*this);
}

ViewItem& ViewItem::operator=(const ViewItem& other)
{
    NamedObject::operator=(other);
    return *this;
}

ViewItem* ViewItem::Clone() const
{
    return new ViewItem(*this);
}

bool ViewItem::Visit(IViewVisitor* visitor)
{
    return visitor && visitor->VisitViewItem(this);
}

} // namespace QuorAssets2009
