#include <QuorAssets/model/annotations/IViewVisitor.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/annotations/ViewProperty.h>

namespace QuorAssets2009
{

IViewVisitor::~IViewVisitor() = default;

bool IViewVisitor::VisitViewItem(ViewItem*)
{
    return true;
}

bool IViewVisitor::VisitViewProperty(ViewProperty* property)
{
    return VisitViewItem(property);
}

bool IViewVisitor::VisitGroup(Group* group)
{
    return VisitViewItem(group);
}

bool IViewVisitor::VisitView(View* view)
{
    return VisitGroup(view);
}

} // namespace QuorAssets2009
