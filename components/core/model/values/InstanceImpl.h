#pragma once

#include "model/types/ModelChange.h"

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/values/AttributeInstance.h>
#include <QuorAssets/model/values/Instance.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace QuorAssets2009
{

struct SlotTable;

/// The record part that instances, function values and relation values share: the type and the attribute
/// instances in name order.
///
/// The slots of the library's own attribute properties lie side by side right after the private part, in
/// the same block (`mOwnSlots`): `Make` and `Copy` allocate room for one slot per property of the template.
/// A property of another class makes its slot with `Property::NewInstance`, which the listing owns. Most
/// records have only slots of the first kind, made in name order and never changed after: for them the
/// order is that of `mOwnSlots` itself, and no listing of the slots is made (`mListing`).
struct Instance::Impl
{
    /// Where a private part's slots go: after it in its block, with room for `mCount` of them.
    struct SlotRoom
    {
        AttributeInstance* mAt;
        std::size_t mCount;
    };

    /// A private part of the class `Part` (this one or one that extends it) for a record of `type`, made by
    /// its constructor `Part(SlotRoom, type, owner)`.
    template <class Part>
    static std::unique_ptr<Part> Make(const Type* type, IInstance* owner)
    {
        return MakeWithRoom<Part>(RoomFor(type), type, owner);
    }
    /// The same, copying `source` with its constructor `Part(SlotRoom, source, owner)`.
    template <class Part>
    static std::unique_ptr<Part> Copy(const Part& source, IInstance* owner)
    {
        return MakeWithRoom<Part>(source.Count(), source, owner);
    }

    /// Makes one attribute instance, owned by `owner`, per distinct inherited property of `type` when it
    /// is a template.
    Impl(SlotRoom room, const Type* type, IInstance* owner);
    /// A record of the same type and attribute instances for `owner`, holding clones of `source`'s values.
    /// Those of `source` that have none get one first.
    Impl(SlotRoom room, const Impl& source, IInstance* owner);
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    virtual ~Impl();

    /// The block holds the slots too, so it goes back whole, whatever size the class of the part has.
    static void operator delete(void* memory) noexcept { ::operator delete(memory); }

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

    /// How many slots are in use once the record is settled, and the one at `index` (null past the
    /// last), in name order.
    std::size_t SlotCount() const;
    IAttributeInstance* SlotAt(std::size_t index) const;

    Link<const Type> mType;

private:
    /// The room that a record of `type` needs for its own slots: one per distinct inherited property.
    static std::size_t RoomFor(const Type* type);

    template <class Part, class Source>
    static std::unique_ptr<Part> MakeWithRoom(std::size_t room, const Source& source, IInstance* owner)
    {
        static_assert(alignof(Part) <= alignof(std::max_align_t) &&
                      alignof(AttributeInstance) <= alignof(std::max_align_t));
        constexpr std::size_t align = alignof(AttributeInstance);
        constexpr std::size_t at = (sizeof(Part) + align - 1) / align * align;
        void* block = ::operator new(at + room * sizeof(AttributeInstance));
        try
        {
            const SlotRoom slots{
                reinterpret_cast<AttributeInstance*>(static_cast<unsigned char*>(block) + at), room};
            return std::unique_ptr<Part>(::new (block) Part(slots, source, owner));
        }
        catch (...)
        {
            ::operator delete(block);
            throw;
        }
    }

    /// What a record lists once its slots are no longer exactly those of `mOwnSlots` in that order.
    struct Listing
    {
        /// Every slot in use, in name order once settled; each is one of `mOwnSlots` or of `mOthers`.
        std::vector<IAttributeInstance*> mInUse;
        /// The slots that properties of other classes made.
        std::vector<std::unique_ptr<IAttributeInstance>> mOthers;
    };

    /// The slots made in the room after this part, `mOwnCount` of them.
    AttributeInstance* mOwnSlots;
    std::uint32_t mOwnCount = 0;
    /// Whether `mType` is a template, worked out once: the type of a record never changes.
    bool mOfTemplate = false;
    /// Null while the slots in use are those of `mOwnSlots`, in that order, as in most records.
    mutable std::unique_ptr<Listing> mListing;
    /// The template's table of slots that the record was made one slot per place of, while the state of
    /// the model in which it was settled is the one in which it was made: then a name leads to the same
    /// place in every such record. Null for any other record, and for a copy.
    mutable const SlotTable* mMadeFrom = nullptr;
    /// The state of the model in which the record was last settled.
    mutable std::uint64_t mSettledIn = 0;
    mutable std::uint64_t mSettledOwn = 0;
    mutable const ModelChange* mSettledFor = nullptr;

    /// Whether the record was settled in the model's present state.
    bool IsSettled(const Template* record, const ModelChange* changes) const;
    /// Makes the slot of `property` for `owner` and appends it, in `room` when it is one of `mOwnSlots`;
    /// null when the property makes none.
    IAttributeInstance* AddSlot(Property& property, IInstance* owner, SlotRoom room);
    /// `AddSlot` but for a slot of the library's own kind in its room, made while there is no listing.
    IAttributeInstance* AddSlotOtherwise(Property& property, IInstance* owner, SlotRoom room);
    /// Appends a copy of `original`, a slot of the library's own class, in the room when its property is
    /// of the class `AttributeProperty` and there is room left.
    void AddSlotCopy(const AttributeInstance& original, SlotRoom room);
    /// Takes `slot`, which is not one of `mOwnSlots`, into the listing's others and appends it to the slots
    /// in use; null for none.
    IAttributeInstance* AddOtherSlot(std::unique_ptr<IAttributeInstance> slot);
    /// The listing, made of `mOwnSlots` when there was none.
    Listing& Listed() const;
    /// Of the slots in use, unsettled, the count and the one at `index`.
    std::size_t Count() const { return mListing ? mListing->mInUse.size() : mOwnCount; }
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
