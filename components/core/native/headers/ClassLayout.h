#pragma once

#include "foundation/PersistentTree.h"
#include "native/headers/Lineage.h"
#include "native/images/Layout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

class Enumeration;
class Property;
class PropertyOverride;
class Template;
class Type;

/// A class without members at an offset (in a set of `EmptyParts`, less the set's shift).
using EmptyPart = std::pair<const Template*, std::size_t>;

/// The order of empty parts: by class, then by offset.
struct EmptyPartOrder
{
    static bool Less(const EmptyPart& a, const EmptyPart& b);
    static std::uint64_t Priority(const EmptyPart& part);
};

struct NoValue
{
};

using EmptyPartTree = PersistentTree<EmptyPart, NoValue, EmptyPartOrder>;

/// Classes without members, each at an offset, each pair once: a set that the plans holding the same pairs
/// share, whose pairs lie `mShift` bytes further than their nodes say, so that a class takes over the set
/// of a base or a member wherever it holds it without copying it.
struct EmptyParts
{
    const EmptyPartTree::Node* mRoot = nullptr;
    std::size_t mShift = 0;

    std::size_t Size() const { return EmptyPartTree::SizeOf(mRoot); }
    /// The same pairs, `by` bytes further.
    EmptyParts Moved(std::size_t by) const { return {mRoot, mShift + by}; }
};

/// Places in a record's list of inherited properties.
struct ListPlaceOrder
{
    static bool Less(std::size_t a, std::size_t b) { return a < b; }
    static std::uint64_t Priority(std::size_t place) { return MixBits(place); }
};

/// The properties of a record's list that a wrapper class visits to some effect, by their places.
using AccessorTree = PersistentTree<std::size_t, Property*, ListPlaceOrder>;
/// Where each name is first listed.
using FirstPlaceTree = PersistentTree<std::string_view, std::size_t, MemberNameOrder>;

/// What a wrapper class of a record with one base at most writes accessors for: the first property of each
/// name in its list of inherited properties, less those whose visit writes nothing (overrides that keep
/// their member's type). A child's sets grow from its parent's without a copy.
struct WrapperAccessors
{
    const AccessorTree::Node* mEntries = nullptr;
    const FirstPlaceTree::Node* mFirstPlaces = nullptr;
    /// The length of the list.
    std::size_t mCount = 0;
};

/// How a compiler lays out a generated layout class, and whether that agrees with the image.
struct ClassPlan
{
    std::size_t mSize = 0;
    /// Where the last member ends: a derived class may put its own members from there on, into the tail
    /// padding of this one, as the image does.
    std::size_t mDataSize = 0;
    std::size_t mAlignment = 1;
    /// The template's own `GetAlignment`, which its class declares.
    int mDeclaredAlignment = 0;
    /// True when the natural placement differs from the image's: the class is then packed, and the bytes
    /// before each own member are declared.
    bool mPacked = false;
    /// The padding before each own property, in declaration order (0 where none is declared).
    std::vector<std::size_t> mPadding;
    /// A parent that the image starts at an offset that is no multiple of its class's alignment, where no
    /// class can put it; null when there is none.
    const Template* mMisplacedParent = nullptr;
    /// Per own property of a packed class: whether its member lies at an offset that is no multiple of its
    /// alignment, so that a reference to it needs a type aligned to 1.
    std::vector<bool> mUnaligned;
    /// Where the class holds classes without members (parents that take no room, itself when it has
    /// none): a compiler never puts two of one class at the same address.
    EmptyParts mEmptyParts;
    /// A class without members that the image would put twice at the same place, where a compiler moves
    /// one of them; null when there is none.
    const Template* mEmptyClash = nullptr;
};

/// Compares the classes of the layout headers with the records of `ValueBinaryWriter`'s images, whose
/// positions come from the image layout. The compiler is taken to follow the common ABI of the
/// platforms the tests build on: a base class's tail padding is reused, `#pragma pack` places bases
/// without alignment, and an `alignas` of the class is kept under it.
///
/// One is made for each header, and keeps every answer for the rest of it: what a chain of aliases,
/// enumerations or arrays comes to is walked once, however many types stand on it, and a class is
/// planned once, after the classes it holds and derives from, with lists of its own instead of a call
/// per level, so that chains of any length cost their length.
class ClassLayout
{
public:
    explicit ClassLayout(const Template* root) : mRoot(root) {}

    const ClassPlan& Plan(const Template* record);

    /// `BehindAliases`, kept.
    Type* Behind(const Type* type);

    /// `StorageOf`, kept.
    Type* Storage(const Enumeration* enumeration);

    /// `ScalarSize`, with the storage of an enumeration kept.
    std::size_t ScalarSizeOf(const Type* type);

    /// Whether a member of `type` holds records, functions or relations that take no room in an image, or
    /// types that nothing defines, behind aliases and arrays, while a class gives each at least a byte.
    bool TakesNoRoom(const Type* type);

