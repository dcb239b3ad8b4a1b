#include "support/BuiltInTypes.h"

#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/values/Instance.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace
{

/// What the program has asked of the heap, counting each block's bookkeeping as 16 bytes.
std::size_t gHeapBytes = 0;

} // namespace

void* operator new(std::size_t size)
{
    gHeapBytes += size + 16;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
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

} // namespace
} // namespace QuorAssets2009
