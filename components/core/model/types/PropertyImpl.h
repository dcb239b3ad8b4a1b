#pragma once

#include "foundation/Containers.h"
#include "foundation/NamedObjectImpl.h"
#include "model/types/TypeImpl.h"

#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/IValue.h>

#include <memory>
#include <string>
#include <vector>

namespace QuorAssets2009
{

struct Property::Impl : NamedObject::Impl
{
    explicit Impl(const char* name) : NamedObject::Impl(name), mFullName(mName) {}
    /// A copy belongs to no template.
    Impl(const Impl& other) : NamedObject::Impl(other), mFullName(other.mFullName) {}

    /// A copy of the subclass's data, which copy constructors hand to `Property`.
    virtual Impl* Copy() const = 0;

    std::string mFullName;
    Link<Template> mTemplate;
    /// The templates whose declarations list the property, once per listing; a copy is listed nowhere.
    std::vector<Link<Template>> mListers;
};

struct AttributeProperty::Impl : Property::Impl
{
    using Property::Impl::Impl;
    /// The same type and clones of the values.
    Impl(const Impl& other)
        : Property::Impl(other), mType(other.mType), mDefault(CloneOf(other.mDefault.get())),
          mMin(CloneOf(other.mMin.get())), mMax(CloneOf(other.mMax.get()))
    {
    }
    Property::Impl* Copy() const override { return new Impl(*this); }

    PartLink<Type> mType;
    std::unique_ptr<IValue> mDefault;
    std::unique_ptr<IValue> mMin;
    std::unique_ptr<IValue> mMax;
};

} // namespace QuorAssets2009
