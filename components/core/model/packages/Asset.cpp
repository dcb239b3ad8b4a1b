/*
 * Implements a named package item that owns one value and hands paths to it for resolving. The
 * value lives in the asset itself, while the name and the owner lie in the private data. Both ways
 * of replacing the value end by telling the owner, which may have remembered the old one.
 */
#include "foundation/Containers.h"
#include "model/packages/PackageItemImpl.h"

#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/values/IValueVisitor.h>

#include <memory>

namespace QuorAssets2009
{

struct Asset::Impl : PackageItem::Impl
{
    using PackageItem::Impl::Impl;

    /// Tells the owner, whose references may remember what a path to the whole asset named.
    void ValueChanged()
    {
        if (mOwner)
            mOwner->ValueChanged();
    }
};

Asset::Asset(const char* name) : Asset(name, nullptr) {}

Asset::Asset(const char* name, IValue* value) : PackageItem(new Impl(name)), mValue(value) {}

Asset::Asset(const Asset& source)
    : IAsset(source), PackageItem(new Impl(ImplOf(source))), mValue(CloneOf(source.mValue.get()))
{
}

Asset::~Asset() = default;

Asset& Asset::operator=(const Asset& source)
{
    // Without this check, assigning an asset to itself would swap its value for a clone and leave
    // pointers from `GetValue` dangling.
    if (this != &source)
    {
        PackageItem::operator=(source);
        mValue = CloneOf(source.mValue.get());
        ImplOf(*this).ValueChanged();
    }
    return *this;
}

IAsset* Asset::Clone() const
{
    return new Asset(*this);
}

const IValue* Asset::Resolve(const PropertyPath& path) const
{
    const IValue* value = GetValue();
    return value ? value->Resolve(path) : nullptr;
}

IValue* Asset::Resolve(const PropertyPath& path)
{
    IValue* value = GetValue();
    return value ? value->Resolve(path) : nullptr;
}

bool Asset::operator<(const char* name) const
{
    return NamedObject::operator<(name);
}

bool Asset::operator>(const char* name) const
{
    return NamedObject::operator>(name);
}

const char* Asset::GetName() const
{
    return NamedObject::GetName();
}

bool Asset::SetName(const char* name)
{
    return NamedObject::SetName(name);
}

IValue* Asset::GetValue() const
{
    return mValue.get();
}

void Asset::SetValue(IValue* value)
{
    // The old value is let go without being deleted, so passing in the value already held does not
    // destroy it.
    static_cast<void>(mValue.release());
    mValue.reset(value);
    ImplOf(*this).ValueChanged();
}

bool Asset::Visit(IValueVisitor* visitor)
{
    return visitor && visitor->VisitAsset(this);
}

} // namespace QuorAssets2009
