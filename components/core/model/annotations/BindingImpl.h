#pragma once

#include "foundation/NamedObjectImpl.h"
#include "model/annotations/Condition.h"

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/annotations/Binding.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/types/Property.h>

namespace QuorAssets2009
{

struct Binding::Impl : NamedObject::Impl
{
    explicit Impl(Property* property) : NamedObject::Impl(""), mProperty(property) {}
    /// A copy belongs to no set.
    Impl(const Impl& other)
        : NamedObject::Impl(other), mProperty(other.mProperty), mCondition(other.mCondition)
    {
    }

    Link<Property> mProperty;
    Condition mCondition;
    BindingSet* mSet = nullptr; ///< The set that owns the binding; null while it is the caller's.
};

} // namespace QuorAssets2009
