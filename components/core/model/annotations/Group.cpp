#include "model/annotations/Holder.h"
#include "model/annotations/ViewItemImpl.h"

#include <QuorAssets/model/annotations/IViewVisitor.h>
#include <QuorAssets/model/annotations/View.h>

namespace QuorAssets2009
{

Group::Group(const char* name) : Group(new Impl(name)) {}

Group::Group(Impl* impl) : ViewItem(impl) {}

Group::Group(const Group& other) : Group(new Impl(ImplOf(other)))
{
    ImplOf(*this).mItems.AdoptClonesOf(*this, ImplOf(other).mItems);
}

Group::~Group() = default;

Group& Group::operator=(const Group& other)
{
    ViewItem::operator=(other);
    return *this;
}

Group* Group::Clone() const
{
    return new Group(*this);
}

bool Group::Visit(IViewVisitor* visitor)
{
    return visitor && visitor->VisitGroup(this);
}

void Group::AddViewItemAt(ViewItem* item, int index)
{
    // An item without a group can hold this one only as the root of the tree that this group is in.
    const ViewItem* root = this;
    while (const Group* group = ViewItems::OwnerOf(*root))
        root = group;
    // A view that a registry holds is not a group's as well.
    if (const auto* view = dynamic_cast<const View*>(item); view && HolderOf(*view).mRegistry)
        return;
    if (root != item)
        ImplOf(*this).mItems.Adopt(*this, item,
                                   index < 0 ? ViewItems::kEnd : static_cast<std::size_t>(index));
}

ViewItem* Group::GetViewItemAt(std::size_t index) const
{
    return ImplOf(*this).mItems.At(index);
}

std::size_t Group::GetViewItemCount() const
{
    return ImplOf(*this).mItems.Size();
}

void Group::RemoveViewItemAt(int index)
{
    if (index >= 0)
        ImplOf(*this).mItems.Release(static_cast<std::size_t>(index));
}

} // namespace QuorAssets2009
