#include "native/images/Layout.h"

#include "model/types/ModelChange.h"

#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/ITypeVisitor.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Relation.h>
#include <QuorAssets/model/types/ScalarTypes.h>
#include <QuorAssets/model/types/Template.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace QuorAssets2009
{
namespace
{

constexpr std::size_t kSaturated = std::numeric_limits<std::size_t>::max();

std::size_t AlignmentOf(int alignment)
{
    return alignment > 0 ? static_cast<std::size_t>(alignment) : 1;
}

std::size_t Add(std::size_t a, std::size_t b)
{
    return a > kSaturated - b ? kSaturated : a + b;
}

std::size_t Multiply(std::size_t a, std::size_t b)
{
    return b != 0 && a > kSaturated / b ? kSaturated : a * b;
}

/// The bytes of `count` values of layout `element` put one after the other, each at a multiple of its
/// alignment, the last without the padding after it.
std::size_t RunOf(const Layout& element, std::size_t count)
{
    if (count == 0)
        return 0;
    return Add(Multiply(count - 1, RoundUp(element.mSize, element.mAlignment)), element.mSize);
}

/// The least common multiple of two alignments; 0 where either is 0 or the result passes what a size holds.
std::size_t LeastCommonMultiple(std::size_t a, std::size_t b)
{
    if (a == 0 || b == 0)
        return 0;
    const std::size_t step = a / std::gcd(a, b);
    return step > kSaturated / b ? 0 : step * b;
}

/// The declared type of an attribute property; null for other properties, which take no room.
const Type* TypeOf(const Property* property)
{
    const auto* attribute = dynamic_cast<const AttributeProperty*>(property);
    return attribute ? attribute->GetType() : nullptr;
}

bool IsScalar(LayoutKind kind)
{
    return kind == LayoutKind::Bool || kind == LayoutKind::Number || kind == LayoutKind::String ||
           kind == LayoutKind::Reference;
}

/// Works out the layout of one type, asking the cache for the layouts of the types it is made of.
class LayoutOfType : public ITypeConstVisitor
{
public:
    /// `flat`: a record is laid out member by member even in a cache that lays out shapes only.
    /// `replaced`: a record is built from its parents' parts with that slot of one part replaced.
    LayoutOfType(LayoutCache& cache, const Layout*& shared, bool flat = false,
                 ReplacedSlot* replaced = nullptr)
        : mCache(cache), mShared(shared), mFlat(flat), mReplaced(replaced)
    {
    }

    Layout mLayout;

    bool VisitBoolType(const BoolType* type) override { return Scalar(LayoutKind::Bool, 1, *type); }
    bool VisitStringType(const StringType* type) override { return Scalar(LayoutKind::String, 4, *type); }
    bool VisitReferenceType(const ReferenceType* type) override
    {
        return Scalar(LayoutKind::Reference, 4, *type);
    }
#define QUOR_ASSETS_VISIT_NUMERIC_TYPE(T)                                                                    \
    bool VisitNumericType(const NumericType<T>* type) override                                               \
    {                                                                                                        \
        return Scalar(LayoutKind::Number, sizeof(T), *type);                                                 \
    }
    QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_TYPE)
#undef QUOR_ASSETS_VISIT_NUMERIC_TYPE

    // Values made through an alias have the innermost alias as their type, so an alias of an alias is laid
    // out like its base. An alias of a scalar takes the alias's alignment, and so does an array in windows,
    // which pad an array to the alignment of its value's type; blocks pad it to its array type's. A record
    // value ignores the alias altogether.
    bool VisitAlias(const Alias* type) override
    {
        const Type* base = type->GetBaseType();
        const Layout& inner = mCache.Of(base);
        if (IsScalar(inner.mKind) && !dynamic_cast<const Alias*>(base))
            return Scalar(inner.mKind, inner.mValueSize, *type);
        const std::size_t alignment = AlignmentOf(type->GetAlignment());
        const bool own = !Padded() && !dynamic_cast<const Alias*>(base) &&
                         ((inner.mKind == LayoutKind::FixedArray && alignment > inner.mAlignment) ||
                          (inner.mKind == LayoutKind::DynamicArray && alignment > inner.mDataAlignment));
        if (!own)
        {
            mShared = &inner;
            return true;
        }
        mLayout = inner;
        if (inner.mKind == LayoutKind::DynamicArray)
            mLayout.mDataAlignment = alignment;
        else
            FixedArray(alignment);
        return true;
    }

    bool VisitArrayType(const ArrayType* type) override
    {
        const Layout& element = mCache.Of(type->GetContentType());
        const std::size_t alignment = AlignmentOf(type->GetAlignment());
        mLayout.mContent = type->GetContentType();
        mLayout.mElement = &element;
        mLayout.mDimension = type->GetDimension();
        if (mLayout.mDimension == 0)
        {
            mLayout.mKind = LayoutKind::DynamicArray;
            mLayout.mDataAlignment = alignment;
            if (Padded())
                mLayout.mAlignment = alignment;
            mLayout.mSize = RoundUp(8, mLayout.mAlignment);
            return true;
        }
        FixedArray(std::max(alignment, element.mAlignment));
        return true;
    }

    bool VisitTemplate(const Template* type) override
    {
        mLayout.mKind = LayoutKind::Record;
        mLayout.mTemplate = type;
        if (mCache.GetDetail() == LayoutDetail::Shapes && !mFlat && IsBuiltFromParents(*type))
            ShapeFromParents(*type);
        else
            Flat(*type);
        // Aligned at least like its most aligned member, a record keeps its members' places wherever it
        // stands.
        mLayout.mAlignment = std::max(AlignmentOf(type->GetAlignment()), mLayout.mMemberAlignment);
        mLayout.mSize = RoundUp(mLayout.mEnd, mLayout.mAlignment);
        return true;
    }

    // Function and relation values are not stored; custom types have no values.
    bool VisitFunction(const Function*) override
    {
        return true;
    }
    bool VisitRelation(const Relation*) override
    {
        return true;
    }
    bool VisitType(const Type*) override
    {
        return true;
    }

private:
    /// Puts a member of layout `member` at the end of the record's members so far, and returns where.
    std::size_t Append(const Layout& member)
    {
        const std::size_t offset = RoundUp(mLayout.mEnd, member.mAlignment);
        mLayout.mEnd = Add(offset, member.mSize);
        mLayout.mMemberAlignment = std::max(mLayout.mMemberAlignment, member.mAlignment);
        mLayout.mMemberSpacing = LeastCommonMultiple(mLayout.mMemberSpacing, member.mAlignment);
        ++mLayout.mMemberCount;
        return offset;
    }

    /// What the members so far come to.
    Layout::Before Now() const
    {
        return {mLayout.mEnd, mLayout.mMemberAlignment, mLayout.mMemberSpacing, mLayout.mMemberCount};
    }

    /// Whether the record is its parents' parts, each laid out as the parent's own record, followed by its
    /// own members, as far as its parents say: no parent is being laid out (which only parents that
    /// derive from the record can cause). Its overrides are checked once it is laid out.
    bool IsBuiltFromParents(const Template& type) const
    {
        for (std::size_t i = 0; i < type.GetParentCount(); ++i)
            if (const Template* parent = type.GetParentAt(i); parent && mCache.IsOpen(parent))
                return false;
        return true;
    }

    /// Lays out the record from its parents' layouts and its own properties, without listing members.
    /// An override takes the place of an inherited member, so it adds none; where it lies is found with
    /// the names of the parents' parts (`LayoutCache::NamesFromParts`).
    void ShapeFromParents(const Template& type)
    {
        mLayout.mFromParts = true;
        mLayout.mOwnInOrder = true;
        for (std::size_t i = 0; i < type.GetParentCount(); ++i)
        {
            const Template* parent = type.GetParentAt(i);
            const Layout& part = mCache.Of(parent);
            mLayout.mPartBefore.push_back(Now());
            if (!parent || part.mMemberCount == 0)
            {
                mLayout.mParentStarts.push_back(0);
                continue;
            }
            const std::size_t start = mLayout.mEnd;
            const bool moved = start == 0 || (part.mMemberSpacing != 0 && start % part.mMemberSpacing == 0);
            if (mReplaced && mReplaced->mPart == i)
            {
                // Only a part that lies as the parent's record keeps what comes before the slot.
                mReplaced->mFound = moved;
                if (moved)
                {
                    if (mReplaced->mRun)
                        MovedPart(start);
                    else
                        ReplacedPart(*parent, part, start);
                    continue;
                }
            }
            if (moved)
            {
                // Every member of the part lies where the parent's own record puts it, moved by `start`.
                mLayout.mParentStarts.push_back(start);
                mLayout.mEnd = Add(start, part.mEnd);
                mLayout.mMemberAlignment = std::max(mLayout.mMemberAlignment, part.mMemberAlignment);
                mLayout.mMemberSpacing = LeastCommonMultiple(mLayout.mMemberSpacing, part.mMemberSpacing);
                mLayout.mMemberCount += part.mMemberCount;
                continue;
            }
            // Elsewhere the members are laid out one by one. The first member of a record lies at its start.
            Vector<Property*> properties;
            parent->GetInheritedProperties(properties);
            for (std::size_t k = 0; k < properties.GetCount(); ++k)
            {
                const std::size_t offset = Append(mCache.Of(TypeOf(properties[k])));
                if (k == 0)
                    mLayout.mParentStarts.push_back(offset);
            }
        }
        for (std::size_t i = 0; const Property* property = type.GetPropertyAt(i, false); ++i)
        {
            mLayout.mOwnBefore.push_back(Now());
            mLayout.mOwnOffsets.push_back(
                dynamic_cast<const PropertyOverride*>(property) ? 0 : Append(mCache.Of(TypeOf(property))));
        }
    }

    /// Lays out the part of `parent` from `start` on as the parent's record moved there up to the replaced
    /// slot, and member by member from the slot on: the override's member, then the parent's own members
    /// after it.
    void ReplacedPart(const Template& parent, const Layout& part, std::size_t start)
    {
        const Layout::Before& before = part.mOwnBefore[mReplaced->mOwn];
        mLayout.mEnd = Add(start, before.mEnd);
        mLayout.mMemberAlignment = std::max(mLayout.mMemberAlignment, before.mMemberAlignment);
        mLayout.mMemberSpacing = LeastCommonMultiple(mLayout.mMemberSpacing, before.mMemberSpacing);
        mLayout.mMemberCount += before.mMemberCount;
        mReplaced->mOffsets.clear();
        for (std::size_t k = mReplaced->mOwn; const Property* property = parent.GetPropertyAt(k, false); ++k)
        {
            if (dynamic_cast<const PropertyOverride*>(property))
            {
                mReplaced->mOffsets.push_back(0);
                continue;
            }
            const auto standing = mReplaced->mStanding.find(k);
            mReplaced->mOffsets.push_back(Append(
                mCache.Of(TypeOf(standing != mReplaced->mStanding.end() ? standing->second : property))));
        }
        // The part starts with its first member, which is the override's when nothing lies before it.
        mLayout.mParentStarts.push_back(before.mMemberCount != 0 ? start : mReplaced->mOffsets.front());
    }

    /// Lays out the part from `start` on as the parent's record moved there up to the replaced slot, then
    /// the override's member, and then the members after the slot, which all move by what the new member
    /// changes.
    void MovedPart(std::size_t start)
    {
        const SlotRun& run = *mReplaced->mRun;
        mLayout.mEnd = Add(start, run.mBefore.mEnd);
        mLayout.mMemberAlignment = std::max(mLayout.mMemberAlignment, run.mBefore.mMemberAlignment);
        mLayout.mMemberSpacing = LeastCommonMultiple(mLayout.mMemberSpacing, run.mBefore.mMemberSpacing);
        mLayout.mMemberCount += run.mBefore.mMemberCount;
        mReplaced->mSlotOffset = Append(mCache.Of(TypeOf(mReplaced->mOverride)));
        mLayout.mEnd = run.EndAfter(mLayout.mEnd);
        mLayout.mMemberAlignment = std::max(mLayout.mMemberAlignment, run.mMemberAlignment);
        mLayout.mMemberSpacing = LeastCommonMultiple(mLayout.mMemberSpacing, run.mMemberSpacing);
        mLayout.mMemberCount += run.mCount;
        mLayout.mParentStarts.push_back(run.mBefore.mMemberCount != 0 ? start : mReplaced->mSlotOffset);
    }

    /// Lays out the members of every inherited property, in order.
    void Flat(const Template& type)
    {
        Vector<Property*> properties;
        type.GetInheritedProperties(properties);
        const bool listed = mCache.GetDetail() == LayoutDetail::Members;
        std::vector<std::size_t> offsets;
        // The list is the parents' parts followed by the own members, unless a parent is being laid out.
        std::size_t parts = 0;
        std::size_t ownMembers = 0;
        if (!listed)
        {
            for (std::size_t i = 0; i < type.GetParentCount(); ++i)
                parts += mCache.Of(type.GetParentAt(i)).mMemberCount;
            for (std::size_t i = 0; const Property* property = type.GetPropertyAt(i, false); ++i)
                ownMembers += dynamic_cast<const PropertyOverride*>(property) ? 0 : 1;
        }
        const bool partsThenOwn = !listed && parts + ownMembers == properties.GetCount();
        std::vector<Layout::Before> before;
        for (const Property* property : properties)
        {
            if (partsThenOwn && offsets.size() >= parts)
                before.push_back(Now());
            LayoutMember member;
            member.mProperty = dynamic_cast<const AttributeProperty*>(property);
            member.mType = TypeOf(property);
            member.mLayout = &mCache.Of(member.mType);
            member.mOffset = Append(*member.mLayout);
            if (!listed)
            {
                offsets.push_back(member.mOffset);
                continue;
            }
            member.mName = property->GetFullName();
            mLayout.mMembers.push_back(std::move(member));
        }
        if (!listed)
        {
            // Where the part of each parent starts (the first member of a record lies at its start), and
            // where the first member of each own property lies.
            std::size_t index = 0;
            for (std::size_t i = 0; i < type.GetParentCount(); ++i)
            {
                const std::size_t count = mCache.Of(type.GetParentAt(i)).mMemberCount;
                mLayout.mParentStarts.push_back(count != 0 && index < offsets.size() ? offsets[index] : 0);
                index += count;
            }
            std::unordered_map<const Property*, std::size_t> placed;
            for (std::size_t k = 0; k < offsets.size(); ++k)
                placed.emplace(properties[k], offsets[k]);
            before.push_back(Now());
            for (std::size_t i = 0, own = 0; const Property *property = type.GetPropertyAt(i, false); ++i)
            {
                const auto found = placed.find(property);
                mLayout.mOwnOffsets.push_back(found != placed.end() ? found->second : 0);
                if (partsThenOwn)
                    mLayout.mOwnBefore.push_back(before[own]);
                own += dynamic_cast<const PropertyOverride*>(property) ? 0 : 1;
            }
            return;
        }

        // A record value holds one attribute instance per distinct full name, in byte order.
        std::vector<std::string_view> names;
        names.reserve(mLayout.mMembers.size());
        for (const LayoutMember& member : mLayout.mMembers)
            names.push_back(member.mName);
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        mLayout.mSlotCount = names.size();
        for (LayoutMember& member : mLayout.mMembers)
            member.mSlot = static_cast<std::size_t>(
                std::lower_bound(names.begin(), names.end(), member.mName) - names.begin());
    }

    void FixedArray(std::size_t alignment)
    {
        mLayout.mKind = LayoutKind::FixedArray;
        mLayout.mAlignment = alignment;
        mLayout.mSize = RoundUp(RunOf(*mLayout.mElement, mLayout.mDimension), alignment);
    }

    bool Padded() const
    {
        return mCache.GetFormat() == ImageFormat::Blocks;
    }

    bool Scalar(LayoutKind kind, std::size_t bytes, const Type& type)
    {
        mLayout.mKind = kind;
        mLayout.mValueSize = bytes;
        const std::size_t alignment = AlignmentOf(type.GetAlignment());
        if (Padded())
        {
            mLayout.mAlignment = alignment;
            mLayout.mSize = RoundUp(bytes, alignment);
        }
        else
        {
            // Windows put offsets where the previous value ended.
            const bool offset = kind == LayoutKind::String || kind == LayoutKind::Reference;
            mLayout.mAlignment = offset ? 1 : alignment;
            mLayout.mSize = bytes;
        }
        return true;
    }

    LayoutCache& mCache;
    const Layout*& mShared;
    bool mFlat;
    ReplacedSlot* mReplaced;
};

const Layout kEmpty;

/// Calls `action` with each inherited property of `record` and where its member lies, the first at
/// `first` and each after it at the next multiple of its alignment.
template <class Action>
void ForEachMemberOf(LayoutCache& cache, const Template& record, std::size_t first, Action action)
{
    Vector<Property*> properties;
    record.GetInheritedProperties(properties);
    std::size_t end = first;
    for (std::size_t k = 0; k < properties.GetCount(); ++k)
    {
        const Layout& member = cache.Of(TypeOf(properties[k]));
        const std::size_t offset = k == 0 ? first : RoundUp(end, member.mAlignment);
        end = Add(offset, member.mSize);
        action(properties[k], offset);
    }
}

bool HasOverride(const Template& type)
{
    for (std::size_t i = 0; const Property* property = type.GetPropertyAt(i, false); ++i)
        if (dynamic_cast<const PropertyOverride*>(property))
            return true;
    return false;
}

} // namespace

