/*
 * Implements package items and the tie between an item and its owner. An item has a single slot,
 * which is null, points to the owner, or points to a watch that stands in front of the owner and
 * also keeps listers. The functions of `ItemOwner` look through a watch, so claiming and releasing
 * work the same with or without one. When an item is deleted, it tells whatever is in its slot.
 */
#include "model/packages/PackageItemImpl.h"

#include <QuorAssets/model/packages/Package.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

/// Takes the owner's place in an item that listers watch: it keeps the owner, to which it passes on what
/// the item tells it, and the listers, which it tells first when the item is deleted.
class ItemWatch final : public ItemOwner
{
public:
    explicit ItemWatch(ItemOwner* owner) : mOwner(owner) {}

    void Forget(PackageItem& item) override
    {
        for (ItemLister* lister : std::exchange(mListers, {}))
            lister->Unlisted(item);
        if (mOwner)
            mOwner->Forget(item);
    }
    void ValueChanged() override
    {
        if (mOwner)
            mOwner->ValueChanged();
    }
    ItemWatch* AsWatch() override { return this; }

    ItemOwner* mOwner;
    std::vector<ItemLister*> mListers;
};

bool ItemOwner::Claim(PackageItem& item)
{
    ItemOwner*& slot = ImplOf(item).mOwner;
    ItemWatch* const watch = slot ? slot->AsWatch() : nullptr;
    // Refers to the place where the owner is recorded, in the watch or in the item, so the
    // assignment below writes to the right one. A watch without an owner does not prevent a claim.
    ItemOwner*& owner = watch ? watch->mOwner : slot;
    if (owner)
        return false;
    owner = this;
    return true;
}

void ItemOwner::Release(PackageItem& item)
{
    ItemOwner*& slot = ImplOf(item).mOwner;
    // Only the owner goes; the watch stays, because its listers still wait for the item's
    // deletion.
    if (ItemWatch* watch = slot ? slot->AsWatch() : nullptr)
        watch->mOwner = nullptr;
    else
        slot = nullptr;
}

ItemOwner* ItemOwner::OwnerOf(const PackageItem& item)
{
    ItemOwner* const slot = ImplOf(item).mOwner;
    ItemWatch* const watch = slot ? slot->AsWatch() : nullptr;
    return watch ? watch->mOwner : slot;
}

void ItemOwner::Watch(PackageItem& item, ItemLister& lister)
{
    ItemOwner*& slot = ImplOf(item).mOwner;
    ItemWatch* watch = slot ? slot->AsWatch() : nullptr;
    // The first lister puts a watch in the slot, and the slot's former content, null or an owner,
    // moves into it.
    if (!watch)
        slot = watch = new ItemWatch(slot);
    watch->mListers.push_back(&lister);
}

void ItemOwner::Unwatch(PackageItem& item, ItemLister& lister)
{
    ItemOwner*& slot = ImplOf(item).mOwner;
    ItemWatch* const watch = slot ? slot->AsWatch() : nullptr;
    if (!watch)
        return;
    // Takes out one entry per call: a lister added twice is still told after one `Unwatch`.
    if (const auto found = std::find(watch->mListers.begin(), watch->mListers.end(), &lister);
        found != watch->mListers.end())
        watch->mListers.erase(found);
    // With no lister left, the owner goes back into the slot and the item is as it was before it
    // was watched.
    if (watch->mListers.empty())
    {
        slot = watch->mOwner;
        delete watch;
    }
}

PackageItem::PackageItem(const char* name) : PackageItem(new Impl(name)) {}

PackageItem::PackageItem(Impl* impl) : NamedObject(impl) {}

PackageItem::PackageItem(const PackageItem& other) : NamedObject(new Impl(ImplOf(other))), IPathElement(other)
{
}

PackageItem::~PackageItem()
{
    if (ItemOwner* owner = ImplOf(*this).mOwner)
    {
        owner->Forget(*this);
        // The item deletes its watch itself. For a plain owner `AsWatch` gives null, and deleting
        // null does nothing.
        delete owner->AsWatch();
    }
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
