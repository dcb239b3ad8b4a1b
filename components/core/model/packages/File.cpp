/*
 * Keeps a file's name, its extension, an ordered list of links to package items and a link to a
 * package. The items are listed and not cloned, so a copied file refers to the same ones. Reading
 * or inserting beyond the list throws, whereas removal brings the index into range.
 */
#include "foundation/Text.h"

#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/packages/File.h>
#include <QuorAssets/model/packages/Package.h>

#include <algorithm>
#include <string>
#include <vector>

namespace QuorAssets2009
{

struct File::Impl
{
    Impl(const char* name, const char* extension) : mName(ViewOf(name)), mExtension(ViewOf(extension)) {}
    Impl(const Impl&) = default;
    Impl& operator=(const Impl&) = default;
    virtual ~Impl() = default;

    PackageItem* ItemAt(std::size_t index) const
    {
        // Both `GetPackageItemAt` overloads come through here, so the bounds check is made in one
        // place.
        if (index >= mItems.size())
            throw IndexOutOfRangeException();
        return mItems[index];
    }

    std::string mName;
    std::string mExtension;
    std::vector<Link<PackageItem>> mItems;
    Link<Package> mPackage;
};

File::File(const char* name, const char* extension) : mImpl(std::make_unique<Impl>(name, extension)) {}

File::File(const File& other) : Object(other), mImpl(std::make_unique<Impl>(*other.mImpl))
{
    // The member-wise copy has just taken over the package link; a new copy starts in no package.
    mImpl->mPackage = nullptr;
}

File::~File() = default;

File& File::operator=(const File& other)
{
    *mImpl = *other.mImpl;
    return *this;
}

File* File::Clone() const
{
    return new File(*this);
}

const char* File::GetName() const
{
    return mImpl->mName.c_str();
}

const char* File::GetExtension() const
{
    return mImpl->mExtension.c_str();
}

std::size_t File::GetPackageItemCount() const
{
    return mImpl->mItems.size();
}

const PackageItem* File::GetPackageItemAt(std::size_t index) const
{
    return mImpl->ItemAt(index);
}

PackageItem* File::GetPackageItemAt(std::size_t index)
{
    return mImpl->ItemAt(index);
}

bool File::AddPackageItemAt(PackageItem* item, std::size_t index)
{
    // An index equal to the count is allowed and appends: with three items, 3 adds at the end and
    // 4 throws.
    if (index > mImpl->mItems.size())
        throw IndexOutOfRangeException();
    mImpl->mItems.insert(mImpl->mItems.begin() + static_cast<std::ptrdiff_t>(index), item);
    return true;
}

bool File::RemovePackageItemAt(std::size_t index)
{
    std::vector<Link<PackageItem>>& items = mImpl->mItems;
    // Must come before the clamp below, where `size() - 1` would wrap around for an empty list.
    if (items.empty())
        return false;
    // An index past the end removes the last item: with three items, 7 becomes 2.
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(std::min(index, items.size() - 1)));
    return true;
}

const Package* File::GetPackage() const
{
    return mImpl->mPackage;
}

Package* File::GetPackage()
{
    return mImpl->mPackage;
}

void File::SetPackage(Package* package)
{
    mImpl->mPackage = package;
}

} // namespace QuorAssets2009
