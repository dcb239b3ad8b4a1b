#pragma once

#include <QuorAssets/Export.h>

namespace QuorAssets2009
{

class ViewItem;
class ViewProperty;
class Group;
class View;

/// An operation on the nodes of views, one function per kind of node. By default each passes the node on
/// to the more general kind (a view to `VisitGroup`, a group and a property entry to `VisitViewItem`, which
/// answers true), so a visitor overrides only the kinds it cares about.
class QUOR_ASSETS_API IViewVisitor
{
public:
    virtual ~IViewVisitor();

    virtual bool VisitViewItem(ViewItem* item);
    virtual bool VisitViewProperty(ViewProperty* property);
    virtual bool VisitGroup(Group* group);
    virtual bool VisitView(View* view);
};

} // namespace QuorAssets2009
