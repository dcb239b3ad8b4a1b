#pragma once

#include "foundation/Containers.h"
#include "foundation/FlatMap.h"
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
/// The entries lie in blocks of a few hundred, each in order and each before the next, so that a property
/// added anywhere in the order moves the entries of one block only, and the start of each block in the
/// whole order is kept, so that the entry at an index is found at once. The first block lies in the index
/// itself: the properties of most templates fit in it, and then take one allocation, that of its entries.
class PropertyIndex
{
public:
    Property* Get(std::string_view name) const { return Get(PlaceOf(name)); }

    /// Where a name stands in the index, or would stand: worked out once for a look and a `Put` that
    /// follow while the index does not change.
    struct Place
    {
        std::size_t mBlock;
        std::size_t mIndex; ///< In the block.
        bool mTaken;        ///< An entry has the name.
    };
    Place PlaceOf(std::string_view name) const
    {
        // The last block whose first name does not come after `name`; the first block when all do.
        const auto after =
            std::upper_bound(mMore.begin(), mMore.end(), name, [](std::string_view key, const Block& block) {
                return key < block.mEntries.front().mName;
            });
        const std::size_t block = static_cast<std::size_t>(after - mMore.begin());
        const std::vector<Entry>& entries = EntriesOf(block);
        const auto entry =
            std::lower_bound(entries.begin(), entries.end(), name,
                             [](const Entry& held, std::string_view key) { return held.mName < key; });
        return {block, static_cast<std::size_t>(entry - entries.begin()),
                entry != entries.end() && entry->mName == name};
    }
    Property* Get(const Place& place) const
    {
        return place.mTaken ? EntriesOf(place.mBlock)[place.mIndex].mProperty.Get() : nullptr;
    }

    /// Puts `property`, named `name`, at the place of that name: in the place of the property of the same
    /// name, if there is one.
    void Put(const Place& place, std::string_view name, Property* property)
    {
        std::vector<Entry>& entries = EntriesOf(place.mBlock);
        if (place.mTaken)
        {
            entries[place.mIndex].mProperty = property;
            return;
        }
        ReserveForOneMore(entries, kFirstPropertyRoom);
        entries.emplace(entries.begin() + static_cast<std::ptrdiff_t>(place.mIndex), name, property);
        if (entries.size() > 2 * kBlock)
        {
            Block second{std::vector<Entry>(std::make_move_iterator(entries.begin() + kBlock),
                                            std::make_move_iterator(entries.end())),
                         0};
            entries.erase(entries.begin() + kBlock, entries.end());
            // The new block comes right after the one split, whose place in `mMore` is one less than its
            // number.
            mMore.insert(mMore.begin() + static_cast<std::ptrdiff_t>(place.mBlock), std::move(second));
        }
        CountFrom(place.mBlock);
    }

    /// Takes out this very property.
    void Remove(const Property* property)
    {
        const auto isIt = [property](const Entry& entry) { return entry.mProperty == property; };
        std::erase_if(mFirst, isIt);
        for (Block& block : mMore)
            std::erase_if(block.mEntries, isIt);
        std::erase_if(mMore, [](const Block& block) { return block.mEntries.empty(); });
        if (mFirst.empty() && !mMore.empty())
        {
            mFirst = std::move(mMore.front().mEntries);
            mMore.erase(mMore.begin());
        }
        CountFrom(0);
    }

    std::size_t Size() const
    {
        return mMore.empty() ? mFirst.size() : mMore.back().mStart + mMore.back().mEntries.size();
    }
    Property* At(std::size_t index) const
    {
        const auto after =
            std::upper_bound(mMore.begin(), mMore.end(), index,
                             [](std::size_t at, const Block& block) { return at < block.mStart; });
        const std::size_t block = static_cast<std::size_t>(after - mMore.begin());
        return EntriesOf(block)[index - StartOf(block)].mProperty;
    }
    void Clear()
    {
        mFirst = std::vector<Entry>();
        mMore.clear();
    }

    /// Calls `action` with each property that is still there, in name order.
    template <class Action>
    void ForEach(Action action) const
    {
        for (std::size_t block = 0; block <= mMore.size(); ++block)
            for (const Entry& entry : EntriesOf(block))
                if (entry.mProperty)
                    action(entry.mProperty.Get());
    }

    /// Whether `test` holds for a property that is still there.
    template <class Test>
    bool Any(Test test) const
    {
        for (std::size_t block = 0; block <= mMore.size(); ++block)
            for (const Entry& entry : EntriesOf(block))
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
    /// A block after the first, with where it starts in the whole order.
    struct Block
    {
        std::vector<Entry> mEntries;
        std::size_t mStart;
    };

    /// A block grows to twice this before it splits in two.
    static constexpr std::size_t kBlock = 256;

    /// The entries of block number `block`, the first one being 0.
    const std::vector<Entry>& EntriesOf(std::size_t block) const
    {
        return block == 0 ? mFirst : mMore[block - 1].mEntries;
    }
    std::vector<Entry>& EntriesOf(std::size_t block)
    {
        return block == 0 ? mFirst : mMore[block - 1].mEntries;
    }
    std::size_t StartOf(std::size_t block) const { return block == 0 ? 0 : mMore[block - 1].mStart; }

    /// Works the starts of the blocks after `first` out again.
    void CountFrom(std::size_t first)
    {
        for (std::size_t block = std::max<std::size_t>(first, 1); block <= mMore.size(); ++block)
            mMore[block - 1].mStart = StartOf(block - 1) + EntriesOf(block - 1).size();
    }

    /// Empty only while the whole index is.
    std::vector<Entry> mFirst;
    /// The blocks after the first, none empty.
    std::vector<Block> mMore;
};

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
    std::vector<Link<Property>> mProperties;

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
