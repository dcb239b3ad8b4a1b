#pragma once

#include "foundation/BlockedList.h"
#include "foundation/Containers.h"
#include "foundation/FlatMap.h"
#include "foundation/Text.h"
#include "model/types/ModelChange.h"
#include "model/types/TypeImpl.h"
#include "model/types/TypeKinds.h"

#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

/// `type` as a template, or null.
inline const Template* AsTemplate(const Type* type)
{
    return As<Template>(type);
}

/// Makes room for one more element of a template's list, `first` elements at first: most templates have
/// several properties, which then cost fewer allocations of the list than one for each doubling from one.
template <class T>
void ReserveForOneMore(std::vector<T>& list, std::size_t first)
{
    if (list.size() == list.capacity())
        list.reserve(std::max(first, 2 * list.capacity()));
}

/// The room that a template's two lists of properties, in order and by name, take at first. Both grow by
/// one entry at each property, so that with the same room they grow at the same properties.
constexpr std::size_t kFirstPropertyRoom = 8;

/// A template's own properties in the byte order of their names, as they were named when they were
/// added. A property that someone else deletes reads as null.
///
/// The entries lie in blocks (`BlockedList`), so that a property is added or taken out anywhere in the
/// order, and the entry at an index is found, at a cost that does not grow with the number of
/// properties. The first block lies in the index itself: the properties of most templates fit in it,
/// and then take one allocation, that of its entries.
class PropertyIndex
{
public:
    Property* Get(std::string_view name) const { return Get(PlaceOf(name)); }

    /// Where a name stands in the index, or would stand: worked out once for a look and a `Put` that
    /// follow while the index does not change.
    struct Place
    {
        std::size_t mIndex;
        bool mTaken; ///< An entry has the name.
    };
    Place PlaceOf(std::string_view name) const
    {
        const std::size_t index =
            mEntries.partition_point([name](const Entry& entry) { return entry.mName < name; });
        return {index, index < mEntries.size() && mEntries[index].mName == name};
    }
    Property* Get(const Place& place) const
    {
        return place.mTaken ? mEntries[place.mIndex].mProperty.Get() : nullptr;
    }

    /// Puts `property`, named `name`, at the place of that name: in the place of the property of the same
    /// name, if there is one.
    void Put(const Place& place, std::string_view name, Property* property)
    {
        if (place.mTaken)
            mEntries[place.mIndex].mProperty = property;
        else
            mEntries.insert(place.mIndex, Entry(name, property));
    }

    /// Takes out every entry of this very property.
    void Remove(const Property* property)
    {
        // While no property listed here was renamed, each entry has its property's name, and names are
        // unique: the one entry that the property can have is found by its name.
        if (!mRenamed)
        {
            const Place place = PlaceOf(ViewOf(property->GetName()));
            if (place.mTaken && mEntries[place.mIndex].mProperty == property)
                mEntries.erase(place.mIndex);
            return;
        }
        for (std::size_t index = 0; index < mEntries.size();)
            if (mEntries[index].mProperty == property)
                mEntries.erase(index);
            else
                ++index;
    }

    /// A property listed here may have another name now than the one it is filed under.
    void NoteRenamed() { mRenamed = true; }

    std::size_t Size() const { return mEntries.size(); }
    Property* At(std::size_t index) const { return mEntries[index].mProperty; }
    void Clear()
    {
        mEntries.clear();
        mRenamed = false;
    }

    /// Calls `action` with each property that is still there, in name order.
    template <class Action>
    void ForEach(Action action) const
    {
        for (const Entry& entry : mEntries)
            if (entry.mProperty)
                action(entry.mProperty.Get());
    }

    /// Whether `test` holds for a property that is still there.
    template <class Test>
    bool Any(Test test) const
    {
        for (const Entry& entry : mEntries)
            if (entry.mProperty && test(entry.mProperty.Get()))
                return true;
        return false;
    }

private:
    struct Entry
    {
        Entry(std::string_view name, Property* property) : mName(name), mProperty(property) {}

        std::string mName;
        Link<Property> mProperty;
    };

    BlockedList<Entry, kFirstPropertyRoom> mEntries;
    bool mRenamed = false;
};

