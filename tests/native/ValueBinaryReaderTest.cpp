/*
 * Reads images given byte by byte into values that the tests build first, then checks what those
 * values hold. The reader makes no values of its own for a record or a reference: the caller
 * supplies the object and its target, and the read fills them in place. Offsets in an image count
 * from the start of the block that holds them, unless a resolver passed as the third argument
 * turns them into addresses. What the reader refuses shows as a false result, not as an exception.
 * The types are declared before the values made from them, so that they outlive them.
 */
#include "ImageFixtures.h"

#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/values/ArrayValue.h>
#include <QuorAssets/model/values/Instance.h>
#include <QuorAssets/native/images/IBinaryOffsetResolver.h>
#include <QuorAssets/native/images/ValueBinaryReader.h>
#include <QuorAssets/native/images/ValueBinaryWriter.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using namespace Testing;

// Marks bytes that belong to no value; if the reader took one for data, the number or text it
// yields would be wrong.
constexpr unsigned char CC = 0xCC;

// T has to be the exact C++ type the member holds, such as signed char for an INT8, and the record
// must have the member: neither the lookup nor the cast is checked.
template <class T>
T NumberOf(const IInstance& record, const char* name)
{
    return dynamic_cast<const INumericValue<T>*>(record.GetAttributeInstance(name)->GetValue())->GetValue();
}

std::string TextOf(const IInstance& record, const char* name)
{
    return dynamic_cast<const IStringValue*>(record.GetAttributeInstance(name)->GetValue())->GetValue();
}

TEST(ValueBinaryReader, ReadsScalarsInEitherByteOrder)
{
    BuiltInTypes builtIn;
    const AlignedImage image{7, 0, 0, 0};
    NumericValue<int> value(&builtIn.mInt32);
    EXPECT_TRUE(ValueBinaryReader(false).Read(&value, image.Data(), nullptr));
    EXPECT_EQ(value.GetValue(), 7);
    // The same four bytes with the most significant one first are 0x07000000, or 7 * 16777216 =
    // 117440512. The second read also shows that the old content of the value is replaced.
    EXPECT_TRUE(ValueBinaryReader(true).Read(&value, image.Data(), nullptr));
    EXPECT_EQ(value.GetValue(), 117440512);
}

TEST(ValueBinaryReader, BlockThatStartsUnalignedIsReadWhereItsValueStands)
{
    // The third block of 07 00 00 00 | 2A | CC CC CC 09 00 00 00 starts at 5; its value at 8.
    BuiltInTypes builtIn;
    const AlignedImage image{7, 0, 0, 0, 0x2A, CC, CC, CC, 9, 0, 0, 0};
    NumericValue<int> value(&builtIn.mInt32);
    // Only a pointer is passed, so the reader can round up nothing but the address itself: 5
    // becomes 8 only because the image starts at an aligned address.
    EXPECT_TRUE(ValueBinaryReader().Read(&value, image.Data() + 5, nullptr));
    EXPECT_EQ(value.GetValue(), 9);
}

TEST(ValueBinaryReader, RecordReadsItsMembersAndFollowsStringOffsets)
{
    BuiltInTypes builtIn;
    Alias wide("Wide", &builtIn.mInt32, 8);
    Template base("Base", 1), record("R", 1);
    base.AddProperty(NewMember("a", &builtIn.mInt8), -1);
    record.AddProperty(NewMember("w", &wide), -1);
    record.AddProperty(NewMember("s", &builtIn.mString), -1);
    // The parent is added last, yet its member a stands first. That puts a at 0, w at 8 to 11 with
    // padding up to 16, and s at 16, whose offset 20 leads to the 'h'.
    record.AddParent(&base);
    // a, then w padded to 8 on both sides, then s.
    const AlignedImage image{1,  CC, CC, CC, CC, CC, CC, CC, 2,   0,   0, 0,
                             CC, CC, CC, CC, 20, 0,  0,  0,  'h', 'i', 0};

    const std::unique_ptr<IInstance> value(record.NewValue());
    ASSERT_TRUE(ValueBinaryReader().Read(value.get(), image.Data(), nullptr));
    EXPECT_EQ(NumberOf<signed char>(*value, "a"), 1);
    EXPECT_EQ(NumberOf<int>(*value, "w"), 2);
    EXPECT_EQ(TextOf(*value, "s"), "hi");
}

