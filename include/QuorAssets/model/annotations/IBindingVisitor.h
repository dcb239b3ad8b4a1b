#pragma once

#include <QuorAssets/Export.h>

namespace QuorAssets2009
{

class Binding;
class BindingSet;

/// An operation on bindings and binding sets. Both functions answer true unless overridden.
class QUOR_ASSETS_API IBindingVisitor
{
public:
    virtual ~IBindingVisitor();

    virtual bool VisitBinding(Binding* binding);
    virtual bool VisitBindingSet(BindingSet* set);
};

} // namespace QuorAssets2009
