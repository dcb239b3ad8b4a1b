#include "foundation/Text.h"
#include "foundation/VersionedKey.h"

#include <QuorAssets/foundation/VersionedObject.h>

namespace QuorAssets2009
{

VersionedObject::VersionedObject(int version) : mVersion(version) {}

VersionedObject::VersionedObject(const VersionedObject& other)
    : mVersion(other.mVersion), mChange(other.mChange)
{
    SetPreviousVersion(const_cast<VersionedObject*>(&other));
}

VersionedObject& VersionedObject::operator=(const VersionedObject& other)
{
    mVersion = other.mVersion;
    mChange = other.mChange;
    mPrevious = other.mPrevious;
    return *this;
}

VersionedObject::~VersionedObject() = default;

void VersionedObject::SetVersion(int version)
{
    mVersion = version;
}

VersionedObject* VersionedObject::GetPreviousVersion() const
{
    const auto previous = mPrevious.lock();
    return previous ? *previous : nullptr;
}

void VersionedObject::SetPreviousVersion(VersionedObject* previous)
{
    if (previous && !previous->mSelf)
        previous->mSelf = std::make_shared<VersionedObject*>(previous);
    mPrevious = previous ? previous->mSelf : nullptr;
}

void VersionedObject::MakeVersionedName(const char* name, int version, String& result)
{
    // Built aside, since `name` may point into `result`.
    result = VersionedKey(ViewOf(name), version).c_str();
}

} // namespace QuorAssets2009
