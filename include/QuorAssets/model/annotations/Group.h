#pragma once

#include <QuorAssets/model/annotations/ViewItem.h>

#include <cstddef>

namespace QuorAssets2009
{

/// A named arrangement of view items, shown in order. A group owns its items.
class QUOR_ASSETS_API Group : public ViewItem
{
public:
    struct QUOR_ASSETS_LOCAL Impl;

    /// Stores `name` unchecked; no items.
    explicit Group(const char* name);
    /// Copies the name part and clones every item, to any depth.
    Group(const Group& other);
    /// Deletes the items.
    ~Group() override;

    using ViewItem::operator=;
    /// Copies the name part; the receiver keeps its items.
    virtual Group& operator=(const Group& other);
    Group* Clone() const override;
    /// The visitor's `VisitGroup`. The items are not visited: a visitor that walks the tree walks them
    /// itself.
    bool Visit(IViewVisitor* visitor) override;

    /// Inserts `item` before position `index`, or appends it when `index` is negative or past the end. The
    /// group takes ownership.
    ///
    /// Nothing changes when `item` is null, belongs to a group already (this one or another), or would hold
    /// this group: each node has one owner, and a tree has no cycles.
    void AddViewItemAt(ViewItem* item, int index);
    /// The item at `index`, which stays the group's; null past the end.
    ViewItem* GetViewItemAt(std::size_t index) const;
    std::size_t GetViewItemCount() const;
    /// Takes the item out without deleting it: it is the caller's again. Nothing changes for an index
    /// outside the list.
    void RemoveViewItemAt(int index);

protected:
    /// Takes ownership of `impl`, which holds no items yet.
    explicit Group(Impl* impl);
};

} // namespace QuorAssets2009