std::uint64_t MemberNameOrder::Priority(std::string_view name)
{
    return MixBits(std::hash<std::string_view>()(name));
}

std::size_t RoundUp(std::size_t position, std::size_t alignment)
{
    return Add(position, PaddingFor(position, alignment));
}

std::size_t Layout::DataSize(std::size_t count) const
{
    return mElement ? RoundUp(RunOf(*mElement, count), mDataAlignment) : 0;
}

LayoutCache& LayoutCache::operator=(const LayoutCache& other)
{
    if (this != &other)
    {
        mFormat = other.mFormat;
        mFor.reset();
        mStamp = 0;
        mMixed = false;
        mLayouts.clear();
        mStore.clear();
        mNames.clear();
        mNameTree = {};
        mRuns.clear();
    }
    return *this;
}

const Layout& LayoutCache::Of(const Type* type)
{
    if (!type)
        return kEmpty;
    // A type that nothing holds may have changed alone (a record that references lead to, say).
    const std::uint64_t own = OwnChangesOf(*type);
    if (const auto known = mLayouts.find(type); known != mLayouts.end() && known->second.mOwnChanges == own)
        return known->second.mLayout ? *known->second.mLayout : kEmpty;
    mLayouts.insert_or_assign(type, Known{nullptr, own});
    // Without a model of its own (`Refresh` not called, or its count gone), nothing is kept to be mixed.
    if (!mMixed && !mFor.expired() && ChangesOf(type) != mFor.lock().get())
        mMixed = true;
    WorkOutParts(*type);
    const Layout* layout = WorkOut(*type);
    mLayouts[type] = Known{layout, own};
    return *layout;
}

