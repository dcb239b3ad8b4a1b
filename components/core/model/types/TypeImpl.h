#pragma once

#include "foundation/NamedObjectImpl.h"

#include <QuorAssets/model/types/Alias.h>

#include <string>

namespace QuorAssets2009
{

struct Type::Impl : NamedObject::Impl
{
    Impl(const char* name, int alignment) : NamedObject::Impl(name), mAlignment(alignment) {}
    Impl(const Impl&) = default;

    /// A copy of the subclass's data, which copy constructors hand to `Type`.
    virtual Impl* Copy() const { return new Impl(*this); }

    /// Every field but the name data; assignment copies these.
    void AssignTypeFields(const Impl& other)
    {
        mManager = other.mManager;
        mFileName = other.mFileName;
        mPackageName = other.mPackageName;
        mFullName = other.mFullName;
        mAlignment = other.mAlignment;
        mRecycled = other.mRecycled;
    }

    TemplateManager* mManager = nullptr;
    std::string mFileName;
    std::string mPackageName;
    std::string mFullName;
    int mAlignment;
    bool mRecycled = false;
};

/// A link from the model to `type`. A custom type that nothing else links to becomes shared by its users.
Link<Type> LinkTo(Type* type);

struct Alias::Impl : Type::Impl
{
    Impl(const char* name, Type* base, int alignment) : Type::Impl(name, alignment), mBase(LinkTo(base)) {}
    Impl(const Impl&) = default;
    Type::Impl* Copy() const override { return new Impl(*this); }

    Link<Type> mBase;
};

} // namespace QuorAssets2009
