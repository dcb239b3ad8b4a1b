#pragma once

#include "foundation/PersistentTree.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// \file
/// Where each value stands in a binary value image. A record is laid out flat: the members of its
/// inherited properties in the order of `Template::GetInheritedProperties` (parents first, an override in
/// the place of what it overrides), each at a multiple of its alignment from the record's start. The image
/// writers, the reader and the header generators all take sizes, alignments and positions from here.
///
/// The part of a record that a parent's members take is laid out as a record of the parent itself, moved
/// to where it starts, whenever that start is a multiple of every alignment among those members: so the
/// first parent's part always is. A cache that lays out shapes only (see `LayoutCache`) builds a record
/// from its parents' layouts that way, and keeps no member lists. An override changes nothing of where
/// the members lie as long as its type is laid out like the one it overrides. One laid out otherwise, in
/// the place of a member of a parent's part that lies as the parent's record keeps the part up to that
/// member as it is and moves what follows by what the new member takes, worked out once per residue of
/// the alignments after it rather than member by member.

namespace QuorAssets2009
{

class ModelChange;
class Property;
class Type;
class Template;
class AttributeProperty;

/// The two arrangements of a value image.
enum class ImageFormat
{
    /// `ValueBinaryWriter`'s, which `ValueBinaryReader` reads: every value is padded to its alignment before
    /// and after, strings, references and dynamic arrays included.
    Blocks,
    /// `IValueBinaryWriter`'s: scalars are padded before only, and strings, references and the count and
    /// offset of a dynamic array are put where the previous value ended.
    Windows,
};

/// What a value of a type puts inline.
enum class LayoutKind
{
    /// Nothing: custom types, types without a base, functions and relations, whose values are not stored.
    Empty,
    Bool,
    Number,
    /// A 32-bit offset to the characters.
    String,
    /// A 32-bit offset to the target's block, or 0.
    Reference,
    FixedArray,
    /// A 32-bit count and a 32-bit offset to the elements.
    DynamicArray,
    Record,
};

struct Layout;

/// One inherited property of a template, in the order in which a record of it is laid out.
struct LayoutMember
{
    /// The property; null for a property of another kind, which takes no room.
    const AttributeProperty* mProperty = nullptr;
    /// Its full name, by which a record value names the member's attribute instance.
    std::string mName;
    /// Where a record value made from the template keeps that attribute instance: its full names in byte
    /// order, each once.
    std::size_t mSlot = 0;
    /// The declared type, or null.
    const Type* mType = nullptr;
    const Layout* mLayout = nullptr;
    /// From the start of the record.
    std::size_t mOffset = 0;
};

/// The place a value of one type takes inline, in one format. Sizes include the padding that the format
/// writes after a value; a value starts at a multiple of its alignment.
struct Layout
{
    LayoutKind mKind = LayoutKind::Empty;
    std::size_t mSize = 0;
    /// At least 1; a type's alignment of 0 means no padding.
    std::size_t mAlignment = 1;
    /// The bytes of a scalar value.
    std::size_t mValueSize = 0;

    /// Arrays: the content type and its layout; the dimension of a fixed array.
    const Type* mContent = nullptr;
    const Layout* mElement = nullptr;
    std::size_t mDimension = 0;
    /// Dynamic arrays: the array type's alignment, to which the elements are padded at their end.
    std::size_t mDataAlignment = 1;

    /// Records: the template and its members; none in a cache that lays out shapes only.
    const Template* mTemplate = nullptr;
    std::vector<LayoutMember> mMembers;
    /// The number of distinct member names; 0 in a cache that lays out shapes only.
    std::size_t mSlotCount = 0;
    /// Records: the number of inherited properties, which is that of `mMembers` where they are listed.
    std::size_t mMemberCount = 0;
    /// Records: where the last member ends, before the padding to the record's alignment.
    std::size_t mEnd = 0;
    /// Records: the largest alignment among the members (1 without any), and the least common multiple
    /// of them all, 0 where that passes what a size holds. A record's part that starts at a multiple of
    /// the second is laid out as this record, moved.
    std::size_t mMemberAlignment = 1;
    std::size_t mMemberSpacing = 1;

