#pragma once

#include <QuorAssets/model/annotations/Group.h>

namespace QuorAssets2009
{

class Template;

/// A named presentation of a template's properties: the top group of a tree of groups and property
/// entries.
///
/// Creating a view registers it nowhere; the registry that accepts it owns it, and deletes it with its
/// template. The template is linked, not owned: once it is deleted, `GetTemplate` answers null.
class QUOR_ASSETS_API View : public Group
{
public:
    struct QUOR_ASSETS_LOCAL Impl;

    /// Stores `name` unchecked.
    View(const char* name, Template* owner);
    /// As `Group`'s copy, for the same template.
    View(const View& other);
    ~View() override;

    using Group::operator=;
    /// `Group`'s assignment, then the template, as `SetTemplate` takes it.
    View& operator=(const View& other);
    View* Clone() const override;
    /// The visitor's `VisitView`.
    bool Visit(IViewVisitor* visitor) override;

    Template* GetTemplate() const;
    /// On a view that a registry holds, the registry files it under `owner` from then on: it is found there
    /// and deleted with that template. A null `owner`, or one under which the registry files another of
    /// this name, is refused, and the view keeps its template.
    void SetTemplate(Template* owner);
};

} // namespace QuorAssets2009
