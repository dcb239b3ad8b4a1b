#pragma once

#include "foundation/NamedObjectImpl.h"
#include "model/annotations/Condition.h"
#include "model/annotations/Holder.h"
#include "model/annotations/OwnedList.h"

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/annotations/Binding.h>
#include <QuorAssets/model/annotations/BindingSet.h>

namespace QuorAssets2009
{

using Bindings = OwnedList<Binding, BindingSet>;

struct Binding::Impl : NamedObject::Impl
{
    explicit Impl(Property* property);
    /// A copy belongs to no set.
    Impl(const Impl& other);

    Link<Property> mProperty;
    Condition mCondition;
    BindingSet* mOwner = nullptr; ///< Null while the binding is the caller's.
};

struct BindingSet::Impl : NamedObject::Impl
{
    Impl(const char* name, Template* owner);
    /// The name part and the template: the set that the copy is for clones the bindings.
    Impl(const Impl& other);

    Link<Template> mTemplate;
    Bindings mItems;
    mutable Holder mHolder;
};

} // namespace QuorAssets2009