    /// Records, in a cache that lays out shapes only: per parent, how far the members of its part lie
    /// from where a record of the parent itself puts them (0 for a parent without members).
    std::vector<std::size_t> mParentStarts;
    /// Records, in a cache that lays out shapes only: per own property (`GetPropertyAt(i, false)`), the
    /// offset of its member (for an override, of the member that it takes the place of; 0 where it has
    /// none in the list).
    std::vector<std::size_t> mOwnOffsets;
    /// Records, in a cache that lays out shapes only: whether the layout was built from the parents'
    /// layouts rather than member by member.
    bool mFromParts = false;

    /// What the members of a record before one of its own properties come to.
    struct Before
    {
        std::size_t mEnd = 0;
        std::size_t mMemberAlignment = 1;
        std::size_t mMemberSpacing = 1;
        std::size_t mMemberCount = 0;
    };
    /// Records, in a cache that lays out shapes only: per own property, what the members before it come
    /// to, from which a child whose override changes that member's layout lays out the rest again. Empty
    /// where the record's list is not its parents' parts followed by its own members.
    std::vector<Before> mOwnBefore;
    /// Records built from their parents' layouts: per parent, what the members before its part come to.
    std::vector<Before> mPartBefore;
    /// Records built from their parents' parts with one slot of part `mReplacedPart` laid out anew: the
    /// override that stands there. Null otherwise.
    const Property* mReplacedBy = nullptr;
    std::size_t mReplacedPart = 0;
    /// Records built from their parents' layouts: whether the own members follow the parts in the order
    /// of declaration, each laid out as its own type.
    bool mOwnInOrder = false;

    /// Whether a value of this layout can stand where one of `declared` is expected.
    bool Fits(const Layout& declared) const
    {
        return mSize == declared.mSize && mAlignment == declared.mAlignment;
    }

    /// The bytes that `count` elements of a dynamic array take out of line, padding included.
    std::size_t DataSize(std::size_t count) const;
};

/// The padding that brings `position` to a multiple of `alignment`; none for an alignment of 0 or 1.
inline std::size_t PaddingFor(std::uint64_t position, std::size_t alignment)
{
    if ((alignment & (alignment - 1)) == 0) // A power of two, or 0.
        return alignment == 0 ? 0 : static_cast<std::size_t>(-position & (alignment - 1));
    const std::uint64_t rest = position % alignment;
    return rest == 0 ? 0 : static_cast<std::size_t>(alignment - rest);
}

/// `position` rounded up to a multiple of `alignment`, saturating instead of wrapping.
std::size_t RoundUp(std::size_t position, std::size_t alignment);

/// What a `LayoutCache` keeps of each record.
enum class LayoutDetail
{
    /// Every member, as the image writers and the reader visit them.
    Members,
    /// Sizes, alignments, the starts of the parents' parts and the offsets of the own members, each
    /// record worked out from its parents' layouts: laying out every record of a line of parents then
    /// costs what each one adds, not all that it inherits.
    Shapes,
};

/// The first inherited property of a name in a record, and where its member lies (less the shift of the
/// set that holds it).
struct NamedMember
{
    const Property* mProperty = nullptr;
    std::size_t mOffset = 0;
};

/// Member names in byte order.
struct MemberNameOrder
{
    static bool Less(std::string_view a, std::string_view b) { return a < b; }
    static std::uint64_t Priority(std::string_view name);
};

using MemberNameTree = PersistentTree<std::string_view, NamedMember, MemberNameOrder>;

/// Each name of a record's inherited properties with the first of them, which an override of the name
/// in a child takes the place of. A child's set grows from its first parent's without a copy, and its
/// members lie `mShift` bytes further than the nodes say.
struct MemberNames
{
    const MemberNameTree::Node* mRoot = nullptr;
    std::size_t mShift = 0;
    /// The offsets at or past this one (with the shift) may be where a member lay before a slot in front
    /// of it was laid out anew: only those below it are sure.
    std::size_t mExactBelow = static_cast<std::size_t>(-1);

