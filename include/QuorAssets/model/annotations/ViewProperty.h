#pragma once

#include <QuorAssets/model/annotations/ViewItem.h>

namespace QuorAssets2009
{

class Property;

/// An entry of a view that shows one property.
///
/// The property is linked, not owned: a property that templates share lives on while an entry shows it,
/// and one that its owner deletes reads as null.
class QUOR_ASSETS_API ViewProperty : public ViewItem
{
public:
    struct QUOR_ASSETS_LOCAL Impl;

    /// Stores `name` unchecked.
    ViewProperty(const char* name, Property* property);
    /// As `ViewItem`'s copy, for the same property.
    ViewProperty(const ViewProperty& other);
    ~ViewProperty() override;

    using ViewItem::operator=;
    /// `ViewItem`'s assignment only: the receiver keeps its property.
    virtual ViewProperty& operator=(const ViewProperty& other);
    ViewProperty* Clone() const override;
    /// The visitor's `VisitViewProperty`.
    bool Visit(IViewVisitor* visitor) override;

    Property* GetProperty() const;
    void SetProperty(Property* property);
};

} // namespace QuorAssets2009