/// Finds a property of a template's list by its address.
struct PropertyAddress
{
    const Property* operator()(const Link<Property>& link) const { return link.Get(); }
};

/// A template's properties in the order of their declaration.
using PropertyList = BlockedList<Link<Property>, kFirstPropertyRoom, PropertyAddress>;

/// A template's parents in order. Nearly every template has exactly one (the root, at least), which the
/// list holds without an allocation; a second one moves the list to the heap, where it stays.
class ParentList
{
public:
    using Entry = PartLink<Template>;

    ParentList() = default;
    ParentList(const ParentList&) = delete;
    ParentList& operator=(const ParentList&) = delete;
    ParentList(ParentList&& other) noexcept
        : mOne(std::move(other.mOne)), mMore(std::move(other.mMore)),
          mOneUsed(std::exchange(other.mOneUsed, false))
    {
    }
    ParentList& operator=(ParentList&& other) noexcept
    {
        ParentList taken(std::move(other));
        std::swap(mOne, taken.mOne);
        std::swap(mMore, taken.mMore);
        std::swap(mOneUsed, taken.mOneUsed);
        return *this;
    }

    std::size_t size() const { return mMore.empty() ? std::size_t(mOneUsed) : mMore.size(); }
    bool empty() const { return size() == 0; }
    const Entry* begin() const { return mMore.empty() ? &mOne : mMore.data(); }
    const Entry* end() const { return begin() + size(); }
    auto rbegin() const { return std::make_reverse_iterator(end()); }
    auto rend() const { return std::make_reverse_iterator(begin()); }
    const Entry& operator[](std::size_t index) const { return begin()[index]; }

    void emplace_back(Template* parent)
    {
        if (mMore.empty() && !mOneUsed)
        {
            mOne = parent;
            mOneUsed = true;
            return;
        }
        if (mMore.empty())
        {
            mMore.reserve(2);
            mMore.push_back(std::move(mOne));
            mOneUsed = false;
        }
        mMore.emplace_back(parent);
    }

    /// Takes out the entry that `at` points to.
    void erase(const Entry* at)
    {
        if (mMore.empty())
        {
            mOne = Entry();
            mOneUsed = false;
            return;
        }
        mMore.erase(mMore.begin() + (at - mMore.data()));
    }

private:
    Entry mOne;
    /// Every entry, once there were two at a time; then `mOne` is not used.
    std::vector<Entry> mMore;
    bool mOneUsed = false;
};

/// A template's children in the order in which they came, each once. One near either end is taken out
/// at little cost: children often go in the order in which they came, or in the opposite one. A long list
/// also knows where each child is, so that one is found and taken out at little cost wherever it is: its
/// place is left empty until the list is next read in order.
class ChildList
{
public:
    std::size_t size() const { return mLinks.size() - mFirst - mEmptied.size(); }
    Template* operator[](std::size_t index) const
    {
        Close();
        return mLinks[mFirst + index];
    }
    auto begin() const
    {
        Close();
        return mLinks.begin() + static_cast<std::ptrdiff_t>(mFirst);
    }
    auto end() const
    {
        Close();
        return mLinks.end();
    }
    void push_back(Template* child) { mLinks.emplace_back(child); }

    /// Whether `child` is in the list.
    bool Has(const Template* child) const { return Find(child) != kNowhere; }

