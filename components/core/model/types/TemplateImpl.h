#pragma once

#include "foundation/sorted_named_vector.h"
#include "model/types/TypeImpl.h"

#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>

#include <vector>

namespace QuorAssets2009
{

struct Template::Impl : Type::Impl
{
    using Type::Impl::Impl;
    /// A copy starts without links and properties: the template's copy adds them.
    Impl(const Impl& other) : Type::Impl(other), mKey(other.mKey), mLatestVersion(other.mLatestVersion) {}
    Type::Impl* Copy() const override { return new Impl(*this); }

    std::string mKey;
    int mLatestVersion = 1;
    std::vector<Link<Template>> mParents;
    std::vector<Link<Template>> mChildren;
    sorted_named_vector<Property> mPropertiesByName;
    /// In declaration order; these links keep the properties.
    std::vector<Link<Property>> mProperties;

    /// `GetInheritedProperties`, as of the model change noted with it.
    mutable std::vector<Property*> mInherited;
    mutable std::uint64_t mInheritedChange = 0;
};

/// The inherited properties of `type`, worked out once for each state of the model.
const std::vector<Property*>& InheritedPropertiesOf(const Template& type);

} // namespace QuorAssets2009
