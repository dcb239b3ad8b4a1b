#include "model/annotations/Holder.h"
#include "model/annotations/ViewItemImpl.h"

#include <QuorAssets/model/annotations/IViewVisitor.h>
#include <QuorAssets/model/annotations/View.h>

#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

Group::Group(const char* name) : Group(new Impl(name)) {}

Group::Group(Impl* impl) : ViewItem(impl) {}

void CloneItems(Group& copy, const Group& source)
{
    // A plain group inside is copied without its items, which are copied when its turn comes: a tree of
    // any depth is copied without a call per level. Any other kind of item clones itself.
    std::vector<std::pair<Group*, const Group*>> pending{{&copy, &source}};
    while (!pending.empty())
    {
        const auto [into, from] = pending.back();
        pending.pop_back();
        ViewItems& items = ImplOf(*into).mItems;
        for (std::size_t i = 0; i < from->GetViewItemCount(); ++i)
        {
            const ViewItem& item = *from->GetViewItemAt(i);
            if (typeid(item) != typeid(Group))
            {
                items.Adopt(*into, item.Clone());
                continue;
            }
            auto inner = std::make_unique<Group>("");
            *inner = static_cast<const Group&>(item); // the name part
            pending.emplace_back(inner.get(), static_cast<const Group*>(&item));
            items.Adopt(*into, inner.release());
        }
    }
}

Group::Group(const Group& other) : Group(new Impl(ImplOf(other)))
{
    CloneItems(*this, other);
}

Group::~Group()
{
    // The groups inside are emptied here, each in turn, so that a tree of any depth is deleted without a
    // call per level: each item is deleted once it holds nothing.
    std::vector<std::unique_ptr<ViewItem>> emptied;
    std::vector<Group*> pending{this};
    while (!pending.empty())
    {
        ViewItems& items = ImplOf(*pending.back()).mItems;
        pending.pop_back();
        while (items.Size() > 0)
        {
            ViewItem* item = items.Release(items.Size() - 1);
            emptied.emplace_back(item);
            if (auto* inner = dynamic_cast<Group*>(item))
                pending.push_back(inner);
        }
    }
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
    // An item without a group can hold this one only as the root of the tree that this group is in; one
    // that holds nothing holds this group only when it is this group. So a tree built from the top down
    // costs no walk up it.
    const ViewItem* root = this;
    const auto* group = dynamic_cast<const Group*>(item);
    if (group && group->GetViewItemCount() > 0)
        while (const Group* owner = ViewItems::OwnerOf(*root))
            root = owner;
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