void LayoutCache::Refresh(const Type* type)
{
    const ModelChange* changes = ChangesOf(type);
    if (changes && !mMixed && changes == mFor.lock().get() && mStamp == changes->Current())
        return;
    mLayouts.clear();
    mStore.clear();
    mNames.clear();
    mNameTree = {};
    mRuns.clear();
    mFor = type ? WatchChangesOf(*type) : std::weak_ptr<ModelChange>();
    mStamp = changes ? changes->Current() : 0;
    mMixed = false;
}

namespace
{

/// The types whose layouts the layout of `type` is made of, as `LayoutOfType` asks for them.
void AddPartsOf(const Type& type, LayoutDetail detail, std::vector<const Type*>& parts)
{
    if (auto* alias = dynamic_cast<const Alias*>(&type))
        parts.push_back(alias->GetBaseType());
    else if (auto* array = dynamic_cast<const ArrayType*>(&type))
        parts.push_back(array->GetContentType());
    else if (auto* record = dynamic_cast<const Template*>(&type);
             record && !dynamic_cast<const Function*>(record) && !dynamic_cast<const Relation*>(record))
    {
        // A record built from its parents' layouts needs theirs and those of its own members, whose
        // parts hold those of all its members; one laid out flat needs those of all its members.
        if (detail == LayoutDetail::Shapes)
        {
            for (std::size_t i = 0; i < record->GetParentCount(); ++i)
                parts.push_back(record->GetParentAt(i));
            for (std::size_t i = 0; const Property* property = record->GetPropertyAt(i, false); ++i)
                parts.push_back(TypeOf(property));
            return;
        }
        Vector<Property*> properties;
        record->GetInheritedProperties(properties);
        for (const Property* property : properties)
            parts.push_back(TypeOf(property));
    }
}

} // namespace

