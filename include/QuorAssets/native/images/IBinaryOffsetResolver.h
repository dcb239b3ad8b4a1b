#pragma once

#include <QuorAssets/Export.h>

namespace QuorAssets2009
{

/// Turns an offset stored in a binary value image into the address of the byte it names.
///
/// It is not deleted through this interface. `Resolve` is not const, so that a resolver may keep what it
/// needs to find the bytes (mapped pages, say) as it goes.
class QUOR_ASSETS_API IBinaryOffsetResolver
{
public:
    virtual const char* Resolve(const unsigned long long& offset) = 0;

protected:
    IBinaryOffsetResolver() = default;
    IBinaryOffsetResolver(const IBinaryOffsetResolver&) = default;
    IBinaryOffsetResolver& operator=(const IBinaryOffsetResolver&) = default;
    ~IBinaryOffsetResolver() = default;
};

} // namespace QuorAssets2009
