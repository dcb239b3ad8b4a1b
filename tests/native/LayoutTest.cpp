#include "native/images/Layout.h"

#include "model/types/ModelChange.h"
#include "support/BuiltInTypes.h"
#include "support/ProcessorClock.h"
#include "support/Seeds.h"

#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Testing::BuiltInTypes;

template <class P = AttributeProperty>
P* Member(const char* name, Type* type, int version = 1)
{
    auto* property = new P(name, version);
    property->SetType(type);
    return property;
}

/// Each member's name and offset.
std::vector<std::pair<std::string, std::size_t>> Offsets(const Layout& layout)
{
    std::vector<std::pair<std::string, std::size_t>> offsets;
    for (const LayoutMember& member : layout.mMembers)
        offsets.emplace_back(member.mName, member.mOffset);
    return offsets;
}

TEST(Layout, BlocksPadEveryValueWhileWindowsPutOffsetsUnpadded)
{
    BuiltInTypes builtIn;
    Template record("R", 1);
    record.AddProperty(Member("a", &builtIn.mInt8), -1);
    record.AddProperty(Member("s", &builtIn.mString), -1);
    record.AddProperty(Member("b", &builtIn.mInt8), -1);
    record.AddProperty(Member("c", &builtIn.mInt32), -1);

    LayoutCache blocks(ImageFormat::Blocks), windows(ImageFormat::Windows);
    const Layout& inBlocks = blocks.Of(&record);
    EXPECT_EQ(Offsets(inBlocks),
              (decltype(Offsets(inBlocks)){{"R.a", 0}, {"R.s", 4}, {"R.b", 8}, {"R.c", 12}}));
    EXPECT_EQ(inBlocks.mSize, 16u);
    EXPECT_EQ(inBlocks.mAlignment, 4u);

    const Layout& inWindows = windows.Of(&record);
    EXPECT_EQ(Offsets(inWindows),
              (decltype(Offsets(inWindows)){{"R.a", 0}, {"R.s", 1}, {"R.b", 5}, {"R.c", 8}}));
    EXPECT_EQ(inWindows.mSize, 12u);
}

TEST(Layout, SizesOfTheKindsOfType)
{
    BuiltInTypes builtIn;
    Alias wide("Wide", &builtIn.mInt32, 8);
    Alias wider("Wider", &wide, 16);
    ArrayType triple("INT16[3]", &builtIn.mInt16, 3);
    ArrayType doubles("DOUBLE[]", &builtIn.mDouble, 0);
    ArrayType wides("Wide[3]", &wide, 3);
    ArrayType strings("STRING[2]", &builtIn.mString, 2);
    CustomType custom("Unknown", 8);
    NumericType<int> unaligned("Unaligned", 0);
    Function function("F");
    function.AddProperty(Member("x", &builtIn.mInt32), -1);

    struct Case
    {
        const Type* mType;
        LayoutKind mKind;
        std::size_t mBlockSize, mBlockAlignment, mWindowSize;
    };
    const Case cases[] = {
        {&builtIn.mBool, LayoutKind::Bool, 1, 1, 1},
        {&builtIn.mUInt16, LayoutKind::Number, 2, 2, 2},
        {&builtIn.mDouble, LayoutKind::Number, 8, 8, 8},
        {&builtIn.mString, LayoutKind::String, 4, 4, 4},
        // An alias of a scalar pads to its own alignment, also after the value.
        {&wide, LayoutKind::Number, 8, 8, 4},
        // Values made through an alias of an alias have the inner alias as their type.
        {&wider, LayoutKind::Number, 8, 8, 4},
        {&triple, LayoutKind::FixedArray, 6, 2, 6},
        {&wides, LayoutKind::FixedArray, 24, 8, 24},
        {&strings, LayoutKind::FixedArray, 8, 4, 8},
        // A dynamic array made without content alignment keeps 1: its count and offset are unaligned.
        {&doubles, LayoutKind::DynamicArray, 8, 1, 8},
        // An alignment of 0 asks for no padding.
        {&unaligned, LayoutKind::Number, 4, 1, 4},
        {&custom, LayoutKind::Empty, 0, 1, 0},
        {&function, LayoutKind::Empty, 0, 1, 0},
        {nullptr, LayoutKind::Empty, 0, 1, 0},
    };
    LayoutCache blocks(ImageFormat::Blocks), windows(ImageFormat::Windows);
    for (const Case& c : cases)
    {
        const std::string name = c.mType ? c.mType->GetFullName() : "null";
        EXPECT_EQ(blocks.Of(c.mType).mKind, c.mKind) << name;
        EXPECT_EQ(blocks.Of(c.mType).mSize, c.mBlockSize) << name;
        EXPECT_EQ(blocks.Of(c.mType).mAlignment, c.mBlockAlignment) << name;
        EXPECT_EQ(windows.Of(c.mType).mSize, c.mWindowSize) << name;
    }
    EXPECT_EQ(blocks.Of(&doubles).DataSize(3), 24u);
    EXPECT_EQ(windows.Of(&wides).mElement->mSize, 4u);
}

