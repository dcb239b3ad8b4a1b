#include "ImageFixtures.h"

#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/values/ArrayValue.h>
#include <QuorAssets/model/values/Instance.h>
#include <QuorAssets/native/images/BasicBinaryStrategy.h>
#include <QuorAssets/native/images/IBinaryStrategy.h>
#include <QuorAssets/native/images/IValueBinaryWriter.h>

#include <gtest/gtest.h>

#include <memory>

namespace QuorAssets2009
{
namespace
{

using namespace Testing;

constexpr unsigned char FF = 0xFF;

Bytes StoreOf(const IValueBinaryWriter& writer)
{
    return BytesOf(writer.GetBinaryStream(), writer.GetBytesWritten());
}

TEST(IValueBinaryWriter, WritesScalarsInHostOrderOrBigEndian)
{
    BuiltInTypes builtIn;
    IValueBinaryWriter little(false), big(true);
    EXPECT_EQ(little.Write(Number(builtIn.mInt32, 1).get()), 0u);
    EXPECT_EQ(StoreOf(little), (Bytes{1, 0, 0, 0}));
    EXPECT_EQ(static_cast<unsigned char>(little.GetBinaryStream()[4]), FF);
    big.Write(Number(builtIn.mInt32, 1).get());
    EXPECT_EQ(StoreOf(big), (Bytes{0, 0, 0, 1}));
}

TEST(IValueBinaryWriter, StringAloneGetsAWindowForItsOffsetAndOneForItsText)
{
    BuiltInTypes builtIn;
    IValueBinaryWriter little(false), big(true);
    little.Write(Text(builtIn.mString, "ab").get());
    EXPECT_EQ(StoreOf(little), (Bytes{4, 0, 0, 0, 'a', 'b', 0}));
    // Text is not reversed.
    big.Write(Text(builtIn.mString, "ab").get());
    EXPECT_EQ(StoreOf(big), (Bytes{0, 0, 0, 4, 'a', 'b', 0}));
}

TEST(IValueBinaryWriter, OffsetsAndCountsArePutUnpaddedAndPaddingIsZero)
{
    BuiltInTypes builtIn;
    ArrayType shorts("INT16[]", &builtIn.mInt16, 0);
    Template record("R", 1);
    record.AddProperty(NewMember("a", &builtIn.mInt8), -1);
    record.AddProperty(NewMember("s", &builtIn.mString), -1);
    record.AddProperty(NewMember("list", &shorts), -1);
    record.AddProperty(NewMember("c", &builtIn.mInt32), -1);
    const std::unique_ptr<IInstance> value(record.NewValue());
    Set<signed char>(*value, "a", 1);
    Set(*value, "s", "x");
    Set(*value, "c", 2);
    auto* list = dynamic_cast<IArrayValue*>(value->GetAttributeInstance("list")->GetValue());
    list->SetContentValue(0, Number<short>(builtIn.mInt16, 3).release());
    list->SetContentValue(1, Number<short>(builtIn.mInt16, 4).release());

    IValueBinaryWriter writer;
    EXPECT_EQ(writer.Write(value.get()), 0u);
    EXPECT_EQ(StoreOf(writer), (Bytes{
                                   1,            // a
                                   20,  0, 0, 0, // s: the window at 20
                                   2,   0, 0, 0, // list: count
                                   22,  0, 0, 0, // list: the window at 22
                                   0,   0, 0,    // padding
                                   2,   0, 0, 0, // c
                                   'x', 0,       // s's window
                                   3,   0, 4, 0, // list's window
                               }));
}

TEST(IValueBinaryWriter, TargetsAndElementsGetWindowsAndBigEndianReversesEachItem)
{
    BuiltInTypes builtIn;
    ReferenceType toInt("INT32*", &builtIn.mInt32);
    ArrayType shorts("INT16[]", &builtIn.mInt16, 0);
    Template record("R", 1);
    record.AddProperty(NewMember("r", &toInt), -1);
    record.AddProperty(NewMember("list", &shorts), -1);
    const auto target = Number(builtIn.mInt32, 5);
    const std::unique_ptr<IInstance> value(record.NewValue());
    value->GetAttributeInstance("r")->SetValue(new FixedReference(&toInt, target.get()));
    auto* list = dynamic_cast<IArrayValue*>(value->GetAttributeInstance("list")->GetValue());
    list->SetContentValue(0, Number<short>(builtIn.mInt16, 1).release());

    IValueBinaryWriter writer(true);
    writer.Write(value.get());
    EXPECT_EQ(StoreOf(writer), (Bytes{
                                   0, 0, 0, 12, // r: the window at 12
                                   0, 0, 0, 1,  // list: count
                                   0, 0, 0, 16, // list: the window at 16
                                   0, 0, 0, 5,  // r's target
                                   0, 1,        // list's element
                               }));
}

TEST(IValueBinaryWriter, EmptySlotsCustomMembersAndAliasesOfArrays)
{
    // An empty slot is a new value; a member of a custom type takes no room; an array typed by an alias is
    // padded to the alias's alignment, before and after.
    BuiltInTypes builtIn;
    ArrayType pair("INT16[2]", &builtIn.mInt16, 2);
    Alias wide("Wide", &pair, 8);
    Template record("R", 1);
    record.AddProperty(NewMember("a", &builtIn.mInt8), -1);
    record.AddProperty(NewMember("c", new CustomType("Unknown", 4)), -1);
    record.AddProperty(NewMember("p", &pair), -1);
    record.AddProperty(NewMember("w", &wide), -1);
    const std::unique_ptr<IInstance> value(record.NewValue());
    Set<signed char>(*value, "a", 1);
    dynamic_cast<IArrayValue*>(value->GetAttributeInstance("p")->GetValue())
        ->SetContentValue(1, Number<short>(builtIn.mInt16, 7).release());
    auto* aliased = dynamic_cast<IArrayValue*>(value->GetAttributeInstance("w")->GetValue());
    aliased->SetContentValue(0, Number<short>(builtIn.mInt16, 2).release());
    aliased->SetContentValue(1, Number<short>(builtIn.mInt16, 3).release());

    IValueBinaryWriter writer;
    writer.Write(value.get());
    EXPECT_EQ(StoreOf(writer), (Bytes{
                                   1, 0,       // a, padding
                                   0, 0, 7, 0, // p
                                   0, 0,       // padding
                                   2, 0, 3, 0, // w
                                   0, 0, 0, 0, // padding
                               }));
}

/// A store that claims to reserve every window beyond what 32 bits can reach.
class FarStrategy : public IBinaryStrategy
{
public:
    unsigned long long Alloc(unsigned long long) override { return 1ull << 32; }
    void Pad(unsigned long long) override {}
    void Write(const void*, unsigned long long) override {}
    unsigned long long GetPos() const override { return 0; }
    void Push() override { ++mDepth; }
    void Pop() override { --mDepth; }

