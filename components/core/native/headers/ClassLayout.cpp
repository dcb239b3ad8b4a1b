#include "native/headers/ClassLayout.h"

#include "native/headers/HeaderDependencies.h"

#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/ScalarTypes.h>
#include <QuorAssets/model/types/Template.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <typeinfo>
#include <unordered_set>

namespace QuorAssets2009
{

namespace
{

using Span = std::pair<std::size_t, std::size_t>;

std::size_t RoundTo(std::size_t position, std::size_t alignment)
{
    return alignment > 1 ? RoundUp(position, alignment) : position;
}

/// The own properties that a class declares members for, in declaration order (null for the others).
std::vector<const AttributeProperty*> OwnMembers(const Template* record)
{
    std::vector<const AttributeProperty*> members;
    // Every declared property, as a value holds them: a version may declare an older and a newer
    // definition of one name, which the by-name count counts once.
    for (std::size_t i = 0; const Property* property = record->GetPropertyAt(i, false); ++i)
    {
        members.push_back(dynamic_cast<const PropertyOverride*>(property)
                              ? nullptr
                              : dynamic_cast<const AttributeProperty*>(property));
    }
    return members;
}

/// The answer kept in `known` for `type`, worked out first for the types after it along `next` that have
/// none yet, the farthest first, and then for it: `compute` is given a type and the answer of the type
/// after it (null where that has none). A list takes the place of a call per step, so a chain of any
/// length is walked once; one that came back to a type on it would end there.
template <class Value, class Next, class Compute>
Value Chained(std::unordered_map<const Type*, Value>& known, const Type* type, Next next, Compute compute)
{
    if (const auto found = known.find(type); found != known.end())
        return found->second;
    std::vector<const Type*> chain;
    std::unordered_set<const Type*> onChain;
    for (const Type* at = type; at && !known.contains(at) && onChain.insert(at).second; at = next(at))
        chain.push_back(at);
    for (auto at = chain.rbegin(); at != chain.rend(); ++at)
    {
        const auto after = known.find(next(*at));
        known.emplace(*at, compute(*at, after != known.end() ? &after->second : nullptr));
    }
    const auto found = known.find(type);
    return found != known.end() ? found->second : compute(type, nullptr);
}

/// What `type` stands for behind the aliases that `through` follows: the answer of its base, or itself.
template <class Through>
Type* Beneath(std::unordered_map<const Type*, Type*>& known, const Type* type, Through through)
{
    const auto base = [&through](const Type* at) -> const Type* {
        const Alias* alias = through(at);
        return alias ? alias->GetBaseType() : nullptr;
    };
    return Chained(known, type, base, [&](const Type* at, Type* const* below) {
        const Alias* alias = through(at);
        return alias ? (below ? *below : alias->GetBaseType()) : const_cast<Type*>(at);
    });
}

} // namespace

Type* ClassLayout::Behind(const Type* type)
{
    return Beneath(mBehind, type, [](const Type* at) {
        return at && typeid(*at) == typeid(Alias) ? static_cast<const Alias*>(at) : nullptr;
    });
}

bool ClassLayout::ChangesType(const PropertyOverride* override)
{
    // Asked of every override that a class inherits, so kept.
    if (const auto known = mChangesType.find(override); known != mChangesType.end())
        return known->second;
    // What the override takes the place of: the first member of its name in the first parent that has one.
    const Template* owner = override->GetTemplate();
    const AttributeProperty* overridden = nullptr;
    const std::string_view name = override->GetName();
    for (std::size_t i = 0; owner && !overridden && i < owner->GetParentCount(); ++i)
        overridden = dynamic_cast<const AttributeProperty*>(FirstOfName(owner->GetParentAt(i), name));
    Type* now = override->GetType();
    Type* before = overridden ? overridden->GetType() : nullptr;
    const bool changes =
        now && before && (Behind(now) != Behind(before) || now->GetAlignment() != before->GetAlignment());
    mChangesType.emplace(override, changes);
    return changes;
}

bool ClassLayout::WritesAccessors(const Property* property)
{
    // The library's overrides that keep the type visit `VisitPropertyOverride`, which writes nothing; a
    // client's own kind of property may do anything in its visit.
    if (typeid(*property) == typeid(PropertyOverride))
        return ChangesType(static_cast<const PropertyOverride*>(property));
    return true;
}

const AccessorTree::Node* ClassLayout::WrapperEntries(const Template* record)
{
    if (const auto known = mWrapperAccessors.find(record); known != mWrapperAccessors.end())
        return known->second.mEntries;
    // Up the line of single parents to one whose entries are known, or whose list is not its parent's
    // with its own properties added: no parent, several, or a circle of parents.
    std::vector<const Template*> line{record};
    std::unordered_set<const Template*> met{record};
    bool circle = false;
    for (const Template* at = record; at->GetParentCount() == 1;)
    {
        const Template* parent = at->GetParentAt(0);
        if (!parent || mWrapperAccessors.contains(parent))
            break;
        if (!met.insert(parent).second)
        {
            circle = true;
            break;
        }
        line.push_back(parent);
        at = parent;
    }
    for (std::size_t i = line.size(); i-- > 0;)
    {
        const Template* at = line[i];
        const Template* parent = at->GetParentCount() == 1 ? at->GetParentAt(0) : nullptr;
        WrapperAccessors accessors;
        if (circle || at->GetParentCount() > 1)
            accessors = ListedAccessors(at);
        else if (!parent)
            accessors = GrownAccessors(at, {});
        else
            accessors = GrownAccessors(at, mWrapperAccessors.at(parent));
        mWrapperAccessors.emplace(at, accessors);
    }
    return mWrapperAccessors.at(record).mEntries;
}

WrapperAccessors ClassLayout::GrownAccessors(const Template* record, WrapperAccessors from)
{
    // As the list is made: an own property is added unless it overrides, and an override takes the
    // place of the first of its name listed so far, or none.
    WrapperAccessors accessors = from;
    for (std::size_t i = 0; Property* property = record->GetPropertyAt(i, false); ++i)
    {
        const std::string_view name = property->GetName();
        if (!dynamic_cast<const PropertyOverride*>(property))
        {
            AddListed(accessors, property);
            continue;
        }
        const FirstPlaceTree::Node* first = FirstPlaceTree::Find(accessors.mFirstPlaces, name);
        if (!first)
            continue;
        accessors.mEntries = WritesAccessors(property)
                                 ? mAccessorTree.Put(accessors.mEntries, first->mValue, property)
                                 : mAccessorTree.Erase(accessors.mEntries, first->mValue);
    }
    return accessors;
}

WrapperAccessors ClassLayout::ListedAccessors(const Template* record)
{
    Vector<Property*> properties;
    record->GetInheritedProperties(properties);
    WrapperAccessors accessors;
    for (Property* property : properties)
        AddListed(accessors, property);
    return accessors;
}

void ClassLayout::AddListed(WrapperAccessors& accessors, Property* property)
{
    const std::size_t place = accessors.mCount++;
    const std::string_view name = property->GetName();
    if (FirstPlaceTree::Find(accessors.mFirstPlaces, name))
        return;
    accessors.mFirstPlaces = mFirstPlaceTree.Put(accessors.mFirstPlaces, name, place);
    if (WritesAccessors(property))
        accessors.mEntries = mAccessorTree.Put(accessors.mEntries, place, property);
}

Type* ClassLayout::Storage(const Enumeration* enumeration)
{
    return Beneath(mUnderneath, enumeration->GetBaseType(),
                   [](const Type* at) { return dynamic_cast<const Alias*>(at); });
}

std::size_t ClassLayout::ScalarSizeOf(const Type* type)
{
    if (auto* enumeration = dynamic_cast<const Enumeration*>(type))
        return ScalarSize(Storage(enumeration));
    return ScalarSize(type);
}

const Type* ClassLayout::MemberPart(const Type* type)
{
    const Type* behind = Behind(type);
    if (auto* enumeration = dynamic_cast<const Enumeration*>(behind))
    {
        const Type* storage = Storage(enumeration);
        return storage && !IntegerSize(storage) ? storage : nullptr;
    }
    if (auto* array = dynamic_cast<const ArrayType*>(behind); array && array->GetDimension() != 0)
        return array->GetContentType();
    return nullptr;
}

Span ClassLayout::Member(const Type* type)
{
    if (!type)
        return {0, 1};
    return Chained(
        mMembers, type, [this](const Type* at) { return MemberPart(at); },
        [this](const Type* at, const Span*) { return WorkOutMember(at); });
}

Span ClassLayout::WorkOutMember(const Type* type)
{
    const Type* behind = Behind(type);
    if (auto* enumeration = dynamic_cast<const Enumeration*>(behind))
    {
        const Type* storage = Storage(enumeration);
        if (storage && !IntegerSize(storage))
            return Member(storage);
        const std::size_t size = storage ? IntegerSize(storage) : 0;
        return {size, std::max<std::size_t>(size, 1)};
    }
    if (auto* array = dynamic_cast<const ArrayType*>(behind))
    {
        if (array->GetDimension() == 0)
            return {8, 4};
        const auto [size, alignment] = Element(array->GetContentType());
        return {size * array->GetDimension(), alignment};
    }
    if (auto* record = dynamic_cast<const Template*>(behind))
    {
        const ClassPlan& plan = Plan(record);
        return {plan.mSize, plan.mAlignment};
    }
    const std::size_t size = behind ? ScalarSize(behind) : 0;
    return {size, std::max<std::size_t>(size, 1)};
}

const Template* ClassLayout::HeldRecord(const Type* type)
{
    return Chained(
        mHeldRecords, type, [this](const Type* at) { return MemberPart(at); },
        [this](const Type* at, const Template* const* below) {
            return below ? *below : dynamic_cast<const Template*>(Behind(at));
        });
}

bool ClassLayout::TakesNoRoom(const Type* type)
{
    // What the arrays hold, behind their aliases.
    const auto content = [this](const Type* at) -> const Type* {
        auto* array = dynamic_cast<const ArrayType*>(Behind(at));
        return array ? array->GetContentType() : nullptr;
    };
    return Chained(mNoRoom, type, content, [&](const Type* at, const bool* below) {
        if (below)
            return *below;
        const Type* behind = Behind(at);
        if (dynamic_cast<const ArrayType*>(behind))
            return false; // without a content
        // A type that nothing defines has no value, so the image holds nothing of it.
        if (dynamic_cast<const CustomType*>(behind))
            return true;
        return dynamic_cast<const Template*>(behind) && mImage.Of(behind).mSize == 0;
    });
}

bool ClassLayout::UnderAlignedCounts(const Type* content)
{
    // Through fixed arrays, the first dynamic one.
    const auto next = [this](const Type* at) -> const Type* {
        auto* array = dynamic_cast<const ArrayType*>(Behind(at));
        return array && array->GetDimension() != 0 ? array->GetContentType() : nullptr;
    };
    return Chained(mUnderAligned, content, next, [&](const Type* at, const bool* below) {
        if (below)
            return *below;
        auto* array = dynamic_cast<const ArrayType*>(Behind(at));
        return array && array->GetDimension() == 0 && mImage.Of(at).mAlignment < 4;
    });
}

Span ClassLayout::Element(const Type* content)
{
    if (const auto found = mElements.find(content); found != mElements.end())
        return found->second;
    Span element;
    const Type* behind = Behind(content);
    if (UnderAlignedCounts(content))
    {
        const auto [size, alignment] = Member(content);
        element = {size + ArrayTail(content),
                   std::min<std::size_t>(alignment, mImage.Of(content).mAlignment)};
    }
    // An element is declared as its own type, aliases included, whose typedef has the alignment of the
    // image: one aligned beyond its size is held in a struct as wide as the image spaces it. A reference
    // is declared as its 32-bit offset, whatever its alias, and an enumeration as itself, which no alias
    // of its storage aligns.
    else if (const std::size_t size = ScalarSizeOf(behind))
    {
        const Layout& image = mImage.Of(content);
        if (dynamic_cast<const Enumeration*>(behind))
            element = {image.mSize, Member(behind).second};
        else
            element = {image.mSize, dynamic_cast<const ReferenceType*>(behind) ? size : image.mAlignment};
    }
    else
    {
        const auto [bytes, alignment] = Member(content);
        element = {bytes + ArrayTail(content), alignment};
    }
    return mElements[content] = element;
}

std::size_t ClassLayout::ElementPadding(const Type* content)
{
    // Behind the fixed arrays that add bounds, a scalar whose image is wider than its value.
    const auto next = [this](const Type* at) -> const Type* {
        auto* array = dynamic_cast<const ArrayType*>(Behind(at));
        return array && array->GetDimension() != 0 ? array->GetContentType() : nullptr;
    };
    return Chained(mElementPadding, content, next,
                   [&](const Type* at, const std::size_t* below) -> std::size_t {
                       if (below)
                           return *below;
                       auto* array = dynamic_cast<const ArrayType*>(Behind(at));
                       if (array)
                           return 0; // a dynamic array, or one without a content
                       const std::size_t size = ScalarSizeOf(Behind(at));
                       const std::size_t stride = mImage.Of(at).mSize;
                       return size != 0 && stride > size ? stride - size : 0;
                   });
}

std::size_t ClassLayout::ArrayTail(const Type* array)
{
    const Layout& image = mImage.Of(array);
    if (image.mKind != LayoutKind::FixedArray || !image.mElement)
        return 0;
    const std::size_t elements = image.mElement->mSize * image.mDimension;
    return image.mSize > elements ? image.mSize - elements : 0;
}

const ClassPlan& ClassLayout::Plan(const Template* record)
{
    if (const auto found = mPlans.find(record); found != mPlans.end())
        return found->second;
    // The classes that a class derives from and holds are planned before it, the farthest first. A
    // record cannot contain itself; should one be met again while it is planned, its entry, made when it
    // is opened, stands for it.
    struct Open
    {
        const Template* mRecord;
        std::vector<const Template*> mParts;
        std::size_t mNext = 0;
    };
    std::vector<Open> open;
    const auto enter = [&](const Template* opened) {
        mPlans[opened];
        Open entry{opened, {}, 0};
        for (std::size_t i = 0; i < opened->GetParentCount(); ++i)
            if (const Template* parent = opened->GetParentAt(i); parent && parent != mRoot)
                entry.mParts.push_back(parent);
        for (const AttributeProperty* member : OwnMembers(opened))
            if (const Template* held = member ? HeldRecord(member->GetType()) : nullptr)
                entry.mParts.push_back(held);
        open.push_back(std::move(entry));
    };
    enter(record);
    while (!open.empty())
    {
        if (Open& top = open.back(); top.mNext < top.mParts.size())
        {
            if (const Template* part = top.mParts[top.mNext++]; !mPlans.contains(part))
                enter(part);
            continue;
        }
        const Template* done = open.back().mRecord;
        open.pop_back();
        mPlans[done] = WorkOutPlan(done);
    }
    return mPlans[record];
}

ClassPlan ClassLayout::WorkOutPlan(const Template* record)
{
    ClassPlan plan;
    const Layout& image = mImage.Of(record);
    const int declared = record->GetAlignment();
    const std::size_t alignment = declared > 1 ? static_cast<std::size_t>(declared) : 1;
    plan.mDeclaredAlignment = declared;

    // Where the image starts the members of each parent: right after those of the one before, each at a
    // multiple of its own alignment, so not always where a base class would start.
    std::vector<const ClassPlan*> bases;
    std::vector<std::size_t> imageStarts;
    std::vector<const Template*> parents;
    for (std::size_t i = 0; i < record->GetParentCount(); ++i)
    {
        const Template* parent = record->GetParentAt(i);
        if (parent == mRoot)
            continue;
        bases.push_back(&Plan(parent));
        imageStarts.push_back(i < image.mParentStarts.size() ? image.mParentStarts[i] : 0);
        parents.push_back(parent);
    }
    const std::vector<const AttributeProperty*> members = OwnMembers(record);
    std::vector<Span> spans;
    for (const AttributeProperty* member : members)
        spans.push_back(member ? Member(member->GetType()) : Span{0, 1});
    std::vector<std::size_t> imageOffsets = image.mOwnOffsets;
    imageOffsets.resize(members.size(), 0);

    // The compiler's own placement. A parent without members lies at the start.
    std::size_t position = 0;
    plan.mAlignment = alignment;
    bool agrees = true;
    std::vector<std::size_t> baseStarts(bases.size(), 0);
    for (std::size_t k = 0; k < bases.size(); ++k)
    {
        const ClassPlan* base = bases[k];
        plan.mAlignment = std::max(plan.mAlignment, base->mAlignment);
        if (base->mDataSize == 0)
            continue;
        position = RoundTo(position, base->mAlignment);
        agrees = agrees && position == imageStarts[k];
        baseStarts[k] = position;
        position += base->mDataSize;
    }
    bool declaresMembers = false;
    for (std::size_t i = 0; i < members.size(); ++i)
    {
        const auto [size, memberAlignment] = spans[i];
        if (size == 0)
            continue;
        declaresMembers = true;
        const std::size_t offset = RoundTo(position, memberAlignment);
        agrees = agrees && offset == imageOffsets[i];
        position = offset + size;
        plan.mAlignment = std::max(plan.mAlignment, memberAlignment);
    }
    plan.mDataSize = position;
    plan.mSize = RoundTo(position, plan.mAlignment);
    plan.mPadding.assign(members.size(), 0);
    plan.mUnaligned.assign(members.size(), false);
    // Where the class holds its empty parts; the members lie where the image puts them once the class
    // is accepted.
    const auto findEmptyParts = [&] {
        EmptyParts parts;
        for (std::size_t k = 0; k < bases.size(); ++k)
            Join(parts, bases[k]->mEmptyParts.Moved(baseStarts[k]), plan);
        for (std::size_t i = 0; i < members.size(); ++i)
            if (members[i] && spans[i].first != 0)
                AddEmptyParts(members[i]->GetType(), imageOffsets[i], parts, plan);
        if (!declaresMembers && plan.mDataSize == 0)
        {
            bool added = false;
            parts = With(parts, record, 0, added);
        }
        plan.mEmptyParts = parts;
    };
    if ((!declaresMembers && agrees) ||
        (agrees && plan.mSize == image.mSize && plan.mAlignment == image.mAlignment))
    {
        findEmptyParts();
        return plan;
    }

    // Packed: bases follow each other unaligned, and each own member is moved to its place in the image
    // by the bytes declared before it. Only the class's own alignment remains.
    plan.mPacked = true;
    plan.mAlignment = alignment;
    position = 0;
    for (std::size_t k = 0; k < bases.size(); ++k)
    {
        if (bases[k]->mDataSize == 0)
            continue;
        // No class can start a parent elsewhere than where the one before ends, nor off its alignment.
        if ((position != imageStarts[k] || position % bases[k]->mAlignment != 0) && !plan.mMisplacedParent)
            plan.mMisplacedParent = parents[k];
        baseStarts[k] = position;
        position += bases[k]->mDataSize;
    }
    for (std::size_t i = 0; i < members.size(); ++i)
    {
        if (spans[i].first == 0)
            continue;
        if (imageOffsets[i] > position)
            plan.mPadding[i] = imageOffsets[i] - position;
        position += plan.mPadding[i] + spans[i].first;
        // A record of the image may start at any multiple of its own alignment (functions and relations
        // are not stored).
        plan.mUnaligned[i] = imageOffsets[i] % spans[i].second != 0 ||
                             (image.mKind == LayoutKind::Record && image.mAlignment < spans[i].second);
    }
    plan.mDataSize = position;
    plan.mSize = RoundTo(position, plan.mAlignment);
    findEmptyParts();
    return plan;
}

void ClassLayout::AddEmptyParts(const Type* type, std::size_t at, EmptyParts& parts, ClassPlan& plan)
{
    // The elements of fixed arrays, with a list of their own: each array goes on past its first element
    // only as far as that one holds an empty part.
    struct Level
    {
        const Type* mContent;
        std::size_t mAt;
        std::size_t mStride;
        std::size_t mDimension;
        std::size_t mNext;
        std::size_t mBefore; ///< How many parts there were before its elements.
    };
    std::vector<Level> levels;
    const auto add = [&](const Type* member, std::size_t where) {
        const Type* behind = Behind(member);
        if (auto* record = dynamic_cast<const Template*>(behind))
        {
            Join(parts, Plan(record).mEmptyParts.Moved(where), plan);
            return;
        }
        auto* array = dynamic_cast<const ArrayType*>(behind);
        if (!array || array->GetDimension() == 0)
            return;
        const Type* content = array->GetContentType();
        const std::size_t stride = Element(content).first;
        levels.push_back({content, where, stride, array->GetDimension(), 0, parts.Size()});
    };
    add(type, at);
    while (!levels.empty())
    {
        Level& top = levels.back();
        if (const std::size_t i = top.mNext; i < top.mDimension && (i == 0 || parts.Size() != top.mBefore))
        {
            ++top.mNext;
            add(top.mContent, top.mAt + i * top.mStride);
            continue;
        }
        levels.pop_back();
    }
}

bool EmptyPartOrder::Less(const EmptyPart& a, const EmptyPart& b)
{
    return std::less<const Template*>()(a.first, b.first) || (a.first == b.first && a.second < b.second);
}

std::uint64_t EmptyPartOrder::Priority(const EmptyPart& part)
{
    return MixBits(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(part.first)) ^
                   (static_cast<std::uint64_t>(part.second) * 0x9E3779B97F4A7C15ull));
}

