#include "foundation/sorted_named_vector.h"
#include "model/types/TypeImpl.h"

#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/ITypeVisitor.h>
#include <QuorAssets/model/values/IAsset.h>

#include <vector>

namespace QuorAssets2009
{

struct Enumeration::Impl : Alias::Impl
{
    using Alias::Impl::Impl;
    /// A copy starts without items: the enumeration's copy clones them.
    Impl(const Impl& other) : Alias::Impl(other) {}
    Type::Impl* Copy() const override { return new Impl(*this); }

    /// Lists clones of `other`'s items, which this enumeration owns.
    void CloneItems(const Impl& other)
    {
        mItems.clear();
        mClones.clear();
        mClones.reserve(other.mItems.size());
        for (const IAsset* item : other.mItems)
        {
            mClones.emplace_back(item->Clone());
            std::size_t index = 0;
            mItems.add(mClones.back()->GetName(), mClones.back().get(), index);
        }
    }

    sorted_named_vector<IAsset> mItems;
    std::vector<std::unique_ptr<IAsset>> mClones;
};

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
    return visitor->VisitEnumeration(this);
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
    if (!item)
        return false;
    std::size_t index = 0;
    return ImplOf(*this).mItems.add(item->GetName(), item, index);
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
    impl.mItems.erase(index);
    // A clone of this enumeration's own goes to a caller who holds it; one that the caller named through
    // another item of its name stays with the enumeration, unlisted, and goes with it.
    if (removed == item)
        for (auto& clone : impl.mClones)
            if (clone.get() == removed)
                static_cast<void>(clone.release());
    std::erase(impl.mClones, nullptr);
    return true;
}

} // namespace QuorAssets2009
