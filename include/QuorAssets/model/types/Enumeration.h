#pragma once

#include <QuorAssets/model/types/Alias.h>

namespace QuorAssets2009
{

class IAsset;
class Asset;

/// An alias whose values are drawn from named items, kept in name order.
///
/// The items stay their creator's: the enumeration never deletes an item it was given. What it makes
/// itself, the clones that a copy or an assignment holds, it owns and deletes with itself (or with the
/// next assignment); `RemoveItem` given such a clone hands it to the caller.
class QUOR_ASSETS_API Enumeration : public Alias
{
public:
    struct QUOR_ASSETS_LOCAL Impl;

    Enumeration(const char* name, Type* base, int alignment);
    /// The copy holds clones of the source's items.
    Enumeration(const Enumeration& other);
    ~Enumeration() override;

    Enumeration* Clone() const override;
    IValue* NewValue(const Type* type = nullptr, IValueFactory* factory = nullptr) const override;
    /// The read-only visit stays `Alias`'s.
    using Alias::Visit;
    bool Visit(ITypeVisitor* visitor) override;
    std::size_t GetValueSize() const override;
    using Alias::operator=;

    virtual Enumeration& operator=(const Enumeration& other);
    virtual std::size_t GetItemCount() const;
    /// Null past the end.
    virtual IAsset* GetItemAt(std::size_t index) const;

    /// Lists `item` at its name's place. An item of the same name is replaced, not deleted: false then.
    bool AddItem(IAsset* item);
    /// Makes an asset named `name`, without a value, and adds it, in place of any item of that name. The
    /// caller owns the asset.
    Asset* CreateItem(const char* name);
    IAsset* GetItem(const char* name) const;
    /// Takes out the item named like `item`, without deleting it; false when there is none. A clone that
    /// the enumeration owns becomes the caller's only when `item` is that clone; otherwise it is no longer
    /// listed but is still deleted with the enumeration.
    bool RemoveItem(IAsset* item);
};

} // namespace QuorAssets2009