    /// Whether the offset of `node`, a node of this set, is where its member lies.
    bool IsExact(const MemberNameTree::Node& node) const
    {
        return node.mValue.mOffset + mShift < mExactBelow;
    }

    std::size_t Size() const { return MemberNameTree::SizeOf(mRoot); }
};

/// The members of a record around the first of one name: what those before it come to, and where those
/// after it end for each place where it could end.
struct SlotRun
{
    Layout::Before mBefore;
    std::size_t mCount = 0;
    std::size_t mMemberAlignment = 1;
    /// The least common multiple of the alignments after the slot, which is the size of `mEnds`.
    std::size_t mMemberSpacing = 1;
    /// Per `r` below the spacing: where the members after the slot end when the slot ends at `r`.
    std::vector<std::size_t> mEnds;

    /// Where the members after the slot end when the slot ends at `end`: moved by a multiple of every
    /// alignment among them, they move alike.
    std::size_t EndAfter(std::size_t end) const;
};

/// How a record is laid out whose overrides of another layout than the members they replace take the
/// places of own members of one parent whose part lies as that parent's record, moved (the part up to
/// the first of them as it stands, the rest laid out again), or whose one such override takes the place
/// of a member deeper in a parent's part. Found by `LayoutCache::FindReplacedSlot`.
struct ReplacedSlot
{
    /// The index of the parent, and of its own property whose member the override replaces.
    std::size_t mPart = 0;
    std::size_t mOwn = 0;
    const Property* mOverride = nullptr;
    /// The layout of the parent's part from that own property on, in the record: where each own
    /// property of the parent from `mOwn` on lies (0 for an override, which has none of its own).
    std::vector<std::size_t> mOffsets;
    /// Whether the part lies as the parent's record, so that the slot could be replaced.
    bool mFound = false;
    /// Where the slot is not an own member of the parent: the members around it, which move alike.
    const SlotRun* mRun = nullptr;
    /// Where the override's member lies.
    std::size_t mSlotOffset = 0;
    /// Where the slots are own members of the parent: the override that stands in each, by the index of
    /// the member (from `mOwn` on).
    std::map<std::size_t, const Property*> mStanding;

    /// Whether `property` is an override laid out in a slot of its own here.
    bool Replaces(const Property* property) const
    {
        if (property == mOverride)
            return true;
        for (const auto& [own, standing] : mStanding)
            if (standing == property)
                return true;
        return false;
    }
};

/// The layouts of types in one format, each worked out once. What a template's layout depends on (its
/// inherited properties, their types, the alignments) is read when it is first asked for; `Refresh` drops
/// everything once the model has changed.
class LayoutCache
{
public:
    explicit LayoutCache(ImageFormat format, LayoutDetail detail = LayoutDetail::Members)
        : mFormat(format), mDetail(detail)
    {
    }
    /// A copy starts empty.
    LayoutCache(const LayoutCache& other) : mFormat(other.mFormat), mDetail(other.mDetail) {}
    LayoutCache& operator=(const LayoutCache& other);

    ImageFormat GetFormat() const { return mFormat; }
    LayoutDetail GetDetail() const { return mDetail; }

    /// The layout of `type`; the empty layout for null. It lives until the next `Refresh` that finds the
    /// model changed. A type met again while its own layout is being worked out, which only a type that
    /// contains itself can cause, is laid out as empty.
    const Layout& Of(const Type* type);

    /// Forgets every layout when the model of `type`, the type about to be laid out, is another or has
    /// changed since they were worked out, or when they were worked out from types of other models too:
    /// the counts of two registries never join, so a change to the other one would go unseen.
    void Refresh(const Type* type);