    /// Whether the elements of an array of `content` are dynamic arrays, or fixed arrays of them, that the
    /// image aligns less than their 32-bit count and offset.
    bool UnderAlignedCounts(const Type* content);

    /// The bytes and the alignment of a member declared for a property of `type`.
    std::pair<std::size_t, std::size_t> Member(const Type* type);

    /// The first parent of `record` (other than the root) from which another of its parents derives, or
    /// null.
    const Template* ParentOfAnother(const Template* record)
    {
        return mLineage.ParentOfAnother(record, mRoot);
    }

    /// Whether `override` gives its member another type than the property it stands for, the first of its
    /// name that the parents of its template list: another type behind aliases, or another alignment.
    bool ChangesType(const PropertyOverride* override);

    /// What the wrapper class of `record` visits, in the order of its list: worked out from its parent's
    /// when it has one parent, so that a line of parents costs what each one adds.
    const AccessorTree::Node* WrapperEntries(const Template* record);

    /// The first inherited property of `record` named `name`, which an override of it takes the place of.
    const Property* FirstOfName(const Template* record, std::string_view name)
    {
        return mImage.FirstOfName(record, name);
    }

    /// The alignment that an image gives a value of `type`.
    std::size_t ImageAlignment(const Type* type) { return mImage.Of(type).mAlignment; }

    /// For the elements of an array of `content` that are scalars, or fixed arrays of them, that an image
    /// spaces wider than their size: the bytes after the innermost scalar, which a header declares in a
    /// struct around the value; otherwise 0.
    std::size_t ElementPadding(const Type* content);

    /// For a fixed array `array` whose image is longer than its elements, which happens where the array's
    /// type is aligned beyond their spacing: the bytes after the last element, which a header declares in
    /// a struct around the elements when the array is an element itself; otherwise 0.
    std::size_t ArrayTail(const Type* array);

private:
    using Span = std::pair<std::size_t, std::size_t>;

    std::pair<std::size_t, std::size_t> Element(const Type* content);
    /// The type whose member the member of `type` is made of (behind aliases, the storage of an
    /// enumeration that is no integer, the elements of a fixed array), or null where it is made of none.
    const Type* MemberPart(const Type* type);
    /// The member of `type`, once that of its `MemberPart` is known.
    Span WorkOutMember(const Type* type);
    /// The record that a member of `type` holds, behind the parts of `MemberPart`; null for none.
    const Template* HeldRecord(const Type* type);
    /// Plans `record` once the classes that it holds and derives from are planned.
    ClassPlan WorkOutPlan(const Template* record);
    /// Adds the empty parts of a member of `type` at `at` to `parts`, noting the first clash in `plan`.
    void AddEmptyParts(const Type* type, std::size_t at, EmptyParts& parts, ClassPlan& plan);
    /// Adds the pairs of `more` to `parts` as if one by one in their order, noting in `plan` the class of
    /// the first that `parts` holds already. The smaller set is the one walked.
    void Join(EmptyParts& parts, const EmptyParts& more, ClassPlan& plan);
    /// Whether a wrapper class's visit of `property` in its list writes anything.
    bool WritesAccessors(const Property* property);
    /// The wrapper's entries of `record` from its own properties, after those of a list `from`.
    WrapperAccessors GrownAccessors(const Template* record, WrapperAccessors from);
    /// The wrapper's entries of `record` from its list of inherited properties.
    WrapperAccessors ListedAccessors(const Template* record);
    /// Adds `property` at the end of the list of `accessors`: an entry where it is the first of its name.
    void AddListed(WrapperAccessors& accessors, Property* property);
    /// `parts` with the pair of `part` and `at`; `added` tells whether it was new.
    EmptyParts With(const EmptyParts& parts, const Template* part, std::size_t at, bool& added);

    const Template* mRoot;
    LayoutCache mImage{ImageFormat::Blocks, LayoutDetail::Shapes};
    Lineage mLineage;
    EmptyPartTree mEmptyTree;
    std::unordered_map<const Template*, ClassPlan> mPlans;
    std::unordered_map<const Type*, Type*> mBehind;
    /// Behind every alias, enumerations included.
    std::unordered_map<const Type*, Type*> mUnderneath;
    std::unordered_map<const Type*, Span> mMembers;
    std::unordered_map<const Type*, Span> mElements;
    std::unordered_map<const Type*, const Template*> mHeldRecords;
    std::unordered_map<const Type*, bool> mNoRoom;
    std::unordered_map<const Type*, bool> mUnderAligned;
    std::unordered_map<const Type*, std::size_t> mElementPadding;
    std::unordered_map<const PropertyOverride*, bool> mChangesType;
    AccessorTree mAccessorTree;
    FirstPlaceTree mFirstPlaceTree;
    std::unordered_map<const Template*, WrapperAccessors> mWrapperAccessors;
};

} // namespace QuorAssets2009