    bool Remove(const Template* child)
    {
        if (child && Indexed())
        {
            // The last that came is often the first to go.
            if (mLinks.back() == child)
            {
                mLinks.pop_back();
                mIndexedTo = std::min(mIndexedTo, mLinks.size());
                return true;
            }
            const std::size_t place = Find(child);
            if (place == kNowhere)
                return false;
            mLinks[place] = nullptr;
            mEmptied.push_back(place);
            return true;
        }
        Close();
        // The places change below.
        mPlaces.reset();
        mIndexedTo = 0;
        // From both ends inwards.
        for (std::size_t front = mFirst, back = mLinks.size(); front < back; ++front)
        {
            if (mLinks[--back] == child)
            {
                mLinks.erase(mLinks.begin() + static_cast<std::ptrdiff_t>(back));
                return true;
            }
            if (mLinks[front] != child)
                continue;
            // Those before it move up one place, and the first place is given up: as much work as the
            // search was.
            std::move_backward(mLinks.begin() + static_cast<std::ptrdiff_t>(mFirst),
                               mLinks.begin() + static_cast<std::ptrdiff_t>(front),
                               mLinks.begin() + static_cast<std::ptrdiff_t>(front) + 1);
            if (mLinks[mFirst++] = nullptr; 2 * mFirst >= mLinks.size())
            {
                // The places given up at the front are taken back once they are half of all.
                mLinks.erase(mLinks.begin(), mLinks.begin() + static_cast<std::ptrdiff_t>(mFirst));
                mFirst = 0;
            }
            return true;
        }
        return false;
    }

    /// Takes out every child that `gone` holds, in one pass.
    void RemoveAll(const std::unordered_set<const Template*>& gone)
    {
        Close();
        mLinks.erase(mLinks.begin(), mLinks.begin() + static_cast<std::ptrdiff_t>(std::exchange(mFirst, 0)));
        std::erase_if(mLinks, [&gone](const Link<Template>& link) { return gone.contains(link.Get()); });
        mPlaces.reset();
        mIndexedTo = 0;
    }

    /// Hands over all children and leaves the list empty.
    std::vector<Link<Template>> Take()
    {
        Close();
        std::vector<Link<Template>> links = std::exchange(mLinks, {});
        links.erase(links.begin(), links.begin() + static_cast<std::ptrdiff_t>(std::exchange(mFirst, 0)));
        mPlaces.reset();
        mIndexedTo = 0;
        return links;
    }

private:
    static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);
    /// From how many children on a list knows where each is.
    static constexpr std::size_t kIndexedFrom = 64;

    bool Indexed() const { return mLinks.size() - mFirst >= kIndexedFrom; }

    /// Where `child` is; `kNowhere` when it is not in the list.
    std::size_t Find(const Template* child) const
    {
        if (!child)
            return kNowhere;
        if (Indexed())
        {
            if (!mPlaces)
            {
                Close();
                mPlaces = std::make_unique<FlatMap<const Template*, std::size_t>>();
                mIndexedTo = mFirst;
            }
            // Those that came since the places were last noted are noted once they are many.
            if (mLinks.size() - std::max(mIndexedTo, mFirst) >= kIndexedFrom)
            {
                for (std::size_t at = std::max(mIndexedTo, mFirst); at < mLinks.size(); ++at)
                    if (const Template* listed = mLinks[at])
                        mPlaces->insert_or_assign(std::move(listed), std::size_t(at));
                mIndexedTo = mLinks.size();
            }
            // A child that went leaves its entry, which a later one at the same place or address shows
            // to be out of date.
            if (const auto place = mPlaces->find(child);
                place != mPlaces->end() && place->second < mLinks.size() && mLinks[place->second] == child)
                return place->second;
            for (std::size_t at = mLinks.size(); at-- > std::max(mIndexedTo, mFirst);)
                if (mLinks[at] == child)
                    return at;
            return kNowhere;
        }
        for (std::size_t front = mFirst, back = mLinks.size(); front < back; ++front)
        {
            if (mLinks[--back] == child)
                return back;
            if (mLinks[front] == child)
                return front;
        }
        return kNowhere;
    }

    /// Closes the places left empty, keeping the order of the rest; their positions change, and are
    /// found again on need.
    void Close() const
    {
        if (mEmptied.empty())
            return;
        std::sort(mEmptied.begin(), mEmptied.end());
        std::size_t to = mEmptied.front();
        for (std::size_t from = to, next = 0; from < mLinks.size(); ++from)
        {
            if (next < mEmptied.size() && mEmptied[next] == from)
            {
                ++next;
                continue;
            }
            mLinks[to++] = std::move(mLinks[from]);
        }
        mLinks.resize(to);
        mEmptied.clear();
        mPlaces.reset();
        mIndexedTo = 0;
    }

    mutable std::vector<Link<Template>> mLinks;
    /// The links before it are gone.
    std::size_t mFirst = 0;
    /// The places that `Remove` left empty, in no order.
    mutable std::vector<std::size_t> mEmptied;
    /// Where each child before `mIndexedTo` is, once the list is long.
    mutable std::unique_ptr<FlatMap<const Template*, std::size_t>> mPlaces;
    mutable std::size_t mIndexedTo = 0;
};