TEST(Layout, ParentsComeFirstOverridesKeepTheirPlaceAndDiamondsShareASlot)
{
    BuiltInTypes builtIn;
    Template base("Base", 1), left("Left", 1), right("Right", 1), child("Child", 1);
    base.AddProperty(Member("x", &builtIn.mInt16), -1);
    left.AddProperty(Member("l", &builtIn.mInt8), -1);
    right.AddProperty(Member("r", &builtIn.mInt64), -1);
    child.AddProperty(Member<PropertyOverride>("x", &builtIn.mInt16), -1);
    child.AddProperty(Member("c", &builtIn.mInt8), -1);
    left.AddParent(&base);
    right.AddParent(&base);
    child.AddParent(&left);
    child.AddParent(&right);

    LayoutCache cache(ImageFormat::Blocks);
    const Layout& layout = cache.Of(&child);
    EXPECT_EQ(Offsets(layout),
              (decltype(Offsets(layout)){
                  {"Child.x", 0}, {"Left.l", 2}, {"Base.x", 4}, {"Right.r", 8}, {"Child.c", 16}}));
    EXPECT_EQ(layout.mSize, 24u);
    EXPECT_EQ(layout.mAlignment, 8u);
    // Byte order of the distinct names: Base.x, Child.c, Child.x, Left.l, Right.r.
    std::vector<std::size_t> slots;
    for (const LayoutMember& member : layout.mMembers)
        slots.push_back(member.mSlot);
    EXPECT_EQ(slots, (std::vector<std::size_t>{2, 3, 0, 4, 1}));
    EXPECT_EQ(layout.mSlotCount, 5u);
}

/// Checks the layout of `record` that a cache of shapes builds from its parents' parts against the one
/// laid out member by member.
void ExpectShapeToAgreeWithMembers(LayoutCache& members, LayoutCache& shapes, const Template& record,
                                   const std::vector<const char*>& names)
{
    const Layout& flat = members.Of(&record);
    const Layout& shape = shapes.Of(&record);
    EXPECT_EQ(shape.mSize, flat.mSize);
    EXPECT_EQ(shape.mAlignment, flat.mAlignment);
    EXPECT_EQ(shape.mEnd, flat.mEnd);
    EXPECT_EQ(shape.mMemberCount, flat.mMembers.size());
    EXPECT_EQ(shape.mMemberSpacing, flat.mMemberSpacing);
    // Each parent's part starts with its first member; an own property lies where it is first listed.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0, index = 0; i < record.GetParentCount(); ++i)
    {
        const std::size_t count = members.Of(record.GetParentAt(i)).mMembers.size();
        starts.push_back(count != 0 ? flat.mMembers[index].mOffset : 0);
        index += count;
    }
    EXPECT_EQ(shape.mParentStarts, starts);
    std::vector<std::size_t> own;
    for (std::size_t i = 0; const Property* property = record.GetPropertyAt(i, false); ++i)
    {
        const auto first =
            std::find_if(flat.mMembers.begin(), flat.mMembers.end(),
                         [&](const LayoutMember& member) { return member.mProperty == property; });
        own.push_back(first != flat.mMembers.end() ? first->mOffset : 0);
    }
    EXPECT_EQ(shape.mOwnOffsets, own);
    Vector<Property*> inherited;
    record.GetInheritedProperties(inherited);
    for (const char* name : names)
    {
        const Property* first = nullptr;
        for (std::size_t k = 0; !first && k < inherited.GetCount(); ++k)
            if (std::string_view(inherited[k]->GetName()) == name)
                first = inherited[k];
        EXPECT_EQ(shapes.FirstOfName(&record, name), first) << name;
    }
}