    /// Whether the layout of `type` is being worked out: met again, it stands for an empty one.
    bool IsOpen(const Type* type) const;

    /// The first of the inherited properties of `record` that is named `name` (a short name), or null:
    /// the one that an override of that name in a child of `record` takes the place of. Found through
    /// the parents' parts, without listing what `record` inherits.
    const Property* FirstOfName(const Template* record, std::string_view name);

private:
    const Layout* WorkOut(const Type& type);
    /// Works out the layouts that the layout of `type` is made of, the innermost first, with a list of
    /// its own instead of a call per level: a type may nest more deeply than the stack reaches.
    void WorkOutParts(const Type& type);
    /// Whether the layout of `type` is known, or being worked out.
    bool IsKnown(const Type* type) const;
    const Layout* Keep(Layout layout);

    ImageFormat mFormat;
    LayoutDetail mDetail;
    std::weak_ptr<ModelChange> mFor;
    std::uint64_t mStamp = 0;
    /// A layout was worked out for a type of a model other than `mFor`'s.
    bool mMixed = false;
    /// A layout and how often its type itself had changed then.
    struct Known
    {
        const Layout* mLayout; ///< Null while it is being worked out.
        std::uint64_t mOwnChanges;
    };
    /// Aliases share their base's layout where they can.
    std::unordered_map<const Type*, Known> mLayouts;
    std::deque<Layout> mStore;

    /// The names of `record`, each record's worked out once, its parents' first, with a list of its own.
    const MemberNames& NamesOf(const Template& record);
    /// The names of the record `layout` of `type`, built from its parents' layouts: from the names of
    /// each parent, which are kept already, and from its own properties. The offsets of its overrides
    /// are set in `ownOffsets`. False where the record cannot keep its parents' parts as they are: an
    /// override of another layout than the member it replaces, or of a member of the record's own.
    bool NamesFromParts(const Template& type, const Layout& layout, std::vector<std::size_t>& ownOffsets,
                        MemberNames& names, const ReplacedSlot* replaced = nullptr);
    /// Whether `layout`, `record`'s built from its parents' parts without regard to its overrides, can be
    /// laid out again with only a slot of one part replaced; what to lay out then.
    bool FindReplacedSlot(const Template& record, const Layout& layout, ReplacedSlot& slot);
    /// The names of `record` from its list of inherited properties, member by member.
    MemberNames ListedNames(const Template& record);
    /// Adds `property` at `offset` unless `names` holds its name already.
    void AddName(MemberNames& names, const Property* property, std::size_t offset);
    /// Adds the names of `more` that `names` does not hold.
    void AddNames(MemberNames& names, const MemberNames& more);

    /// The members around the first of `name` in `record`, each worked out once from those of the part
    /// that holds it, with a list of its own; null where the record is not its parents' parts as they
    /// stand or its layout does not follow from theirs without laying out each member.
    const SlotRun* RunAround(const Template& record, std::string_view name);
    /// `RunAround` of one record and name, from the run around it in the record's part `part` (`below`),
    /// or, without one, around the record's own member `own`.
    bool WorkOutRun(const Template& record, std::string_view name, std::size_t part, const SlotRun* below,
                    std::size_t own, SlotRun& run);

    MemberNameTree mNameTree;
    std::unordered_map<const Layout*, MemberNames> mNames;
    struct RunKey
    {
        const Layout* mLayout;
        std::string_view mName;
        bool operator==(const RunKey&) const = default;
    };
    struct RunKeyHash
    {
        std::size_t operator()(const RunKey& key) const
        {
            return std::hash<const void*>()(key.mLayout) ^ (std::hash<std::string_view>()(key.mName) << 1);
        }
    };
    /// Null where no run follows.
    std::unordered_map<RunKey, std::unique_ptr<SlotRun>, RunKeyHash> mRuns;
};

} // namespace QuorAssets2009
