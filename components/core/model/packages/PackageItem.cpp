#include "model/packages/PackageItemImpl.h"

#include <QuorAssets/model/packages/Package.h>

namespace QuorAssets2009
{

bool ItemOwner::Claim(PackageItem& item)
{
    ItemOwner*& owner = ImplOf(item).mOwner;
    if (owner)
        return false;
    owner = this;
    return true;
}

void ItemOwner::Release(PackageItem& item)
{
    ImplOf(item).mOwner = nullptr;
}

ItemOwner* ItemOwner::OwnerOf(const PackageItem& item)
{
    return ImplOf(item).mOwner;
}

PackageItem::PackageItem(const char* name) : PackageItem(new Impl(name)) {}

PackageItem::PackageItem(Impl* impl) : NamedObject(impl) {}

PackageItem::PackageItem(const PackageItem& other) : NamedObject(new Impl(ImplOf(other))), IPathElement(other)
{
}

PackageItem::~PackageItem()
{
    if (ItemOwner* owner = ImplOf(*this).mOwner)
        owner->Forget(*this);
}

PackageItem& PackageItem::operator=(const PackageItem& other)
{
    NamedObject::operator=(other);
    ImplOf(*this).mPackage = ImplOf(other).mPackage;
    return *this;
}

const Package* PackageItem::GetPackage() const
{
    return ImplOf(*this).mPackage;
}

Package* PackageItem::GetPackage()
{
    return ImplOf(*this).mPackage;
}

void PackageItem::SetPackage(Package* package)
{
    ImplOf(*this).mPackage = package;
}

} // namespace QuorAssets2009
