#include "native/headers/ClassLayout.h"

#include "native/headers/HeaderDependencies.h"

#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/ScalarTypes.h>
#include <QuorAssets/model/types/Template.h>

#include <algorithm>
#include <type_traits>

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

} // namespace

Span ClassLayout::Member(const Type* type)
{
    const Type* behind = BehindAliases(const_cast<Type*>(type));
    if (auto* enumeration = dynamic_cast<const Enumeration*>(behind))
    {
        const Type* storage = StorageOf(enumeration);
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

bool ClassLayout::TakesNoRoom(const Type* type)
{
    const Type* behind = BehindAliases(const_cast<Type*>(type));
    while (auto* array = dynamic_cast<const ArrayType*>(behind))
        behind = BehindAliases(array->GetContentType());
    // A type that nothing defines has no value, so the image holds nothing of it.
    if (dynamic_cast<const CustomType*>(behind))
        return true;
    return dynamic_cast<const Template*>(behind) && mImage.Of(behind).mSize == 0;
}

bool ClassLayout::UnderAlignedCounts(const Type* content)
{
    const Type* behind = BehindAliases(const_cast<Type*>(content));
    while (auto* array = dynamic_cast<const ArrayType*>(behind))
    {
        if (array->GetDimension() == 0)
            return mImage.Of(content).mAlignment < 4;
        content = array->GetContentType();
        behind = BehindAliases(const_cast<Type*>(content));
    }
    return false;
}

Span ClassLayout::Element(const Type* content)
{
    if (UnderAlignedCounts(content))
    {
        const auto [size, alignment] = Member(content);
        return {size + ArrayTail(content), std::min<std::size_t>(alignment, mImage.Of(content).mAlignment)};
    }
    // An element is declared as its own type, aliases included, whose typedef has the alignment of the
    // image: one aligned beyond its size is held in a struct as wide as the image spaces it. A reference
    // is declared as its 32-bit offset, whatever its alias, and an enumeration as itself, which no alias
    // of its storage aligns.
    const Type* behind = BehindAliases(const_cast<Type*>(content));
    if (const std::size_t size = ScalarSize(behind))
    {
        const Layout& image = mImage.Of(content);
        if (dynamic_cast<const Enumeration*>(behind))
            return {image.mSize, Member(behind).second};
        return {image.mSize, dynamic_cast<const ReferenceType*>(behind) ? size : image.mAlignment};
    }
    const auto [size, alignment] = Member(content);
    return {size + ArrayTail(content), alignment};
}

std::size_t ClassLayout::ElementPadding(const Type* content)
{
    // Behind the fixed arrays that add bounds, a scalar whose image is wider than its value.
    const Type* behind = BehindAliases(const_cast<Type*>(content));
    while (auto* array = dynamic_cast<const ArrayType*>(behind))
    {
        if (array->GetDimension() == 0 || !array->GetContentType())
            return 0;
        content = array->GetContentType();
        behind = BehindAliases(const_cast<Type*>(content));
    }
    const std::size_t size = ScalarSize(behind);
    const std::size_t stride = mImage.Of(content).mSize;
    return size != 0 && stride > size ? stride - size : 0;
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
    // A record cannot contain itself, so the recursion ends; the entry is made first all the same.
    mPlans[record];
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
    std::size_t memberIndex = 0;
    for (std::size_t i = 0; i < record->GetParentCount(); ++i)
    {
        const Template* parent = record->GetParentAt(i);
        const Layout& parentImage = mImage.Of(parent);
        std::size_t start = 0;
        if (!parentImage.mMembers.empty() && memberIndex < image.mMembers.size())
            start = image.mMembers[memberIndex].mOffset - parentImage.mMembers.front().mOffset;
        memberIndex += parentImage.mMembers.size();
        if (parent == mRoot)
            continue;
        bases.push_back(&Plan(parent));
        imageStarts.push_back(start);
        parents.push_back(parent);
    }
    const std::vector<const AttributeProperty*> members = OwnMembers(record);
    std::unordered_map<const AttributeProperty*, std::size_t> placed;
    for (const LayoutMember& member : image.mMembers)
        placed.emplace(member.mProperty, member.mOffset);
    std::vector<Span> spans;
    std::vector<std::size_t> imageOffsets;
    for (const AttributeProperty* member : members)
    {
        spans.push_back(member ? Member(member->GetType()) : Span{0, 1});
        const auto found = placed.find(member);
        imageOffsets.push_back(found != placed.end() ? found->second : 0);
    }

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
        std::set<std::pair<const Template*, std::size_t>> parts;
        for (std::size_t k = 0; k < bases.size(); ++k)
            for (const auto& [part, at] : bases[k]->mEmptyParts)
                if (!parts.emplace(part, baseStarts[k] + at).second && !plan.mEmptyClash)
                    plan.mEmptyClash = part;
        for (std::size_t i = 0; i < members.size(); ++i)
            if (members[i] && spans[i].first != 0)
                AddEmptyParts(members[i]->GetType(), imageOffsets[i], parts, plan);
        if (!declaresMembers && plan.mDataSize == 0)
            parts.emplace(record, 0);
        plan.mEmptyParts.assign(parts.begin(), parts.end());
    };
    if ((!declaresMembers && agrees) ||
        (agrees && plan.mSize == image.mSize && plan.mAlignment == image.mAlignment))
    {
        findEmptyParts();
        return mPlans[record] = plan;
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
    return mPlans[record] = plan;
}

void ClassLayout::AddEmptyParts(const Type* type, std::size_t at,
                                std::set<std::pair<const Template*, std::size_t>>& parts, ClassPlan& plan)
{
    const Type* behind = BehindAliases(const_cast<Type*>(type));
    if (auto* record = dynamic_cast<const Template*>(behind))
    {
        for (const auto& [part, offset] : Plan(record).mEmptyParts)
            if (!parts.emplace(part, at + offset).second && !plan.mEmptyClash)
                plan.mEmptyClash = part;
        return;
    }
    // The elements of a fixed array, as far as one of them holds an empty part.
    auto* array = dynamic_cast<const ArrayType*>(behind);
    if (!array || array->GetDimension() == 0)
        return;
    const Type* content = array->GetContentType();
    const std::size_t stride = Element(content).first;
    const std::size_t before = parts.size();
    for (std::size_t i = 0; i < array->GetDimension() && (i == 0 || parts.size() != before); ++i)
        AddEmptyParts(content, at + i * stride, parts, plan);
}

} // namespace QuorAssets2009