    int mDepth = 0;
};

TEST(IValueBinaryWriter, OffsetBeyond32BitsIsRefused)
{
    BuiltInTypes builtIn;
    FarStrategy strategy;
    IValueBinaryWriter writer(&strategy, false);
    EXPECT_THROW(writer.Write(Text(builtIn.mString, "far").get()), BinaryWriterException);
    EXPECT_EQ(strategy.mDepth, 0);
    EXPECT_EQ(writer.Write(Number(builtIn.mInt32, 1).get()), 1ull << 32);
}

TEST(IValueBinaryWriter, RefusesWhatDoesNotFitAndCanBeUsedAgain)
{
    BuiltInTypes builtIn;
    ArrayType pair("INT32[2]", &builtIn.mInt32, 2);
    ArrayValue wrong(&pair);
    wrong.SetContentValue(1, Number(builtIn.mDouble, 1.5).release());
    Template node("Node", 1);
    ReferenceType toNode("Node*", &node);
    node.AddProperty(NewMember("next", &toNode), -1);
    const std::unique_ptr<IInstance> loop(node.NewValue());
    loop->GetAttributeInstance("next")->SetValue(new FixedReference(&toNode, loop.get()));

    Chain longChain(100000);
    ArrayType shorts("INT16[]", &builtIn.mInt16, 0);
    const HugeArray huge(&shorts);

    IValueBinaryWriter writer;
    EXPECT_THROW(writer.Write(&wrong), BinaryWriterException);
    EXPECT_THROW(writer.Write(longChain.mNodes[0].get()), BinaryWriterException);
    EXPECT_THROW(writer.Write(loop.get()), BinaryWriterException);
    EXPECT_THROW(writer.Write(&huge), BinaryWriterException);
    EXPECT_THROW(writer.Write(nullptr), BinaryWriterException);
    const unsigned long long start = writer.GetBytesWritten();
    EXPECT_EQ(writer.Write(Number(builtIn.mInt32, 1).get()), start);
}

TEST(IValueBinaryWriter, RefusesAWindowThatOffsetsCouldNotReachBeforeReservingIt)
{
    // A record holding a fixed array of 2^40 INT32s would need a window of 4 TiB.
    BuiltInTypes builtIn;
    ArrayType vast("INT32[1099511627776]", &builtIn.mInt32, std::size_t(1) << 40);
    Template holder("Holder", 1);
    holder.AddProperty(NewMember("cells", &vast), -1);
    const std::unique_ptr<IValue> record(holder.NewValue());

    IValueBinaryWriter writer;
    EXPECT_THROW(writer.Write(record.get()), BinaryWriterException);
    EXPECT_EQ(writer.GetBytesWritten(), 0u);
    EXPECT_EQ(writer.Write(Number(builtIn.mInt32, 1).get()), 0u);
}

TEST(IValueBinaryWriter, CopyOfAnOwningWriterHasAStoreOfItsOwn)
{
    BuiltInTypes builtIn;
    IValueBinaryWriter writer;
    writer.Write(Number(builtIn.mInt32, 1).get());
    IValueBinaryWriter copy(writer);
    copy.Write(Number(builtIn.mInt32, 2).get());
    EXPECT_EQ(StoreOf(writer), (Bytes{1, 0, 0, 0}));
    EXPECT_EQ(StoreOf(copy), (Bytes{1, 0, 0, 0, 2, 0, 0, 0}));

    BasicBinaryStrategy strategy(true);
    IValueBinaryWriter borrowing(&strategy, false);
    borrowing.Write(Number(builtIn.mInt32, 1).get());
    EXPECT_EQ(BytesOf(strategy.GetStream(), strategy.GetStreamLength()), (Bytes{0, 0, 0, 1}));
    const std::unique_ptr<IValueBinaryWriter> clone(borrowing.Clone());
    clone->Write(Number(builtIn.mInt32, 1).get());
    EXPECT_EQ(StoreOf(*clone), (Bytes{1, 0, 0, 0}));
}

TEST(BasicBinaryStrategy, PadsInsideTheTopWindowAndWritesNothingOutsideIt)
{
    BasicBinaryStrategy strategy;
    EXPECT_EQ(strategy.Alloc(6), 0u);
    EXPECT_EQ(strategy.Alloc(8), 6u);
    strategy.Push();
    const char one = 1;
    strategy.Write(&one, 1);
    strategy.Pad(4);
    EXPECT_EQ(strategy.GetPos(), 4u);
    EXPECT_EQ(BytesOf(strategy.GetStream(), 11), (Bytes{FF, FF, FF, FF, FF, FF, 1, 0, 0, 0, FF}));

    const char five[5] = {};
    EXPECT_THROW(strategy.Write(five, 5), BinaryWriterException);
    strategy.Write(five, 3);
    EXPECT_THROW(strategy.Pad(16), BinaryWriterException);
    EXPECT_EQ(strategy.GetStreamLength(), 14u);
    strategy.Pop();
}

TEST(BasicBinaryStrategy, GrowsAsOftenAsALargeWindowNeeds)
{
    BasicBinaryStrategy strategy(true);
    strategy.Alloc(3);
    strategy.Push();
    const short value = 0x0102;
    strategy.Write(&value, 2);
    EXPECT_EQ(strategy.Alloc(5000), 3u);
    EXPECT_EQ(strategy.GetStreamLength(), 5003u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(strategy.GetStream()) % 16, 0u);
    EXPECT_EQ(BytesOf(strategy.GetStream(), 4), (Bytes{1, 2, FF, FF}));
    EXPECT_EQ(static_cast<unsigned char>(strategy.GetStream()[5002]), FF);

    BasicBinaryStrategy copy(strategy);
    copy.Write(&value, 1);
    EXPECT_EQ(static_cast<unsigned char>(strategy.GetStream()[2]), FF);
}

} // namespace
} // namespace QuorAssets2009
