#include "foundation/NamedObjectImpl.h"
#include "model/annotations/Holder.h"

#include <QuorAssets/model/annotations/LOD.h>

namespace QuorAssets2009
{

struct LOD::Impl : NamedObject::Impl
{
    using NamedObject::Impl::Impl;

    int mThreshold = 0;
    mutable Holder mHolder;
};

Holder& HolderOf(const LOD& lod)
{
    return ImplOf(lod).mHolder;
}

LOD::LOD(const char* name) : NamedObject(new Impl(name)) {}

LOD::LOD(const LOD& other) : NamedObject(new Impl(ImplOf(other))) {}

LOD::~LOD() = default;

LOD& LOD::operator=(const LOD& other)
{
    NamedObject::operator=(other);
    ImplOf(*this).mThreshold = other.GetThreshold();
    return *this;
}

LOD* LOD::Clone() const
{
    return new LOD(*this);
}

int LOD::GetThreshold() const
{
    return ImplOf(*this).mThreshold;
}

void LOD::SetThreshold(int threshold)
{
    ImplOf(*this).mThreshold = threshold;
}

} // namespace QuorAssets2009
