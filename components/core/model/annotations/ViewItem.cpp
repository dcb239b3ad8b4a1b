#include "model/annotations/ViewItemImpl.h"

#include <QuorAssets/model/annotations/IViewVisitor.h>

namespace QuorAssets2009
{

ViewItem::ViewItem(const char* name) : ViewItem(new Impl(name)) {}

ViewItem::ViewItem(Impl* impl) : NamedObject(impl) {}

ViewItem::ViewItem(const ViewItem& other) : ViewItem(new Impl(ImplOf(other))) {}

ViewItem::~ViewItem()
{
    // Only a client deletes an item that a group still holds; the group must not delete it again.
    if (Group* group = ImplOf(*this).mGroup)
    {
        for (std::size_t index = 0; index < group->GetViewItemCount(); ++index)
        {
            if (group->GetViewItemAt(index) == this)
            {
                ImplOf(*group).Release(index);
                break;
            }
        }
    }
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