EmptyParts ClassLayout::With(const EmptyParts& parts, const Template* part, std::size_t at, bool& added)
{
    const EmptyPart stored{part, at - parts.mShift};
    added = !EmptyPartTree::Find(parts.mRoot, stored);
    if (!added)
        return parts;
    return {mEmptyTree.Put(parts.mRoot, stored, {}), parts.mShift};
}

void ClassLayout::Join(EmptyParts& parts, const EmptyParts& more, ClassPlan& plan)
{
    if (more.Size() == 0)
        return;
    if (parts.Size() == 0)
    {
        parts = more;
        return;
    }
    if (more.Size() <= parts.Size())
    {
        EmptyPartTree::ForEach(more.mRoot, [&](const EmptyPartTree::Node& node) {
            bool added = false;
            parts = With(parts, node.mKey.first, node.mKey.second + more.mShift, added);
            if (!added && !plan.mEmptyClash)
                plan.mEmptyClash = node.mKey.first;
        });
        return;
    }
    // The larger set is taken over and the pairs of the smaller one are added to it. Of the pairs of
    // `more` that `parts` held, the first in the order of `more` is the one that it would have met first.
    EmptyParts joined = more;
    const Template* first = nullptr;
    std::size_t firstAt = 0;
    EmptyPartTree::ForEach(parts.mRoot, [&](const EmptyPartTree::Node& node) {
        const auto [part, at] = node.mKey;
        const std::size_t offset = at + parts.mShift;
        if (std::size_t before = 0; EmptyPartTree::Find(more.mRoot, {part, offset - more.mShift}, &before))
        {
            if (!first || before < firstAt)
                first = part, firstAt = before;
            return;
        }
        bool added = false;
        joined = With(joined, part, offset, added);
    });
    if (first && !plan.mEmptyClash)
        plan.mEmptyClash = first;
    parts = joined;
}

} // namespace QuorAssets2009
