#pragma once

#include "model/types/ModelChange.h"

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/values/AttributeInstance.h>
#include <QuorAssets/model/values/Instance.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace QuorAssets2009
{

struct SlotTable;

/// The record part that instances, function values and relation values share: the type and the attribute
/// instances in name order.
///
/// The slots of the library's own attribute properties lie side by side in one block (`mOwnSlots`);
/// a property of another class makes its slot with `Property::NewInstance`, which the listing owns.
/// Most records have only slots of the first kind, made in name order and never changed after: for
/// them the order is that of `mOwnSlots` itself, and no listing of the slots is made (`mListing`).
struct Instance::Impl
{
    /// Makes one attribute instance, owned by `owner`, per distinct inherited property of `type` when it
    /// is a template.
    Impl(const Type* type, IInstance* owner);
    /// A record of the same type and attribute instances for `owner`, holding clones of `source`'s values.
    /// Those of `source` that have none get one first.
    Impl(const Impl& source, IInstance* owner);
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    virtual ~Impl();

    const Template* GetTemplate() const;
    /// By full name, else by the name of a property of the template, own or inherited.
    IAttributeInstance* Lookup(const char* name) const;
    /// A first step that names an attribute instance, then the rest inside its value.
    IValue* Resolve(const PropertyPath& path) const;
    std::size_t GetSize() const;
    /// By the number of attribute instances, then position by position.
    int Compare(const IValue* other) const;

    /// Drops the attribute instances whose property has gone and restores the name order after a rename,
    /// once for each state of the model: so records stay searchable whatever happens to their template.
    void Settle() const;

    Link<const Type> mType;
    /// Whether `mType` is a template, worked out once: the type of a record never changes.
    bool mOfTemplate = false;
    /// How many slots are in use once the record is settled, and the one at `index` (null past the
    /// last), in name order.
    std::size_t SlotCount() const;
    IAttributeInstance* SlotAt(std::size_t index) const;

    std::vector<AttributeInstance> mOwnSlots;
    /// What a record lists once its slots are no longer exactly those of `mOwnSlots` in that order.
    struct Listing
    {
        /// Every slot in use, in name order once settled; each is one of `mOwnSlots` or of `mOthers`.
        std::vector<IAttributeInstance*> mInUse;
        /// The slots that properties of other classes made.
        std::vector<std::unique_ptr<IAttributeInstance>> mOthers;
    };
    /// Null while the slots in use are those of `mOwnSlots`, in that order, as in most records.
    mutable std::unique_ptr<Listing> mListing;
    /// The state of the model in which the attribute instances were made one per slot of the template,
    /// and the template's table of slots then; while that state lasts, a name leads to the same place in
    /// every such record. Zero and null for any other record, a copy for one.
    std::uint64_t mMadeIn = 0;
    std::uint64_t mMadeOwn = 0;
    const ModelChange* mMadeFor = nullptr;
    const SlotTable* mMadeFrom = nullptr;
    /// The state of the model in which the record was last settled.
    mutable std::uint64_t mSettledIn = 0;
    mutable std::uint64_t mSettledOwn = 0;
    mutable const ModelChange* mSettledFor = nullptr;

private:
    /// Makes the slot of `property` for `owner` and appends it; null when the property makes none.
    /// `mOwnSlots` must have room for it, so that no slot moves.
    IAttributeInstance* AddSlot(Property& property, IInstance* owner);
    /// Takes `slot`, which is not one of `mOwnSlots`, into the listing's others and appends it to the slots
    /// in use.
    IAttributeInstance* AddOtherSlot(IAttributeInstance* slot);
    /// The listing, made of `mOwnSlots` when there was none.
    Listing& Listed() const;
    /// Of the slots in use, unsettled, the count and the one at `index`.
    std::size_t Count() const { return mListing ? mListing->mInUse.size() : mOwnSlots.size(); }
    IAttributeInstance* At(std::size_t index) const
    {
        // A slot of a const record is handed out as the record's interface hands it out: for writing.
        return mListing ? mListing->mInUse[index] : const_cast<AttributeInstance*>(&mOwnSlots[index]);
    }
    /// Frees what `slot`, which `Settle` drops, holds. A slot of `mOwnSlots` stays, empty, until the
    /// record goes.
    void Discard(IAttributeInstance* slot) const;
    IAttributeInstance* Find(const char* fullName) const;
    /// `Lookup` without the places remembered.
    IAttributeInstance* Search(const Template* record, const char* name) const;
};

} // namespace QuorAssets2009
