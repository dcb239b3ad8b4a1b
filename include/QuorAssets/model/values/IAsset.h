#pragma once

#include <QuorAssets/model/values/IValue.h>

namespace QuorAssets2009
{

/// A named value of a package.
class QUOR_ASSETS_API IAsset : public IPathElement
{
public:
    ~IAsset() override;

    IAsset* Clone() const override = 0;
    const IValue* Resolve(const PropertyPath& path) const override = 0;
    IValue* Resolve(const PropertyPath& path) override = 0;
    /// Order by `GetName()`, byte by byte.
    virtual bool operator<(const char* name) const = 0;
    virtual bool operator>(const char* name) const = 0;
    /// The full dotted name.
    virtual const char* GetName() const = 0;
    virtual bool SetName(const char* name) = 0;
    virtual IValue* GetValue() const = 0;
    virtual void SetValue(IValue* value) = 0;
    virtual bool Visit(IValueVisitor* visitor) = 0;
};

} // namespace QuorAssets2009
