#pragma once

#include <QuorAssets/foundation/NamedObject.h>

namespace QuorAssets2009
{

/// A level of detail: a named integer threshold. The registry that accepts one owns it.
class QUOR_ASSETS_API LOD : public NamedObject
{
public:
    struct QUOR_ASSETS_LOCAL Impl;

    /// Stores `name` unchecked; threshold 0.
    explicit LOD(const char* name);
    /// The name part and the threshold.
    LOD(const LOD& other);
    ~LOD() override;

    /// The name part and the threshold.
    LOD& operator=(const LOD& other);
    /// A copy, owned by the caller.
    virtual LOD* Clone() const;

    int GetThreshold() const;
    void SetThreshold(int threshold);
};

} // namespace QuorAssets2009