TEST(Layout, RecordsBuiltFromTheirParentsPartsAgreeWithThemLaidOutMemberByMember)
{
    // Random lines and diamonds of templates over a few member names, with overrides of inherited and own
    // members, of the same layout and of others, and of names that nothing lists. A property of another
    // version than its template may share its name with one of the template's own, so an override may
    // take the place of the template's own member.
    BuiltInTypes builtIn;
    Alias wide("Wide", &builtIn.mInt32, 8);
    Type* const types[] = {
        &builtIn.mInt8, &builtIn.mInt16, &builtIn.mInt32, &builtIn.mInt64, &builtIn.mDouble, &builtIn.mString,
        &wide};
    const std::vector<const char*> names = {"a", "b", "c", "d", "e"};
#if defined(QUOR_ASSETS_TEST_SANITIZED)
    constexpr std::uint32_t kSeeds = 1000; // for the sanitizers to judge what the layouts read
#else
    constexpr std::uint32_t kSeeds = 10000; // some shapes of parents come up once in thousands
#endif
    for (const std::uint32_t seed : Testing::SeedsToRun(kSeeds))
    {
        SCOPED_TRACE("QUOR_ASSETS_SEED=" + std::to_string(seed));
        std::mt19937 random(seed);
        const auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
        std::vector<std::unique_ptr<Template>> records;
        const std::size_t count = 2 + pick(10);
        for (std::size_t k = 0; k < count; ++k)
        {
            std::string name = "T";
            name += std::to_string(k);
            records.push_back(std::make_unique<Template>(name.c_str(), 1));
            Template& record = *records.back();
            for (std::size_t parents = k == 0 ? 0 : pick(3); parents-- > 0;)
                record.AddParent(records[pick(k)].get());
            for (std::size_t members = pick(4); members-- > 0;)
            {
                Type* type = types[pick(std::size(types))];
                Vector<Property*> inherited;
                record.GetInheritedProperties(inherited);
                Property* property = nullptr;
                if (pick(3) == 0 && inherited.GetCount() != 0 && pick(2) == 0)
                {
                    // Most overrides keep the type, so that the parts stay as they are.
                    auto* overridden =
                        dynamic_cast<AttributeProperty*>(inherited[pick(inherited.GetCount())]);
                    property = Member<PropertyOverride>(overridden->GetName(),
                                                        pick(4) != 0 ? overridden->GetType() : type);
                }
                else if (pick(4) == 0)
                    property = Member<PropertyOverride>(names[pick(names.size())], type);
                else
                    property = Member(names[pick(names.size())], type, pick(5) == 0 ? 2 : 1);
                if (!record.AddProperty(property, -1))
                    delete property;
            }
        }
        LayoutCache members(ImageFormat::Blocks), shapes(ImageFormat::Blocks, LayoutDetail::Shapes);
        // Asked the last first, and the first first.
        for (std::size_t k = count; k-- > 0;)
            ExpectShapeToAgreeWithMembers(members, shapes, *records[k], names);
        LayoutCache again(ImageFormat::Blocks, LayoutDetail::Shapes);
        for (const auto& record : records)
            ExpectShapeToAgreeWithMembers(members, again, *record, names);
        while (!records.empty())
            records.pop_back();
        if (HasFailure())
            break;
    }
}

TEST(Layout, CacheIsDroppedWhenTheModelChanges)
{
    BuiltInTypes builtIn;
    Template record("R", 1);
    record.AddProperty(Member("a", &builtIn.mInt32), -1);
    LayoutCache cache(ImageFormat::Blocks);
    cache.Refresh(&record);
    EXPECT_EQ(cache.Of(&record).mSize, 4u);

    record.AddProperty(Member("b", &builtIn.mInt32), -1);
    cache.Refresh(&record);
    EXPECT_EQ(cache.Of(&record).mSize, 8u);
}