TEST(ValueBinaryReader, DynamicArrayFillsItsFirstSlotsAndKeepsTheRest)
{
    BuiltInTypes builtIn;
    ArrayType shorts("INT16[]", &builtIn.mInt16, 0);
    ArrayValue array(&shorts);
    for (std::size_t index = 0; index < 5; ++index)
        array.SetContentValue(index, Number<short>(builtIn.mInt16, 9).release());
    // A count of 3, the offset 8, then the elements 1, 2 and 3. The array already has five slots,
    // so the count decides how many are overwritten and does not shrink it: slots 3 and 4 keep
    // their 9.
    const AlignedImage image{3, 0, 0, 0, 8, 0, 0, 0, 1, 0, 2, 0, 3, 0};

    ASSERT_TRUE(ValueBinaryReader().Read(&array, image.Data(), nullptr));
    ASSERT_EQ(array.GetDimension(), 5u);
    for (std::size_t index = 0; index < 5; ++index)
        EXPECT_EQ(dynamic_cast<INumericValue<short>*>(array.GetContentValue(index))->GetValue(),
                  index < 3 ? short(index + 1) : short(9));
}

TEST(ValueBinaryReader, ReferenceWithOffsetZeroIsLeftAlone)
{
    BuiltInTypes builtIn;
    ReferenceType toInt("INT32*", &builtIn.mInt32);
    const auto target = Number(builtIn.mInt32, 5);
    FixedReference reference(&toInt, target.get());
    // Zero stands for a reference that names nothing, so there is no block to follow. The read
    // still succeeds, and the target keeps the 5 it had.
    const AlignedImage image{0, 0, 0, 0};
    EXPECT_TRUE(ValueBinaryReader().Read(&reference, image.Data(), nullptr));
    EXPECT_EQ(target->GetValue(), 5);
}

TEST(ValueBinaryReader, ReferenceInAnArrayHasItsTargetReadInPlace)
{
    BuiltInTypes builtIn;
    ReferenceType toInt("INT32*", &builtIn.mInt32);
    ArrayType one("INT32*[1]", &toInt, 1);
    const auto target = Number(builtIn.mInt32, 0);
    ArrayValue array(&one);
    // The raw pointer is kept to check after the read that the slot holds the same reference
    // object: the 7 found at offset 4 goes into its target, and the reference is not replaced.
    auto* reference = new FixedReference(&toInt, target.get());
    array.SetContentValue(0, reference);
    const AlignedImage image{4, 0, 0, 0, 7, 0, 0, 0};

    ASSERT_TRUE(ValueBinaryReader().Read(&array, image.Data(), nullptr));
    EXPECT_EQ(array.GetContentValue(0), reference);
    EXPECT_EQ(target->GetValue(), 7);
}

/// Offsets that were written with a base of 100.
class BasedResolver : public IBinaryOffsetResolver
{
public:
    // The image is borrowed, not copied, so its bytes must outlive the resolver.
    explicit BasedResolver(const char* image) : mImage(image) {}
    // Takes the base off again: 116 becomes 16, where the characters of s begin. An offset below
    // 100 would lead to an address before the image.
    const char* Resolve(const unsigned long long& offset) override { return mImage + (offset - 100); }

private:
    const char* mImage;
};