bool LayoutCache::IsOpen(const Type* type) const
{
    const auto known = mLayouts.find(type);
    return known != mLayouts.end() && !known->second.mLayout;
}

bool LayoutCache::IsKnown(const Type* type) const
{
    const auto known = mLayouts.find(type);
    return known != mLayouts.end() && known->second.mOwnChanges == OwnChangesOf(*type);
}

void LayoutCache::WorkOutParts(const Type& type)
{
    // Each open type with its parts; the part at `mNext` is the next to be opened. A type is laid out once
    // all its parts are known, and then asks the cache only for those.
    struct Open
    {
        std::vector<const Type*> mParts;
        std::size_t mNext = 0;
        const Type* mType = nullptr;
    };
    std::vector<Open> open(1);
    AddPartsOf(type, mDetail, open.back().mParts);
    std::unordered_set<const Type*> opened;
    while (!open.empty())
    {
        Open& top = open.back();
        if (top.mNext < top.mParts.size())
        {
            const Type* part = top.mParts[top.mNext++];
            if (!part || IsKnown(part) || !opened.insert(part).second)
                continue;
            Open next;
            next.mType = part;
            AddPartsOf(*part, mDetail, next.mParts);
            open.push_back(std::move(next));
            continue;
        }
        const Type* done = top.mType;
        open.pop_back();
        if (done)
            Of(done);
    }
}