/// What the instances of a template are made of: the inherited properties in full-name order, one per
/// full name. The names that records were searched by are remembered with the place they led to, which is
/// the same in every instance made in this state of the model.
struct SlotTable
{
    using Place = StringMap<std::size_t>::value_type;

    std::vector<Property*> mProperties;
    mutable StringMap<std::size_t> mPlaces;
    /// The entry of `mPlaces` that the last search used, and for each place the entry used right after
    /// a search that led there. Records are mostly read member after member in one order, so the next
    /// name is mostly the one that came next before, and one comparison of names finds its place.
    mutable const Place* mLast = nullptr;
    mutable std::vector<const Place*> mNext;
};

struct Template::Impl : Type::Impl
{
    using Type::Impl::Impl;
    /// A copy starts without links and properties: the template's copy adds them.
    Impl(const Impl& other) : Type::Impl(other), mKey(other.mKey), mLatestVersion(other.LatestVersion()) {}
    Type::Impl* Copy() const override { return new Impl(*this); }

    int LatestVersion() const { return mSharedLatestVersion ? *mSharedLatestVersion : mLatestVersion; }
    /// Takes the latest version number out of the one that the versions of the name share.
    void KeepOwnLatestVersion()
    {
        mLatestVersion = LatestVersion();
        mSharedLatestVersion.reset();
    }

    std::string mKey;
    int mLatestVersion = 1;
    /// While set, the latest version number in place of `mLatestVersion`: the registry raises it for all
    /// versions of the name at once (see `TemplateManager::Impl::mLatestVersions`).
    std::shared_ptr<int> mSharedLatestVersion;
    ParentList mParents;
    ChildList mChildren;
    PropertyIndex mPropertiesByName;
    /// In declaration order; these links keep the properties.
    PropertyList mProperties;

    /// The answers about the layout of the template's values, each worked out once for each state of the
    /// model: a walk along a long chain of templates that hold one another then visits each once.
    struct Layout
    {
        ModelCached<int> mAlignment;
        ModelCached<std::size_t> mSize;
        /// The elements of a new instance, nested values included, as a reader counts them.
        ModelCached<std::size_t> mElementCount;
    };
    Layout mLayout;

    /// What the template's values are made of, worked out once for each state of the model.
    struct Makeup
    {
        ModelCached<std::vector<Property*>> mInherited;
        /// The slots of each new instance.
        ModelCached<SlotTable> mSlots;
    };
    /// Made when it is first asked for: most templates of a loaded file never make a value, and what
    /// their values are made of would be a quarter of what they hold. (Their layout is asked for by
    /// every walk that writes headers or images, so it is held in place.)
    Makeup& MakeupAnswers() const
    {
        if (!mMakeup)
            mMakeup = std::make_unique<Makeup>();
        return *mMakeup;
    }
    /// What was worked out, or null when nothing was asked for.
    const Makeup* KeptMakeup() const { return mMakeup.get(); }

private:
    mutable std::unique_ptr<Makeup> mMakeup;
};

/// The inherited properties of `type`, worked out once for each state of the model.
const std::vector<Property*>& InheritedPropertiesOf(const Template& type);

/// Takes `property` out of `from`'s lists alone. Should no other template list it, it is the caller's;
/// otherwise they keep it. False when `from` does not list it.
bool WithdrawProperty(Template& from, Property* property);

/// Takes every entry of `property` out of both of `lister`'s lists, as it goes.
void ForgetProperty(Template& lister, const Property& property);

/// A new template, made in one block with its data. It is deleted like any other.
Template* MakeTemplate(const char* name, int alignment);
class UnknownType;

/// A new placeholder of that name, made in one block with its data; deleted like any other.
UnknownType* MakeUnknownType(const char* name);

} // namespace QuorAssets2009
