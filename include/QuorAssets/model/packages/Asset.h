#pragma once

#include <QuorAssets/model/packages/PackageItem.h>
#include <QuorAssets/model/values/IAsset.h>

#include <memory>

namespace QuorAssets2009
{

/// A named value: a value stored under a full dotted name, the package name, '.' and the asset's own
/// name. The asset owns its value.
///
/// Convert an asset to `IAsset*` or `PackageItem*`, never straight to `IPathElement*`: it is one through
/// each of its two bases.
class QUOR_ASSETS_API Asset : public IAsset, public PackageItem
{
public:
    struct QUOR_ASSETS_LOCAL Impl;

    /// An asset without a value, in no package. `name` is stored unchecked.
    explicit Asset(const char* name);
    /// The same, holding `value`, which becomes the asset's.
    Asset(const char* name, IValue* value);
    /// Copies the name data; the copy holds a clone of the value, is in no package and has no owner.
    Asset(const Asset& source);
    /// Deletes the value.
    ~Asset() override;

    /// Copies the name data and the package link, and replaces the value with a clone of `source`'s.
    Asset& operator=(const Asset& source);

    /// A new asset made with the copy constructor; the caller owns it.
    IAsset* Clone() const override;

    /// The value's own resolution of `path`; null when the asset has no value.
    const IValue* Resolve(const PropertyPath& path) const override;
    IValue* Resolve(const PropertyPath& path) override;

    bool operator<(const char* name) const override;
    bool operator>(const char* name) const override;
    /// The full dotted name given to the constructor.
    const char* GetName() const override;
    /// Accepts only names without dots (`NamedObject::IsValidGenericName`): a full name is given to the
    /// constructor. An asset that an `AssetManager` holds keeps its place there under its former name.
    bool SetName(const char* name) override;

    /// The value, still the asset's; null when there is none.
    IValue* GetValue() const override;
    /// Makes `value` the asset's value. The value held before is not deleted: it is the caller's again.
    void SetValue(IValue* value) override;

    /// The visitor's `VisitAsset` with this asset, and its result; false for a null visitor.
    bool Visit(IValueVisitor* visitor) override;

private:
    // Beside the private part rather than in it: the object has room for it in the block it takes, and
    // the private part then fits a smaller one.
    std::unique_ptr<IValue> mValue;
};

} // namespace QuorAssets2009