const Layout* LayoutCache::WorkOut(const Type& type)
{
    const Layout* shared = nullptr;
    LayoutOfType visitor(*this, shared);
    type.Visit(&visitor);
    if (shared)
        return shared;
    const auto* record = visitor.mLayout.mFromParts ? dynamic_cast<const Template*>(&type) : nullptr;
    if (!record || !HasOverride(*record))
        return Keep(std::move(visitor.mLayout));
    // Where each override lies, and whether the parents' parts stay as they are with it.
    for (std::size_t i = 0; i < record->GetParentCount(); ++i)
        if (const Template* parent = record->GetParentAt(i); parent && Of(parent).mMemberCount != 0)
            NamesOf(*parent);
    MemberNames names;
    if (NamesFromParts(*record, visitor.mLayout, visitor.mLayout.mOwnOffsets, names))
    {
        const Layout* kept = Keep(std::move(visitor.mLayout));
        mNames[kept] = names;
        return kept;
    }
    // An override that changes where the members after it lie: from its slot on only, where it can.
    if (ReplacedSlot slot; FindReplacedSlot(*record, visitor.mLayout, slot))
    {
        LayoutOfType replaced(*this, shared, false, &slot);
        type.Visit(&replaced);
        // Not the parents' parts as they stand: names asked for again are listed member by member.
        replaced.mLayout.mFromParts = false;
        // A run through the record around the slot holds only where that slot is the one laid out anew.
        replaced.mLayout.mReplacedBy = slot.mStanding.size() <= 1 ? slot.mOverride : nullptr;
        replaced.mLayout.mReplacedPart = slot.mPart;
        names = {};
        if (slot.mFound &&
            NamesFromParts(*record, replaced.mLayout, replaced.mLayout.mOwnOffsets, names, &slot))
        {
            const Layout* kept = Keep(std::move(replaced.mLayout));
            mNames[kept] = names;
            return kept;
        }
    }
    LayoutOfType flat(*this, shared, true);
    type.Visit(&flat);
    return Keep(std::move(flat.mLayout));
}

const Property* LayoutCache::FirstOfName(const Template* record, std::string_view name)
{
    if (!record)
        return nullptr;
    const MemberNameTree::Node* first = MemberNameTree::Find(NamesOf(*record).mRoot, name);
    return first ? first->mValue.mProperty : nullptr;
}

