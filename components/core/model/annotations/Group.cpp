#include "model/annotations/ViewItemImpl.h"

#include <QuorAssets/model/annotations/IViewVisitor.h>

#include <algorithm>

namespace QuorAssets2009
{

void Group::Impl::Adopt(Group& owner, ViewItem* item, std::size_t index)
{
    mItems.emplace(mItems.begin() + static_cast<std::ptrdiff_t>(std::min(index, mItems.size())), item);
    ImplOf(*item).mGroup = &owner;
}

void Group::Impl::AdoptClonesOf(Group& owner, const Impl& source)
{
    mItems.reserve(source.mItems.size());
    for (const auto& item : source.mItems)
    {
        if (ViewItem* clone = item->Clone())
            Adopt(owner, clone, mItems.size());
    }
}

ViewItem* Group::Impl::Release(std::size_t index)
{
    ViewItem* item = mItems[index].release();
    mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(index));
    ImplOf(*item).mGroup = nullptr;
    return item;
}

Group::Group(const char* name) : Group(new Impl(name)) {}

Group::Group(Impl* impl) : ViewItem(impl) {}

Group::Group(const Group& other) : Group(new Impl(ImplOf(other)))
{
    ImplOf(*this).AdoptClonesOf(*this, ImplOf(other));
}

Group::~Group()
{
    // The items go while the group is still whole. Each is set free first, so that it does not look for
    // itself in the list.
    Impl& impl = ImplOf(*this);
    for (const auto& item : impl.mItems)
        ImplOf(*item).mGroup = nullptr;
    impl.mItems.clear();
}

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
    if (!item || ImplOf(*item).mGroup)
        return;
    // A free item can hold this group only as the root of the tree that this group is in.
    const ViewItem* root = this;
    while (const ViewItem* group = ImplOf(*root).mGroup)
        root = group;
    if (root == item)
        return;
    Impl& impl = ImplOf(*this);
    impl.Adopt(*this, item, index < 0 ? impl.mItems.size() : static_cast<std::size_t>(index));
}

ViewItem* Group::GetViewItemAt(std::size_t index) const
{
    const Impl& impl = ImplOf(*this);
    return index < impl.mItems.size() ? impl.mItems[index].get() : nullptr;
}

std::size_t Group::GetViewItemCount() const
{
    return ImplOf(*this).mItems.size();
}

void Group::RemoveViewItemAt(int index)
{
    Impl& impl = ImplOf(*this);
    if (index >= 0 && static_cast<std::size_t>(index) < impl.mItems.size())
        impl.Release(static_cast<std::size_t>(index));
}

} // namespace QuorAssets2009