TEST(Layout, TemplateAlignmentAndSizeFollowChangesToTheirParts)
{
    BuiltInTypes builtIn;
    Alias wide("Wide", &builtIn.mInt16, 2);
    Template inner("Inner", 1), outer("Outer", 1);
    inner.AddProperty(Member("w", &wide), -1);
    outer.AddProperty(Member("i", &inner), -1);
    EXPECT_EQ(outer.GetAlignment(), 2);
    EXPECT_EQ(outer.GetValueSize(), 2u);

    wide.SetBaseType(&builtIn.mInt64);
    EXPECT_EQ(outer.GetAlignment(), 8);
    EXPECT_EQ(outer.GetValueSize(), 8u);
    wide.SetAlignment(16);
    EXPECT_EQ(outer.GetAlignment(), 16);
}

/// How long it takes to lay out a chain of `length` templates, each holding the one before it, asked about
/// in turn as a header generator does: the least of three tries, each after a change to the model.
Testing::ProcessorClock::duration TimeToLayOutChain(std::size_t length)
{
    // The links are made from the last down, so that no check of a new property walks the chain.
    BuiltInTypes builtIn;
    std::vector<std::unique_ptr<Template>> chain;
    for (std::size_t index = 0; index < length; ++index)
    {
        std::string name = "T";
        name += std::to_string(index);
        chain.push_back(std::make_unique<Template>(name.c_str(), 1));
        chain.back()->AddProperty(Member("x", &builtIn.mInt16), -1);
    }
    for (std::size_t index = length - 1; index != 0; --index)
        chain[index]->AddProperty(Member("previous", chain[index - 1].get()), -1);

    auto least = Testing::ProcessorClock::duration::max();
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        NoteChange(*chain.front());
        const auto start = Testing::ProcessorClock::now();
        LayoutCache cache(ImageFormat::Blocks);
        for (std::size_t index = 0; index < length; ++index)
        {
            EXPECT_EQ(chain[index]->GetAlignment(), 2);
            EXPECT_EQ(chain[index]->GetValueSize(), 2 * (index + 1));
            EXPECT_EQ(cache.Of(chain[index].get()).mSize, 2 * (index + 1));
        }
        least = std::min(least, Testing::ProcessorClock::now() - start);
    }
    return least;
}

TEST(Layout, LongChainOfTemplatesThatHoldOneAnotherIsWorkedOutInProportion)
{
    const auto shorter = TimeToLayOutChain(1000);
    const auto longer = TimeToLayOutChain(4000);
    // Four times the links should take four times as long; a walk down the chain for each would take 16.
    EXPECT_LT(longer, shorter * 10);
}

TEST(Layout, TypesNestedMoreDeeplyThanTheStackReachesAreWorkedOut)
{
    // 100,000 levels: a call per level would overflow the stack.
    constexpr std::size_t kDepth = 100000;
    BuiltInTypes builtIn;
    std::vector<std::unique_ptr<Alias>> aliases;
    for (std::size_t index = 0; index < kDepth; ++index)
    {
        std::string name = "A";
        name += std::to_string(index);
        Type* base = aliases.empty() ? static_cast<Type*>(&builtIn.mInt16) : aliases.back().get();
        aliases.push_back(std::make_unique<Alias>(name.c_str(), base, index % 1000 == 999 ? 8 : 1));
    }
    // Records that hold the one before, linked from the last down as above.
    std::vector<std::unique_ptr<Template>> records;
    for (std::size_t index = 0; index < kDepth; ++index)
    {
        std::string name = "R";
        name += std::to_string(index);
        records.push_back(std::make_unique<Template>(name.c_str(), 1));
    }
    records.front()->AddProperty(Member("x", aliases.back().get()), -1);
    for (std::size_t index = kDepth - 1; index != 0; --index)
        records[index]->AddProperty(Member("previous", records[index - 1].get()), -1);

    LayoutCache cache(ImageFormat::Blocks);
    const Layout& alias = cache.Of(aliases.back().get());
    EXPECT_EQ(alias.mKind, LayoutKind::Number);
    EXPECT_EQ(alias.mSize, 2u); // laid out as the innermost alias
    EXPECT_EQ(aliases.back()->GetAlignment(), 8);
    const Layout& top = cache.Of(records.back().get());
    EXPECT_EQ(top.mKind, LayoutKind::Record);
    EXPECT_EQ(top.mSize, 8u); // aligned as its member's type
}

} // namespace
} // namespace QuorAssets2009