const MemberNames& LayoutCache::NamesOf(const Template& record)
{
    if (const auto kept = mNames.find(&Of(&record)); kept != mNames.end())
        return kept->second;
    // Each open record and the next of its parents to look at; a record built from its parents' layouts
    // takes their names, so theirs come first.
    struct Open
    {
        const Template* mRecord;
        std::size_t mNextParent;
    };
    std::vector<Open> open{{&record, 0}};
    std::unordered_set<const Template*> opened{&record};
    while (!open.empty())
    {
        const Template* at = open.back().mRecord;
        const Layout& layout = Of(at);
        if (layout.mFromParts && open.back().mNextParent < at->GetParentCount())
        {
            const Template* parent = at->GetParentAt(open.back().mNextParent++);
            if (parent && !mNames.contains(&Of(parent)) && opened.insert(parent).second)
                open.push_back({parent, 0});
            continue;
        }
        open.pop_back();
        MemberNames names;
        std::vector<std::size_t> ownOffsets = layout.mOwnOffsets;
        if (!layout.mFromParts || !NamesFromParts(*at, layout, ownOffsets, names))
            names = ListedNames(*at);
        mNames[&layout] = names;
    }
    return mNames[&Of(&record)];
}

bool LayoutCache::FindReplacedSlot(const Template& record, const Layout& layout, ReplacedSlot& slot)
{
    std::unordered_set<std::string_view> own;
    bool found = false;
    for (std::size_t i = 0; const Property* property = record.GetPropertyAt(i, false); ++i)
    {
        const std::string_view name = property->GetName();
        if (!dynamic_cast<const PropertyOverride*>(property))
        {
            own.insert(name);
            continue;
        }
        if (own.contains(name))
            return false;
        // The first of the name in the parents' parts, which the override takes the place of.
        for (std::size_t p = 0; p < record.GetParentCount() && p < layout.mParentStarts.size(); ++p)
        {
            const Template* parent = record.GetParentAt(p);
            const Layout& part = Of(parent);
            const auto kept = parent && part.mMemberCount != 0 ? mNames.find(&part) : mNames.end();
            if (kept == mNames.end())
                continue;
            const MemberNameTree::Node* first = MemberNameTree::Find(kept->second.mRoot, name);
            if (!first)
                continue;
            if (Of(TypeOf(property)).Fits(Of(TypeOf(first->mValue.mProperty))))
                break;
            // An own member of a parent whose own members follow its parts as declared: those after it
            // are laid out again, and so can those after other such slots of the same parent.
            std::size_t k = 0;
            const Property* member = nullptr;
            while ((member = parent->GetPropertyAt(k, false)) != nullptr && member != first->mValue.mProperty)
                ++k;
            const bool ownMember = member && !dynamic_cast<const PropertyOverride*>(member) &&
                                   k < part.mOwnBefore.size() && part.mOwnInOrder;
            if (found)
            {
                if (slot.mRun || !ownMember || p != slot.mPart)
                    return false;
                slot.mOwn = std::min(slot.mOwn, k);
                slot.mStanding[k] = property;
                break;
            }
            found = true;
            slot.mPart = p;
            slot.mOverride = property;
            if (ownMember)
            {
                slot.mOwn = k;
                slot.mStanding[k] = property;
                break;
            }
            // Deeper in the parent's part: what follows the slot moves alike.
            slot.mRun = RunAround(*parent, name);
            if (!slot.mRun)
                return false;
            break;
        }
    }
    return found;
}

