#pragma once

#include <QuorAssets/foundation/Lockable.h>
#include <QuorAssets/foundation/NamedObject.h>

namespace QuorAssets2009
{

class IViewVisitor;

/// A node of a view's tree: a group, or an entry that shows one property.
///
/// A node belongs to at most one group at a time, which owns it (see `Group::AddViewItemAt`). Deleting a
/// node that a group still holds takes it out of that group first.
class QUOR_ASSETS_API ViewItem : public NamedObject, public Lockable
{
public:
    struct QUOR_ASSETS_LOCAL Impl;

    /// Stores `name` unchecked.
    explicit ViewItem(const char* name);
    /// Copies the name, the labels, the descriptions and the comment. The copy is unlocked and belongs to
    /// no group.
    ViewItem(const ViewItem& other);
    ~ViewItem() override;

    /// Copies the name, the labels, the descriptions and the comment; the lock state and the group stay.
    virtual ViewItem& operator=(const ViewItem& other);
    /// A copy of the receiver's own kind, owned by the caller.
    virtual ViewItem* Clone() const;
    /// What the visitor answers for this kind of node; false for a null visitor.
    virtual bool Visit(IViewVisitor* visitor);

protected:
    /// Takes ownership of `impl`.
    explicit ViewItem(Impl* impl);
};

} // namespace QuorAssets2009
