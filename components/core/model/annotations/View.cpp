/*
 * Implements a view as a group that also refers to a template and carries the holder through which
 * a registry keeps it. Its private data extends the group's, so every level works on one object.
 * Copying and assigning build on the group and then add the template.
 */
#include "model/annotations/Holder.h"
#include "model/annotations/ViewItemImpl.h"

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/annotations/IViewVisitor.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/types/Template.h>

namespace QuorAssets2009
{

struct View::Impl : Group::Impl
{
    Impl(const char* name, Template* owner) : Group::Impl(name), mTemplate(owner) {}
    Impl(const Impl& other) : Group::Impl(other), mTemplate(other.mTemplate) {}

    Link<Template> mTemplate;
    // Mutable, so that `HolderOf` can hand out a changeable holder for a const view.
    mutable Holder mHolder;
};

Holder& HolderOf(const View& view)
{
    return ImplOf(view).mHolder;
}

View::View(const char* name, Template* owner) : Group(new Impl(name, owner)) {}

View::View(const View& other) : Group(new Impl(ImplOf(other)))
{
    CloneItems(*this, other);
}

View::~View() = default;

View& View::operator=(const View& other)
{
    Group::operator=(other);
    // Goes through the setter so that a view in a registry is refiled; if that fails, the view
    // keeps its old template.
    SetTemplate(ImplOf(other).mTemplate);
    return *this;
}

View* View::Clone() const
{
    return new View(*this);
}

bool View::Visit(IViewVisitor* visitor)
{
    return visitor && visitor->VisitView(this);
}

Template* View::GetTemplate() const
{
    return ImplOf(*this).mTemplate;
}

void View::SetTemplate(Template* owner)
{
    // One that a registry holds is filed under its template, and moves with it or keeps it.
    if (ImplOf(*this).mHolder.mRegistry && !FileUnder(*this, owner))
        return;
    ImplOf(*this).mTemplate = owner;
}

} // namespace QuorAssets2009