bool LayoutCache::NamesFromParts(const Template& type, const Layout& layout,
                                 std::vector<std::size_t>& ownOffsets, MemberNames& names,
                                 const ReplacedSlot* replaced)
{
    for (std::size_t i = 0; i < type.GetParentCount() && i < layout.mParentStarts.size(); ++i)
    {
        const Template* parent = type.GetParentAt(i);
        const Layout& part = Of(parent);
        if (!parent || part.mMemberCount == 0)
            continue;
        // A part that starts at a multiple of every alignment in it lies as the parent's own record, moved;
        // any other is laid out member by member from where its first member lies.
        const std::size_t start = layout.mParentStarts[i];
        if (start == 0 || (part.mMemberSpacing != 0 && start % part.mMemberSpacing == 0))
        {
            const auto kept = mNames.find(&part);
            if (kept == mNames.end())
                return false;
            MemberNames partNames = kept->second;
            if (replaced && replaced->mPart == i && replaced->mRun)
            {
                // The slot moved, and with it every member after it: only the offsets in front of where
                // it ended stay sure.
                const std::string_view name = replaced->mOverride->GetName();
                const MemberNameTree::Node* first = MemberNameTree::Find(partNames.mRoot, name);
                if (!first)
                    return false;
                const std::size_t size = Of(TypeOf(first->mValue.mProperty)).mSize;
                const std::size_t sure = partNames.IsExact(*first) && size != 0
                                             ? Add(first->mValue.mOffset + partNames.mShift, size)
                                             : replaced->mRun->mBefore.mEnd;
                partNames.mExactBelow = std::min(partNames.mExactBelow, sure);
                partNames.mRoot = mNameTree.Put(
                    partNames.mRoot, name,
                    {first->mValue.mProperty, replaced->mSlotOffset - start - partNames.mShift});
            }
            else if (replaced && replaced->mPart == i)
            {
                // The parent's own members from the replaced slot on lie where they were laid out again,
                // wherever the parent's names list them.
                for (std::size_t k = 0; k < replaced->mOffsets.size(); ++k)
                {
                    // An override of the parent's lies in an earlier slot, which kept its place.
                    const Property* member = parent->GetPropertyAt(replaced->mOwn + k, false);
                    if (k != 0 && dynamic_cast<const PropertyOverride*>(member))
                        continue;
                    const std::string_view name = member->GetName();
                    if (const MemberNameTree::Node* first = MemberNameTree::Find(partNames.mRoot, name);
                        first && first->mValue.mProperty == member)
                        partNames.mRoot =
                            mNameTree.Put(partNames.mRoot, name,
                                          {member, replaced->mOffsets[k] - start - partNames.mShift});
                }
            }
            AddNames(names, {partNames.mRoot, partNames.mShift + start, Add(partNames.mExactBelow, start)});
            continue;
        }
        ForEachMemberOf(*this, *parent, start, [&](const Property* property, std::size_t offset) {
            AddName(names, property, offset);
        });
    }
    // The names first listed by own properties, and the own override that stands in each place.
    std::unordered_set<std::string_view> own;
    std::unordered_map<std::string_view, std::size_t> placedOverrides;
    for (std::size_t i = 0; const Property* property = type.GetPropertyAt(i, false); ++i)
    {
        const std::string_view name = property->GetName();
        if (!dynamic_cast<const PropertyOverride*>(property))
        {
            if (!MemberNameTree::Find(names.mRoot, name))
            {
                AddName(names, property, ownOffsets[i]);
                own.insert(name);
            }
            continue;
        }
        const MemberNameTree::Node* first = MemberNameTree::Find(names.mRoot, name);
        if (!first)
        {
            ownOffsets[i] = 0; // It has no place: nothing of its name is inherited.
            continue;
        }
        if (own.contains(name) ||
            (!(replaced && replaced->Replaces(property)) &&
             (!Of(TypeOf(property)).Fits(Of(TypeOf(first->mValue.mProperty))) || !names.IsExact(*first))))
            return false;
        const std::size_t offset = first->mValue.mOffset + names.mShift;
        names.mRoot = mNameTree.Put(names.mRoot, name, {property, first->mValue.mOffset});
        ownOffsets[i] = offset;
        // An earlier override of the name is out of the list.
        if (const auto [placed, added] = placedOverrides.try_emplace(name, i); !added)
            ownOffsets[std::exchange(placed->second, i)] = 0;
    }
    return true;
}

MemberNames LayoutCache::ListedNames(const Template& record)
{
    MemberNames names;
    ForEachMemberOf(*this, record, 0,
                    [&](const Property* property, std::size_t offset) { AddName(names, property, offset); });
    return names;
}

void LayoutCache::AddName(MemberNames& names, const Property* property, std::size_t offset)
{
    const std::string_view name = property->GetName();
    if (!MemberNameTree::Find(names.mRoot, name))
        names.mRoot = mNameTree.Put(names.mRoot, name, {property, offset - names.mShift});
}

void LayoutCache::AddNames(MemberNames& names, const MemberNames& more)
{
    const std::size_t exactBelow = std::min(names.mExactBelow, more.mExactBelow);
    if (names.Size() == 0)
    {
        names = more;
        names.mExactBelow = exactBelow;
        return;
    }
    names.mExactBelow = exactBelow;
    if (more.Size() <= names.Size())
    {
        MemberNameTree::ForEach(more.mRoot, [&](const MemberNameTree::Node& node) {
            AddName(names, node.mValue.mProperty, node.mValue.mOffset + more.mShift);
        });
        return;
    }
    // The larger set is taken over, and every name of the smaller one, which comes first, put into it.
    MemberNames joined = more;
    joined.mExactBelow = exactBelow;
    MemberNameTree::ForEach(names.mRoot, [&](const MemberNameTree::Node& node) {
        joined.mRoot =
            mNameTree.Put(joined.mRoot, node.mKey,
                          {node.mValue.mProperty, node.mValue.mOffset + names.mShift - joined.mShift});
    });
    names = joined;
}

std::size_t SlotRun::EndAfter(std::size_t end) const
{
    const std::size_t rest = end % mEnds.size();
    return Add(mEnds[rest], end - rest);
}

