#include "foundation/ExactClass.h"
#include "foundation/FreshStack.h"
#include "foundation/Text.h"
#include "model/types/ModelChange.h"
#include "model/types/TemplateImpl.h"
#include "model/values/HeldValues.h"
#include "model/values/InstanceImpl.h"
#include "model/values/Ordering.h"

#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/values/AttributeInstance.h>
#include <QuorAssets/model/values/IValueVisitor.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <typeinfo>

namespace QuorAssets2009
{

namespace
{

/// The root of `type` when it is a template.
const Type* RootTemplateOf(const Type* type)
{
    const Type* root = type ? type->GetRootType() : nullptr;
    return AsTemplate(root) ? root : nullptr;
}

/// One property per full name, in full-name order: the first listing of a property reached twice. Worked
/// out once for each state of the model.
const SlotTable& SlotsOf(const Template& record)
{
    return ImplOf(record).MakeupAnswers().mSlots.Get(record, [&record] {
        std::vector<Property*> properties = InheritedPropertiesOf(record);
        const auto byName = [](const Property* a, const Property* b) {
            return std::strcmp(a->GetFullName(), b->GetFullName()) < 0;
        };
        std::stable_sort(properties.begin(), properties.end(), byName);
        const auto sameName = [&](const Property* a, const Property* b) {
            return !byName(a, b) && !byName(b, a);
        };
        properties.erase(std::unique(properties.begin(), properties.end(), sameName), properties.end());
        SlotTable table;
        table.mProperties = std::move(properties);
        return table;
    });
}

} // namespace

std::size_t Instance::Impl::RoomFor(const Type* type)
{
    const Template* record = AsTemplate(type);
    return record ? SlotsOf(*record).mProperties.size() : 0;
}

Instance::Impl::Impl(SlotRoom room, const Type* type, IInstance* owner)
    : mType(type), mOwnSlots(room.mAt), mOfTemplate(AsTemplate(type) != nullptr)
{
    const Template* record = GetTemplate();
    if (!record)
        return;
    const SlotTable& slots = SlotsOf(*record);
    try
    {
        for (Property* property : slots.mProperties)
            AddSlot(*property, owner, room);
    }
    catch (...)
    {
        std::destroy_n(mOwnSlots, mOwnCount);
        throw;
    }
    if (const ModelChange* changes = ChangesOf(record); changes && Count() == slots.mProperties.size())
    {
        mMadeFrom = &slots;
        mSettledIn = changes->Current();
        mSettledOwn = OwnChangesOf(*record);
        mSettledFor = changes;
    }
}

Instance::Impl::Impl(SlotRoom room, const Impl& source, IInstance* owner)
    : mType(source.mType), mOwnSlots(room.mAt), mOfTemplate(source.mOfTemplate)
{
    // Slot by slot from the source, so that a template changed since keeps each value in its slot.
    const std::size_t count = source.Count();
    try
    {
        OneLevelDown([&] {
            for (std::size_t index = 0; index < count; ++index)
            {
                const IAttributeInstance* original = source.At(index);
                AttributeProperty* property = original->GetProperty();
                // A slot of the library's own class is copied as it is: a slot made for the property
                // would first take a copy of its default, which may hold a record of this very template.
                if (property && IsExactly<AttributeInstance>(*original))
                {
                    static_cast<void>(original->GetValue());
                    AddSlotCopy(static_cast<const AttributeInstance&>(*original), room);
                    continue;
                }
                IAttributeInstance* copy = property ? AddSlot(*property, owner, room) : nullptr;
                if (!copy)
                {
                    AddOtherSlot(std::unique_ptr<IAttributeInstance>(original->Clone()));
                    continue;
                }
                if (const IValue* value = original->GetValue())
                {
                    if (IsExactly<AttributeInstance>(*copy))
                        SetCopyOfValue(static_cast<AttributeInstance&>(*copy), *value);
                    else
                        copy->SetValue(value->Clone());
                }
            }
        });
    }
    catch (...)
    {
        std::destroy_n(mOwnSlots, mOwnCount);
        throw;
    }
}

Instance::Impl::~Impl()
{
    // The values of the slots go with them, each holding what it holds in turn.
    OneLevelDown([this] {
        std::destroy_n(mOwnSlots, mOwnCount);
        mListing.reset();
    });
}

IAttributeInstance* Instance::Impl::AddSlot(Property& property, IInstance* owner, SlotRoom room)
{
    // The common case first, kept small: a slot of the library's own kind, in its room, and no listing.
    if (typeid(property) != typeid(AttributeProperty) || mOwnCount == room.mCount || mListing)
        return AddSlotOtherwise(property, owner, room);
    AttributeInstance* slot =
        ::new (mOwnSlots + mOwnCount) AttributeInstance(owner, static_cast<AttributeProperty*>(&property));
    ++mOwnCount;
    return slot;
}

IAttributeInstance* Instance::Impl::AddSlotOtherwise(Property& property, IInstance* owner, SlotRoom room)
{
    if (typeid(property) != typeid(AttributeProperty))
        return AddOtherSlot(std::unique_ptr<IAttributeInstance>(property.NewInstance(owner)));
    auto* attribute = static_cast<AttributeProperty*>(&property);
    // The room was worked out from the same table of slots; past it, a slot would be one of the others.
    if (mOwnCount == room.mCount)
        return AddOtherSlot(std::make_unique<AttributeInstance>(owner, attribute));
    ReserveForOneMore(Listed().mInUse, 4);
    AttributeInstance* slot = ::new (mOwnSlots + mOwnCount) AttributeInstance(owner, attribute);
    ++mOwnCount;
    mListing->mInUse.push_back(slot);
    return slot;
}

void Instance::Impl::AddSlotCopy(const AttributeInstance& original, SlotRoom room)
{
    // The room is for the slots of the library's own properties, as `AddSlot` places them.
    if (!IsExactly<AttributeProperty>(*original.GetProperty()) || mOwnCount == room.mCount)
    {
        AddOtherSlot(std::make_unique<AttributeInstance>(original));
        return;
    }
    if (mListing)
        ReserveForOneMore(mListing->mInUse, 4);
    AttributeInstance* slot = ::new (mOwnSlots + mOwnCount) AttributeInstance(original);
    ++mOwnCount;
    if (mListing)
        mListing->mInUse.push_back(slot);
}

IAttributeInstance* Instance::Impl::AddOtherSlot(std::unique_ptr<IAttributeInstance> slot)
{
    if (!slot)
        return nullptr;
    Listing& listing = Listed();
    ReserveForOneMore(listing.mInUse, 4);
    IAttributeInstance* added = listing.mOthers.emplace_back(std::move(slot)).get();
    listing.mInUse.push_back(added);
    return added;
}

Instance::Impl::Listing& Instance::Impl::Listed() const
{
    if (!mListing)
    {
        auto listing = std::make_unique<Listing>();
        listing->mInUse.reserve(mOwnCount + 1);
        for (std::size_t index = 0; index < mOwnCount; ++index)
            listing->mInUse.push_back(At(index));
        mListing = std::move(listing);
    }
    return *mListing;
}

std::size_t Instance::Impl::SlotCount() const
{
    Settle();
    return Count();
}

IAttributeInstance* Instance::Impl::SlotAt(std::size_t index) const
{
    Settle();
    return index < Count() ? At(index) : nullptr;
}

void Instance::Impl::Discard(IAttributeInstance* slot) const
{
    if (mListing)
    {
        std::vector<std::unique_ptr<IAttributeInstance>>& others = mListing->mOthers;
        const auto other = std::find_if(others.begin(), others.end(),
                                        [slot](const auto& held) { return held.get() == slot; });
        if (other != others.end())
        {
            others.erase(other);
            return;
        }
    }
    slot->SetValue(nullptr);
}

const Template* Instance::Impl::GetTemplate() const
{
    return mOfTemplate ? static_cast<const Template*>(mType.Get()) : nullptr;
}

bool Instance::Impl::IsSettled(const Template* record, const ModelChange* changes) const
{
    return changes && mSettledFor == changes && mSettledIn == changes->Current() &&
           mSettledOwn == OwnChangesOf(*record);
}

void Instance::Impl::Settle() const
{
    const Template* record = GetTemplate();
    const ModelChange* changes = ChangesOf(record);
    if (IsSettled(record, changes))
        return;
    // The model has changed since: the table the record was made from may be another one now.
    mMadeFrom = nullptr;
    const auto byName = [](const auto& a, const auto& b) {
        return std::strcmp(a->GetName(), b->GetName()) < 0;
    };
    if (!mListing)
    {
        // The slots keep their own order while every one still has its property, in name order.
        bool kept = true;
        for (std::size_t index = 0; kept && index < mOwnCount; ++index)
            kept = mOwnSlots[index].GetProperty() && (index == 0 || !byName(At(index), At(index - 1)));
        if (!kept)
            Listed();
    }
    if (mListing)
    {
        std::vector<IAttributeInstance*>& inUse = mListing->mInUse;
        std::erase_if(inUse, [this](IAttributeInstance* attribute) {
            if (attribute->GetProperty())
                return false;
            Discard(attribute);
            return true;
        });
        if (!std::is_sorted(inUse.begin(), inUse.end(), byName))
            std::stable_sort(inUse.begin(), inUse.end(), byName);
    }
    mSettledFor = changes;
    mSettledIn = changes ? changes->Current() : 0;
    mSettledOwn = record ? OwnChangesOf(*record) : 0;
}

IAttributeInstance* Instance::Impl::Find(const char* fullName) const
{
    Settle();
    // The first slot whose name is not before `fullName`, by halves.
    std::size_t first = 0;
    for (std::size_t count = Count(); count > 0;)
    {
        const std::size_t half = count / 2;
        if (*At(first + half) < fullName)
        {
            first += half + 1;
            count -= half + 1;
        }
        else
            count = half;
    }
    IAttributeInstance* place = first < Count() ? At(first) : nullptr;
    return place && std::strcmp(place->GetName(), fullName) == 0 ? place : nullptr;
}

IAttributeInstance* Instance::Impl::Search(const Template* record, const char* name) const
{
    if (IAttributeInstance* attribute = Find(name))
        return attribute;
    if (record)
    {
        const Property* property = record->GetProperty(name, true);
        return property ? Find(property->GetFullName()) : nullptr;
    }
    // The template is gone, and its own properties' owner reads as null: one of those comes first, as it
    // did while the template was there; else the first slot of a property of that name.
    IAttributeInstance* first = nullptr;
    for (std::size_t index = 0; index < Count(); ++index)
    {
        IAttributeInstance* attribute = At(index);
        const Property* property = attribute ? attribute->GetProperty() : nullptr;
        if (!property || std::strcmp(property->GetName(), name) != 0)
            continue;
        if (!property->GetTemplate())
            return attribute;
        first = first ? first : attribute;
    }
    return first;
}

IAttributeInstance* Instance::Impl::Lookup(const char* name) const
{
    name = name ? name : "";
    // While nothing has changed since the record was made, it is as it was made, one slot per place of
    // the table it was made from (its template's, which lives as long as the template does). Then the
    // record needs no settling, and one look at the model tells.
    const Template* made = mMadeFrom ? GetTemplate() : nullptr;
    if (!made || !IsSettled(made, ChangesOf(made)))
    {
        Settle();
        return Search(GetTemplate(), name);
    }
    const SlotTable& slots = *mMadeFrom;
    // Every record made from this table has one slot per property of it.
    if (slots.mNext.size() != slots.mProperties.size())
        slots.mNext.assign(slots.mProperties.size(), nullptr);
    const std::string_view key = ViewOf(name);
    const SlotTable::Place* next = slots.mLast ? slots.mNext[slots.mLast->second] : nullptr;
    if (!next || next->first != key)
    {
        if (const auto known = slots.mPlaces.find(key); known != slots.mPlaces.end())
            next = &*known;
        else
        {
            IAttributeInstance* found = Search(made, name);
            std::size_t place = 0;
            while (found && place < Count() && At(place) != found)
                ++place;
            if (!found || place == Count())
                return found;
            next = &*slots.mPlaces.emplace(key, place).first;
        }
        if (slots.mLast)
            slots.mNext[slots.mLast->second] = next;
    }
    slots.mLast = next;
    return At(next->second);
}

IValue* Instance::Impl::Resolve(const PropertyPath& path) const
{
    IAttributeInstance* attribute = Lookup(path.GetElement(0).GetElement());
    return attribute ? OneLevelDown([&] { return attribute->Resolve(path.GetSecond()); }) : nullptr;
}

std::size_t Instance::Impl::GetSize() const
{
    const Template* record = GetTemplate();
    if (!record)
        return 0;
    return OneLevelDown([&] {
        std::size_t offset = 0;
        for (const Property* property : InheritedPropertiesOf(*record))
            if (const IAttributeInstance* attribute = Find(property->GetFullName()))
            {
                if (const AttributeProperty* slot = attribute->GetProperty())
                    offset += static_cast<std::size_t>(slot->GetBinaryAlignmentSize(std::int64_t(offset)));
                offset += attribute->GetSize();
            }
        return offset;
    });
}

int Instance::Impl::Compare(const IValue* other) const
{
    const auto& that = KindOf<IInstance>(other);
    const std::size_t count = SlotCount();
    if (const int order = Order(count, that.GetAttributeInstanceCount()); order != 0)
        return order;
    return OneLevelDown([&] {
        for (std::size_t index = 0; index < count; ++index)
        {
            const IAttributeInstance* mine = At(index);
            const IAttributeInstance* theirs = that.GetAttributeInstanceAt(index);
            if (const int order = mine && theirs ? mine->Compare(theirs) : 0; order != 0)
                return order;
        }
        return 0;
    });
}

Instance::Instance(const Type* type) : mImpl(Impl::Make<Impl>(RootTemplateOf(type), this)) {}

Instance::Instance(const Instance& other) : mImpl(Impl::Copy(*other.mImpl, this)) {}

Instance& Instance::operator=(const Instance& other)
{
    if (this != &other)
        mImpl = Impl::Copy(*other.mImpl, this);
    return *this;
}

Instance::~Instance() = default;

Instance* Instance::Clone() const
{
    return new Instance(*this);
}

const IValue* Instance::Resolve(const PropertyPath& path) const
{
    return path.GetElementCount() == 0 ? this : mImpl->Resolve(path);
}

IValue* Instance::Resolve(const PropertyPath& path)
{
    return path.GetElementCount() == 0 ? this : mImpl->Resolve(path);
}

const Template* Instance::GetType() const
{
    return mImpl->GetTemplate();
}

std::size_t Instance::GetSize() const
{
    return mImpl->GetSize();
}

int Instance::Compare(const IValue* other) const
{
    return mImpl->Compare(other);
}

bool Instance::Visit(IValueConstVisitor* visitor) const
{
    return visitor->VisitInstance(this);
}

bool Instance::Visit(IValueVisitor* visitor)
{
    return visitor->VisitInstance(this);
}

std::size_t Instance::GetAttributeInstanceCount() const
{
    return mImpl->SlotCount();
}

IAttributeInstance* Instance::GetAttributeInstanceAt(std::size_t index) const
{
    return mImpl->SlotAt(index);
}

IAttributeInstance* Instance::GetAttributeInstance(const char* name) const
{
    return mImpl->Lookup(name);
}

} // namespace QuorAssets2009
