#include <QuorAssets/model/annotations/IBindingVisitor.h>

namespace QuorAssets2009
{

IBindingVisitor::~IBindingVisitor() = default;

bool IBindingVisitor::VisitBinding(Binding*)
{
    return true;
}

bool IBindingVisitor::VisitBindingSet(BindingSet*)
{
    return true;
}

} // namespace QuorAssets2009