const SlotRun* LayoutCache::RunAround(const Template& record, std::string_view name)
{
    // Down through the parts that hold the first of the name to the record whose own member it is, then
    // back up, each run from the one below it.
    struct Step
    {
        const Template* mRecord;
        std::size_t mPart;
    };
    std::vector<Step> down;
    std::unordered_set<const Template*> met;
    const SlotRun* below = nullptr;
    for (const Template* at = &record;;)
    {
        const Layout& layout = Of(at);
        if (const auto kept = mRuns.find({&layout, name}); kept != mRuns.end())
        {
            below = kept->second.get();
            break;
        }
        const MemberNameTree::Node* first = MemberNameTree::Find(NamesOf(*at).mRoot, name);
        std::size_t own = 0;
        const Property* property = nullptr;
        while (first && (property = at->GetPropertyAt(own, false)) != nullptr &&
               property != first->mValue.mProperty)
            ++own;
        std::unique_ptr<SlotRun> run;
        if (property && !dynamic_cast<const PropertyOverride*>(property))
        {
            run = std::make_unique<SlotRun>();
            if (!WorkOutRun(*at, name, 0, nullptr, own, *run))
                run.reset();
        }
        else if (first && met.insert(at).second)
        {
            // In the part of the first parent that lists the name, as the record's names take it.
            const Template* next = nullptr;
            for (std::size_t q = 0; !next && q < at->GetParentCount(); ++q)
                if (const Template* parent = at->GetParentAt(q);
                    parent && Of(parent).mMemberCount != 0 &&
                    MemberNameTree::Find(NamesOf(*parent).mRoot, name))
                {
                    down.push_back({at, q});
                    next = parent;
                }
            if (next)
            {
                at = next;
                continue;
            }
        }
        below = run.get();
        mRuns[{&layout, name}] = std::move(run);
        break;
    }
    for (std::size_t i = down.size(); i-- > 0;)
    {
        std::unique_ptr<SlotRun> run;
        if (below)
        {
            run = std::make_unique<SlotRun>();
            if (!WorkOutRun(*down[i].mRecord, name, down[i].mPart, below, 0, *run))
                run.reset();
        }
        below = run.get();
        mRuns[{&Of(down[i].mRecord), name}] = std::move(run);
    }
    return below;
}

bool LayoutCache::WorkOutRun(const Template& record, std::string_view name, std::size_t part,
                             const SlotRun* below, std::size_t own, SlotRun& run)
{
    // A run whose alignments have a larger common multiple is laid out member by member instead.
    constexpr std::size_t kLargestSpacing = 256;
    const Layout& layout = Of(&record);
    // Only a record that is its parents' parts followed by its own members, with no override in the
    // place of one of those, has its members where the run says.
    if (!layout.mOwnInOrder || (below && !layout.mFromParts && !layout.mReplacedBy))
        return false;
    std::vector<const Layout*> parts;
    std::size_t first = own + 1;
    if (below)
    {
        // The record's part holds the slot: it must lie as the parent's own record, moved, with nothing
        // replaced but that slot.
        if (layout.mReplacedBy &&
            (layout.mReplacedPart != part || std::string_view(layout.mReplacedBy->GetName()) != name))
            return false;
        if (part >= layout.mPartBefore.size())
            return false;
        const Layout::Before& before = layout.mPartBefore[part];
        const Layout& holder = Of(record.GetParentAt(part));
        if (before.mEnd != 0 && (holder.mMemberSpacing == 0 || before.mEnd % holder.mMemberSpacing != 0))
            return false;
        run.mBefore = {Add(before.mEnd, below->mBefore.mEnd),
                       std::max(before.mMemberAlignment, below->mBefore.mMemberAlignment),
                       LeastCommonMultiple(before.mMemberSpacing, below->mBefore.mMemberSpacing),
                       before.mMemberCount + below->mBefore.mMemberCount};
        run.mCount = below->mCount;
        run.mMemberAlignment = below->mMemberAlignment;
        run.mMemberSpacing = below->mMemberSpacing;
        for (std::size_t j = part + 1; j < record.GetParentCount(); ++j)
            if (const Layout& later = Of(record.GetParentAt(j)); later.mMemberCount != 0)
            {
                parts.push_back(&later);
                run.mCount += later.mMemberCount;
                run.mMemberAlignment = std::max(run.mMemberAlignment, later.mMemberAlignment);
                run.mMemberSpacing = LeastCommonMultiple(run.mMemberSpacing, later.mMemberSpacing);
            }
        first = 0;
    }
    else
    {
        if (own >= layout.mOwnBefore.size())
            return false;
        run.mBefore = layout.mOwnBefore[own];
    }
    std::vector<const Layout*> members;
    for (std::size_t k = first; const Property* property = record.GetPropertyAt(k, false); ++k)
        if (!dynamic_cast<const PropertyOverride*>(property))
        {
            const Layout& member = Of(TypeOf(property));
            members.push_back(&member);
            ++run.mCount;
            run.mMemberAlignment = std::max(run.mMemberAlignment, member.mAlignment);
            run.mMemberSpacing = LeastCommonMultiple(run.mMemberSpacing, member.mAlignment);
        }
    if (run.mMemberSpacing == 0 || run.mMemberSpacing > kLargestSpacing)
        return false;
    run.mEnds.resize(run.mMemberSpacing);
    for (std::size_t rest = 0; rest < run.mEnds.size(); ++rest)
    {
        std::size_t end = below ? below->EndAfter(rest) : rest;
        for (const Layout* later : parts)
        {
            if (end != 0 && (later->mMemberSpacing == 0 || end % later->mMemberSpacing != 0))
                return false;
            end = Add(end, later->mEnd);
        }
        for (const Layout* member : members)
            end = Add(RoundUp(end, member->mAlignment), member->mSize);
        // Near the largest size the ends would no longer move alike.
        if (end > kSaturated / 2)
            return false;
        run.mEnds[rest] = end;
    }
    return true;
}

const Layout* LayoutCache::Keep(Layout layout)
{
    return &mStore.emplace_back(std::move(layout));
}

} // namespace QuorAssets2009
