#include "foundation/ExactClass.h"
#include "foundation/FlatMap.h"
#include "foundation/sorted_named_vector.h"
#include "model/packages/PackageItemImpl.h"
#include "model/types/TypeChain.h"
#include "model/types/TypeImpl.h"

#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/ITypeVisitor.h>
#include <QuorAssets/model/values/IAsset.h>

#include <unordered_map>
#include <vector>

namespace QuorAssets2009
{

/// The items stay their creator's, who may delete them while they are listed: an item of the library's own
/// kind (an `Asset`) tells the enumeration then, which lets go of it.
struct Enumeration::Impl : Alias::Impl, ItemLister
{
    using Alias::Impl::Impl;
    /// A copy starts without items: the enumeration's copy clones them.
    Impl(const Impl& other) : Alias::Impl(other), ItemLister() {}
    ~Impl() override { UnwatchAll(); }
    Type::Impl* Copy() const override { return new Impl(*this); }

    /// Lists clones of `other`'s items, which this enumeration owns.
    void CloneItems(const Impl& other)
    {
        UnwatchAll();
        mItems.clear();
        mClones.clear();
        mCloneAt.clear();
        mClones.reserve(other.mItems.size());
        for (const IAsset* item : other.mItems)
        {
            mClones.emplace_back(item->Clone());
            mCloneAt.insert_or_assign(mClones.back().get(), mClones.size() - 1);
            Add(mClones.back().get());
        }
    }

    /// Lists `item` in place of any item of its name; false when it replaces one.
    bool Add(IAsset* item)
    {
        const char* const name = item->GetName();
        if (IAsset* replaced = mItems.get(name))
            Unwatch(replaced);
        std::size_t index = 0;
        const bool added = mItems.add(name, item, index);
        if (auto* watched = dynamic_cast<PackageItem*>(item);
            watched && mWatched.emplace(watched, item).second)
            ItemOwner::Watch(*watched, *this);
        return added;
    }

    /// Stops watching `item`, which this enumeration lists no longer.
    void Unwatch(const IAsset* item)
    {
        auto* watched = const_cast<PackageItem*>(dynamic_cast<const PackageItem*>(item));
        if (watched && mWatched.erase(watched) != 0)
            ItemOwner::Unwatch(*watched, *this);
    }

    void UnwatchAll()
    {
        for (const auto& [watched, item] : mWatched)
            ItemOwner::Unwatch(*const_cast<PackageItem*>(watched), *this);
        mWatched.clear();
    }

    /// Gives up the clone `item`, if this enumeration owns it: the caller owns it from then on. The places
    /// left empty are closed once they are half of all, keeping the order of the rest.
    void ReleaseClone(const IAsset* item)
    {
        const auto clone = mCloneAt.find(item);
        if (clone == mCloneAt.end())
            return;
        static_cast<void>(mClones[clone->second].release());
        mCloneAt.erase(clone);
        if (2 * mCloneAt.size() > mClones.size())
            return;
        std::erase(mClones, nullptr);
        for (std::size_t at = 0; at < mClones.size(); ++at)
            mCloneAt.insert_or_assign(mClones[at].get(), std::size_t(at));
    }

    void Unlisted(const PackageItem& gone) override
    {
        // The asset part of `gone` is already destroyed, and is not asked for its name: it is found by the
        // name that its package item part still holds, and by its address.
        const auto found = mWatched.find(&gone);
        if (found == mWatched.end())
            return;
        mItems.remove_gone(found->second, gone.GetName());
        mWatched.erase(found);
    }

    sorted_named_vector<IAsset> mItems;
    /// The clones of a copy's items, in the order in which they were made, and where each is; a place
    /// that `ReleaseClone` emptied holds null.
    std::vector<std::unique_ptr<IAsset>> mClones;
    FlatMap<const IAsset*, std::size_t> mCloneAt;
    /// Where the chain of enumerations below this one ends (`EndOfEnumerationChain`).
    ModelCached<EnumerationChainEnd> mChainEnd;
    /// The listed items that are package items, with the address of each as an `IAsset`.
    std::unordered_map<const PackageItem*, const IAsset*> mWatched;
};

EnumerationChainEnd EndOfEnumerationChain(Enumeration& type)
{
    // Down to the first link whose answer is kept, or to the end; then every link passed keeps the
    // answer, which is the same for all of them.
    std::vector<Enumeration*> passed;
    EnumerationChainEnd end;
    for (Enumeration* at = &type;;)
    {
        const ModelCached<EnumerationChainEnd>& kept = ImplOf(*at).mChainEnd;
        if (kept.Holds(*at))
        {
            end = kept.Peek();
            break;
        }
        passed.push_back(at);
        Type* base = at->GetBaseType();
        if (!base || !IsExactly<Enumeration>(*base))
        {
            end = {at, base};
            break;
        }
        at = static_cast<Enumeration*>(base);
        // A loop, which the setters refuse, ends where it closes.
        if (at == &type)
        {
            end = {passed.back(), base};
            break;
        }
    }
    for (Enumeration* link : passed)
        ImplOf(*link).mChainEnd.Get(*link, [&end] { return end; });
    return end;
}

Enumeration::Enumeration(const char* name, Type* base, int alignment)
    : Alias(new Impl(name, base, std::max(alignment, base ? base->GetAlignment() : alignment)))
{
}

Enumeration::Enumeration(const Enumeration& other) : Alias(other)
{
    ImplOf(*this).CloneItems(ImplOf(other));
}

Enumeration::~Enumeration() = default;

Enumeration* Enumeration::Clone() const
{
    return new Enumeration(*this);
}

IValue* Enumeration::NewValue(const Type* type, IValueFactory* factory) const
{
    return Alias::NewValue(type, factory);
}

bool Enumeration::Visit(ITypeVisitor* visitor)
{
    return visitor && visitor->VisitEnumeration(this);
}

std::size_t Enumeration::GetValueSize() const
{
    return Alias::GetValueSize();
}

Enumeration& Enumeration::operator=(const Enumeration& other)
{
    if (this != &other)
    {
        Alias::operator=(other);
        ImplOf(*this).CloneItems(ImplOf(other));
    }
    return *this;
}

std::size_t Enumeration::GetItemCount() const
{
    return ImplOf(*this).mItems.size();
}

IAsset* Enumeration::GetItemAt(std::size_t index) const
{
    const auto& items = ImplOf(*this).mItems;
    return index < items.size() ? items[index] : nullptr;
}

bool Enumeration::AddItem(IAsset* item)
{
    return item && ImplOf(*this).Add(item);
}

Asset* Enumeration::CreateItem(const char* name)
{
    // Listed even when it takes the place of an item of the same name.
    auto* item = new Asset(name);
    AddItem(item);
    return item;
}

IAsset* Enumeration::GetItem(const char* name) const
{
    return ImplOf(*this).mItems.get(name ? name : "");
}

bool Enumeration::RemoveItem(IAsset* item)
{
    Impl& impl = ImplOf(*this);
    std::size_t index = 0;
    if (!item || !impl.mItems.find(item->GetName(), index))
        return false;
    const IAsset* removed = impl.mItems[index];
    impl.Unwatch(removed);
    impl.mItems.erase(index);
    // A clone of this enumeration's own goes to a caller who holds it; one that the caller named through
    // another item of its name stays with the enumeration, unlisted, and goes with it.
    if (removed == item)
        impl.ReleaseClone(removed);
    return true;
}

} // namespace QuorAssets2009
