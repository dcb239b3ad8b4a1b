#pragma once

#include <QuorAssets/native/images/IBinaryOffsetResolver.h>

namespace QuorAssets2009
{

/// Resolves an offset against one address: the result is `base` plus the offset. The bytes stay the
/// caller's. Final, as its destructor is not virtual.
class QUOR_ASSETS_API BasicBinaryOffsetResolver final : public IBinaryOffsetResolver
{
public:
    explicit BasicBinaryOffsetResolver(const char* base) : mBase(base) {}
    BasicBinaryOffsetResolver(const BasicBinaryOffsetResolver&) = default;
    BasicBinaryOffsetResolver& operator=(const BasicBinaryOffsetResolver&) = default;
    ~BasicBinaryOffsetResolver() { mBase = nullptr; }

    const char* Resolve(const unsigned long long& offset) override { return mBase + offset; }

private:
    const char* mBase;
};

} // namespace QuorAssets2009
