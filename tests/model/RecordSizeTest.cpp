#include "support/BuiltInTypes.h"

#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/values/AttributeInstance.h>
#include <QuorAssets/model/values/Instance.h>
#include <QuorAssets/model/values/ScalarValues.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

namespace
{

/// What the program has asked of the heap, counting each block's bookkeeping as 16 bytes.
std::size_t gHeapBytes = 0;
/// How many more blocks may be handed out before one is refused; no limit at the largest value.
std::size_t gBlocksLeft = static_cast<std::size_t>(-1);

} // namespace

void* operator new(std::size_t size)
{
    if (gBlocksLeft != static_cast<std::size_t>(-1) && gBlocksLeft-- == 0)
        throw std::bad_alloc();
    gHeapBytes += size + 16;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    gHeapBytes += size + 16;
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace QuorAssets2009
{
namespace
{

TEST(RecordValueCost, TenScalarMembersTakeWellUnderTwoKilobytes)
{
    Testing::BuiltInTypes builtIn;
    Template record("Record", 1);
    for (int i = 0; i < 10; ++i)
    {
        const char name[] = {'m', static_cast<char>('0' + i), '\0'};
        auto* member = new AttributeProperty(name, 1);
        member->SetType(&builtIn.mInt32);
        record.AddProperty(member, -1);
    }
    const auto fill = [](IInstance& value) {
        for (std::size_t i = 0; i < value.GetAttributeInstanceCount(); ++i)
            value.GetAttributeInstanceAt(i)->GetValue();
    };
    // What is worked out once for the template is not the value's.
    fill(*std::unique_ptr<IInstance>(record.NewValue()));

    const std::size_t before = gHeapBytes;
    const std::unique_ptr<IInstance> value(record.NewValue());
    fill(*value);
    EXPECT_LE(gHeapBytes - before, 1700u);

    // Held as an asset under an ordinary full name.
    const std::size_t bare = gHeapBytes;
    IInstance* held = record.NewValue();
    fill(*held);
    const Asset asset("levels.forest.spawn_point", held);
    EXPECT_LE(gHeapBytes - bare, 2048u);
}

TEST(RecordValueCost, ATemplateHoldsWhatIsWorkedOutForItsValuesOnceAsked)
{
    Testing::BuiltInTypes builtIn;
    // Most templates of a loaded file are never asked about their values.
    const std::size_t before = gHeapBytes;
    const auto record = std::make_unique<Template>("Record", 1);
    EXPECT_LE(gHeapBytes - before, 760u);

    auto* member = new AttributeProperty("m", 1);
    member->SetType(&builtIn.mInt32);
    record->AddProperty(member, -1);
    EXPECT_EQ(record->GetValueSize(), 4u);
    EXPECT_EQ(record->GetAlignment(), 4);
    EXPECT_EQ(std::unique_ptr<IInstance>(record->NewValue())->GetAttributeInstanceCount(), 1u);
}

/// Runs `work` with the heap refusing its first block, then its second, and so on until it completes;
/// the number of blocks refused. Whatever the work made before a refusal must be freed once (the
/// sanitizer run tells).
int RunRefusingEachBlockInTurn(const std::function<void()>& work)
{
    for (int refused = 0;; ++refused)
    {
        gBlocksLeft = static_cast<std::size_t>(refused);
        try
        {
            work();
            gBlocksLeft = static_cast<std::size_t>(-1);
            return refused;
        }
        catch (const std::bad_alloc&)
        {
            gBlocksLeft = static_cast<std::size_t>(-1);
        }
    }
}

TEST(RecordValueCost, ARefusedBlockLeavesRecordsAndSlotsWhole)
{
    Testing::BuiltInTypes builtIn;
    Template inner("Inner", 1);
    auto* x = new AttributeProperty("x", 1);
    x->SetType(&builtIn.mInt32);
    inner.AddProperty(x, -1);
    Template record("Record", 1);
    std::vector<AttributeProperty*> members;
    for (Type* type : {static_cast<Type*>(&builtIn.mInt64), static_cast<Type*>(&builtIn.mString),
                       static_cast<Type*>(&inner), static_cast<Type*>(&builtIn.mDouble)})
    {
        const char name[] = {'m', static_cast<char>('0' + members.size()), '\0'};
        members.push_back(new AttributeProperty(name, 1));
        members.back()->SetType(type);
        record.AddProperty(members.back(), -1);
    }
    // A text long enough to need a block of its own, in the default and so in every new record.
    auto* text = new StringValue(&builtIn.mString);
    text->SetValue("a text that does not fit in a few bytes");
    members[1]->SetDefaultValue(text);
    Instance source(&record);
    static_cast<INumericValue<std::int64_t>*>(source.GetAttributeInstance("m0")->GetValue())->SetValue(-7);
    const auto sameAsSource = [&source](const IValue& value) { return source.Compare(&value) == 0; };

    // Each operation fails at every block it needs in turn, and then succeeds.
    EXPECT_GT(RunRefusingEachBlockInTurn([&] {
                  const Instance made(&record);
                  for (std::size_t i = 0; i < made.GetAttributeInstanceCount(); ++i)
                      made.GetAttributeInstanceAt(i)->GetValue();
              }),
              1);
    EXPECT_GT(RunRefusingEachBlockInTurn([&] { EXPECT_TRUE(sameAsSource(Instance(source))); }), 1);
    Instance assigned(&record);
    EXPECT_GT(RunRefusingEachBlockInTurn([&] { assigned = source; }), 1);
    EXPECT_TRUE(sameAsSource(assigned));
    // A slot copied or assigned, a text (in the slot) and a record (a block of its own) in turn, the
    // assigned one holding the other kind before.
    const AttributeInstance* textSlot = &dynamic_cast<AttributeInstance&>(*source.GetAttributeInstance("m1"));
    const AttributeInstance* innerSlot =
        &dynamic_cast<AttributeInstance&>(*source.GetAttributeInstance("m2"));
    for (const AttributeInstance* slot : {textSlot, innerSlot})
    {
        EXPECT_GT(RunRefusingEachBlockInTurn([&] {
                      const AttributeInstance copy(*slot);
                      EXPECT_EQ(copy.Compare(slot), 0);
                  }),
                  0);
        AttributeInstance target(nullptr, members[slot == textSlot ? 2 : 1]);
        target.GetValue();
        EXPECT_GT(RunRefusingEachBlockInTurn([&] { target = *slot; }), 0);
        EXPECT_EQ(target.Compare(slot), 0);
    }
    EXPECT_TRUE(sameAsSource(source));
}

} // namespace
} // namespace QuorAssets2009