TEST(ValueBinaryReader, FollowsOffsetsOfNestedBlocksAsTheWriterMeasuresThem)
{
    BuiltInTypes builtIn;
    Template inner("Inner", 1), outer("Outer", 1);
    ReferenceType toInner("Inner*", &inner);
    ArrayType strings("STRING[]", &builtIn.mString, 0);
    inner.AddProperty(NewMember("t", &builtIn.mString), -1);
    outer.AddProperty(NewMember("s", &builtIn.mString), -1);
    outer.AddProperty(NewMember("r", &toInner), -1);
    outer.AddProperty(NewMember("list", &strings), -1);
    // What the writer writes for this record with the base 100.
    const AlignedImage image{116, 0,  0,  0, 120, 0, 0, 0,   1, 0,  0,  0,   128, 0, 0, 0,   'a',
                             0,   CC, CC, 4, 0,   0, 0, 'b', 0, CC, CC, 104, 0,   0, 0, 'x', 0};

    const std::unique_ptr<IInstance> target(inner.NewValue());
    const std::unique_ptr<IInstance> value(outer.NewValue());
    // Set before the read, so that the block found through r has an object to go into; the test
    // later looks at this target directly.
    value->GetAttributeInstance("r")->SetValue(new FixedReference(&toInner, target.get()));
    BasedResolver resolver(image.Data());
    // s leads through the resolver to 116 - 100 = 16 and r to 120 - 100 = 20. The target's own
    // offset 4 carries no base and counts from its block, so t is found at 20 + 4 = 24.
    ASSERT_TRUE(ValueBinaryReader().Read(value.get(), image.Data(), &resolver));
    EXPECT_EQ(TextOf(*value, "s"), "a");
    EXPECT_EQ(TextOf(*target, "t"), "b");
    const auto* list = dynamic_cast<const IArrayValue*>(value->GetAttributeInstance("list")->GetValue());
    // Nothing was put into the list beforehand: a dynamic array grows to the count in the image.
    ASSERT_EQ(list->GetDimension(), 1u);
    EXPECT_STREQ(dynamic_cast<const IStringValue*>(list->GetContentValue(0))->GetValue(), "x");
}

TEST(ValueBinaryReader, RefusesAValueThatDoesNotFitTheImagesLayout)
{
    BuiltInTypes builtIn;
    Template record("R", 1);
    record.AddProperty(NewMember("a", &builtIn.mInt32), -1);
    const std::unique_ptr<IInstance> value(record.NewValue());
    // The image is laid out by the declared INT32, while the member now holds a DOUBLE. The
    // mismatch has to end the read, since the two differ in size.
    value->GetAttributeInstance("a")->SetValue(Number(builtIn.mDouble, 1.0).release());
    const AlignedImage image{1, 0, 0, 0};
    EXPECT_FALSE(ValueBinaryReader().Read(value.get(), image.Data(), nullptr));
}

TEST(ValueBinaryReader, ReferencesThatLeadTooDeepAreNotFollowed)
{
    // Each node's block is followed by the next one's: its value, then the offset 8.
    Chain chain(100000);
    std::vector<std::uint32_t> image;
    for (std::uint32_t index = 0; index < 100000; ++index)
        image.insert(image.end(), {index, 8});
    // The image is complete, so it is the depth alone that makes the read fail. Following
    // references without a limit could use up the stack.
    EXPECT_FALSE(ValueBinaryReader().Read(chain.mNodes[0].get(), reinterpret_cast<const char*>(image.data()),
                                          nullptr));

    Chain shortChain(500);
    // The same image serves here, as its first 500 blocks are those of a chain of 500. The last
    // node is checked because it is reached only if each link before it was followed.
    ASSERT_TRUE(ValueBinaryReader().Read(shortChain.mNodes[0].get(),
                                         reinterpret_cast<const char*>(image.data()), nullptr));
    EXPECT_EQ(NumberOf<int>(*shortChain.mNodes[499], "value"), 499);
}

TEST(ValueBinaryReader, CopyKeepsAResolverOfItsOwn)
{
    BuiltInTypes builtIn;
    const AlignedImage image{4, 0, 0, 0, 'o', 'k', 0};
    ValueBinaryReader reader;
    StringValue text(&builtIn.mString);
    ASSERT_TRUE(reader.Read(&text, image.Data(), nullptr));
    // Copied after a read, so that the reader has something to hand on, and used only after the
    // original is reset: a copy that leaned on the original's state would fail here.
    ValueBinaryReader copy(reader);
    reader.Reset();
    ASSERT_TRUE(copy.Read(&text, image.Data(), nullptr));
    EXPECT_STREQ(text.GetValue(), "ok");
}

} // namespace
} // namespace QuorAssets2009
