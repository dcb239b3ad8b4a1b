/*
 * Writes small values with ValueBinaryWriter and compares the resulting image byte for byte. Each
 * successful Write appends a block to the image the writer holds and returns the size of the whole
 * image so far, not that of the block. Its second argument is a base that is added to stored
 * offsets and moves no bytes. A value that cannot be laid out raises BinaryWriterException and
 * adds nothing, so the same writer can go on; Reset starts the image anew.
 */
#include "ImageFixtures.h"

#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/values/ArrayValue.h>
#include <QuorAssets/model/values/Instance.h>
#include <QuorAssets/native/images/ValueBinaryWriter.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using namespace Testing;

// The byte the writer fills gaps with, which lets an expected image tell padding from a value that
// is zero.
constexpr unsigned char CC = 0xCC;

// Covers all blocks since the writer was made or last reset, not just the latest one, so a test
// that wants a single block needs a fresh or reset writer.
Bytes ImageOf(ValueBinaryWriter& writer)
{
    return BytesOf(writer.GetBinaryStream(), writer.GetBytesWritten());
}

TEST(ValueBinaryWriter, BlocksFollowEachOtherAndPadWithCC)
{
    BuiltInTypes builtIn;
    ValueBinaryWriter writer;
    EXPECT_EQ(writer.Write(Number(builtIn.mInt32, 7).get(), 0), 4u);
    // An INT8 is held as signed char, so the type is spelled out; the literal alone is an int.
    EXPECT_EQ(writer.Write(Number<signed char>(builtIn.mInt8, 0x2A).get(), 0), 5u);
    // The image ends at 5, and an INT32 needs a multiple of 4, so three bytes of padding come
    // first: 5 + 3 + 4 = 12.
    EXPECT_EQ(writer.Write(Number(builtIn.mInt32, 9).get(), 0), 12u);
    EXPECT_EQ(ImageOf(writer), (Bytes{7, 0, 0, 0, 0x2A, CC, CC, CC, 9, 0, 0, 0}));
    // The position is not the end of the image: it is 0 although 12 bytes have been written.
    // GetBytesWritten gives the size.
    EXPECT_EQ(writer.GetCurrentPosition(), 0u);
}

TEST(ValueBinaryWriter, StringAloneIsItsOffsetThenItsCharacters)
{
    BuiltInTypes builtIn;
    const auto abc = Text(builtIn.mString, "abc");
    ValueBinaryWriter writer;
    EXPECT_EQ(writer.Write(abc.get(), 0), 8u);
    EXPECT_EQ(ImageOf(writer), (Bytes{4, 0, 0, 0, 'a', 'b', 'c', 0}));

    ValueBinaryWriter based;
    // The base changes the number stored, 4 + 100 = 104, while the characters still stand at 4.
    based.Write(abc.get(), 100);
    EXPECT_EQ(ImageOf(based), (Bytes{104, 0, 0, 0, 'a', 'b', 'c', 0}));
}

TEST(ValueBinaryWriter, RecordWithShortStringsFitsItsBlock)
{
    BuiltInTypes builtIn;
    Template record("R", 1);
    record.AddProperty(NewMember("s", &builtIn.mString), -1);
    record.AddProperty(NewMember("b", &builtIn.mInt8), -1);
    const std::unique_ptr<IInstance> value(record.NewValue());
    Set<signed char>(*value, "b", 5);

    ValueBinaryWriter writer;
    // The string is never set, yet it gets a real offset and a terminator of its own. The record
    // takes 4 + 1 bytes, padded to 8, and the terminator at 8 makes 9; nothing is padded after it.
    EXPECT_EQ(writer.Write(value.get(), 0), 9u);
    EXPECT_EQ(ImageOf(writer), (Bytes{8, 0, 0, 0, 5, CC, CC, CC, 0}));
}

TEST(ValueBinaryWriter, BoolAndFixedArrayArePaddedToTheirAlignment)
{
    BuiltInTypes builtIn;
    ArrayType triple("INT16[3]", &builtIn.mInt16, 3);
    Template record("R", 1);
    record.AddProperty(NewMember("f", &builtIn.mBool), -1);
    record.AddProperty(NewMember("p", &triple), -1);
    const std::unique_ptr<IInstance> value(record.NewValue());
    dynamic_cast<IBoolValue*>(value->GetAttributeInstance("f")->GetValue())->SetValue(true);
    auto* elements = dynamic_cast<IArrayValue*>(value->GetAttributeInstance("p")->GetValue());
    for (short index = 0; index < 3; ++index)
        elements->SetContentValue(static_cast<std::size_t>(index),
                                  Number<short>(builtIn.mInt16, index + 1).release());

    ValueBinaryWriter writer;
    EXPECT_EQ(writer.Write(value.get(), 0), 8u);
    // A fixed array lies inside the record without count or offset. The flag takes byte 0, one
    // byte of padding brings the INT16 elements to an even offset, and they stand at 2, 4 and 6.
    EXPECT_EQ(ImageOf(writer), (Bytes{1, CC, 1, 0, 2, 0, 3, 0}));
}

TEST(ValueBinaryWriter, ParentMembersComeFirst)
{
    BuiltInTypes builtIn;
    Template base("Base", 1), child("Child", 1);
    base.AddProperty(NewMember("a", &builtIn.mInt8), -1);
    child.AddProperty(NewMember("c", &builtIn.mInt32), -1);
    // Added after the child's own member on purpose: the order of the calls does not matter, and a
    // still comes before c.
    child.AddParent(&base);
    const std::unique_ptr<IInstance> value(child.NewValue());
    Set<signed char>(*value, "a", 1);
    Set(*value, "c", 2);

    ValueBinaryWriter writer;
    writer.Write(value.get(), 0);
    EXPECT_EQ(ImageOf(writer), (Bytes{1, CC, CC, CC, 2, 0, 0, 0}));
}

TEST(ValueBinaryWriter, DynamicArrayIsCountAndOffsetThenItsElements)
{
    BuiltInTypes builtIn;
    ArrayType shorts("INT16[]", &builtIn.mInt16, 0);
    ArrayValue array(&shorts);
    for (short index = 0; index < 3; ++index)
        array.SetContentValue(static_cast<std::size_t>(index),
                              Number<short>(builtIn.mInt16, index + 1).release());

    ValueBinaryWriter writer;
    // Count and offset take 8 bytes and the three elements 6, which makes 14. The end is not
    // padded to a multiple of 4; the next block would see to its own alignment.
    EXPECT_EQ(writer.Write(&array, 0), 14u);
    EXPECT_EQ(ImageOf(writer), (Bytes{3, 0, 0, 0, 8, 0, 0, 0, 1, 0, 2, 0, 3, 0}));
}

TEST(ValueBinaryWriter, EmptyArraySlotIsWrittenAsANewValue)
{
    BuiltInTypes builtIn;
    ArrayType shorts("INT16[]", &builtIn.mInt16, 0);
    ArrayValue array(&shorts);
    // Filling slot 1 of an empty array makes its dimension 2 and leaves slot 0 without a value.
    // The writer has to put a zero there, or the 7 would move to the wrong index.
    array.SetContentValue(1, Number<short>(builtIn.mInt16, 7).release());

    ValueBinaryWriter writer;
    writer.Write(&array, 0);
    EXPECT_EQ(ImageOf(writer), (Bytes{2, 0, 0, 0, 8, 0, 0, 0, 0, 0, 7, 0}));
}

TEST(ValueBinaryWriter, OffsetsCarryTheBaseOfTheirBlock)
{
    // The block of a reference target starts aligned and measures its offsets from its own start without
    // the base; the elements of a dynamic array keep the base of the block that holds the array.
    BuiltInTypes builtIn;
    Template inner("Inner", 1), outer("Outer", 1);
    ReferenceType toInner("Inner*", &inner);
    ArrayType strings("STRING[]", &builtIn.mString, 0);
    inner.AddProperty(NewMember("t", &builtIn.mString), -1);
    outer.AddProperty(NewMember("s", &builtIn.mString), -1);
    outer.AddProperty(NewMember("r", &toInner), -1);
    outer.AddProperty(NewMember("list", &strings), -1);

    const std::unique_ptr<IInstance> target(inner.NewValue());
    Set(*target, "t", "b");
    const std::unique_ptr<IInstance> value(outer.NewValue());
    Set(*value, "s", "a");
    value->GetAttributeInstance("r")->SetValue(new FixedReference(&toInner, target.get()));
    auto* list = dynamic_cast<IArrayValue*>(value->GetAttributeInstance("list")->GetValue());
    list->SetContentValue(0, Text(builtIn.mString, "x").release());

    ValueBinaryWriter writer;
    // The members themselves take 16 bytes. What they lead to follows in member order: the
    // characters of s at 16, the target of r at 20 with its own string at 24, the list's elements
    // at 28 and their characters at 32, which end at 34.
    EXPECT_EQ(writer.Write(value.get(), 100), 34u);
    EXPECT_EQ(ImageOf(writer), (Bytes{
                                   116, 0, 0,  0,  // s: 16 + 100
                                   120, 0, 0,  0,  // r: 20 + 100
                                   1,   0, 0,  0,  // list: count
                                   128, 0, 0,  0,  // list: 28 + 100
                                   'a', 0, CC, CC, // s's characters, then padding up to r's target
                                   4,   0, 0,  0,  // Inner.t: 24 - 20, without the base
                                   'b', 0, CC, CC, // t's characters, then padding up to list's elements
                                   104, 0, 0,  0,  // list[0]: 32 - 28 + 100
                                   'x', 0,
                               }));
}

TEST(ValueBinaryWriter, ReferenceThatNamesNothingIsZero)
{
    BuiltInTypes builtIn;
    ReferenceType toInt("INT32*", &builtIn.mInt32);
    const FixedReference nothing(&toInt, nullptr);
    ValueBinaryWriter writer;
    writer.Write(&nothing, 0);
    // Zero is what the reader takes for no target, so a reference without one is four zero bytes
    // and nothing follows it.
    EXPECT_EQ(ImageOf(writer), (Bytes{0, 0, 0, 0}));
}

TEST(ValueBinaryWriter, MembersOfCustomTypesTakeNoRoom)
{
    BuiltInTypes builtIn;
    Template record("R", 1);
    record.AddProperty(NewMember("a", &builtIn.mInt8), -1);
    record.AddProperty(NewMember("c", new CustomType("Unknown", 1)), -1);
    record.AddProperty(NewMember("b", &builtIn.mInt8), -1);
    const std::unique_ptr<IInstance> value(record.NewValue());
    Set<signed char>(*value, "a", 1);
    Set<signed char>(*value, "b", 2);

    ValueBinaryWriter writer;
    writer.Write(value.get(), 0);
    // The member c adds neither bytes nor padding, so b comes directly after a.
    EXPECT_EQ(ImageOf(writer), (Bytes{1, 2}));
}

TEST(ValueBinaryWriter, OverAlignedAliasIsPaddedOnBothSides)
{
    BuiltInTypes builtIn;
    Alias wide("Wide", &builtIn.mInt32, 8);
    Template record("R", 1);
    record.AddProperty(NewMember("a", &wide), -1);
    record.AddProperty(NewMember("b", &builtIn.mInt8), -1);
    const std::unique_ptr<IInstance> value(record.NewValue());
    Set(*value, "a", 3);
    Set<signed char>(*value, "b", 4);

    ValueBinaryWriter writer;
    writer.Write(value.get(), 0);
    // The alias takes 4 bytes but is filled up to its alignment, so b stands at 8 and not at 4.
    // The record is then as strictly aligned as its strictest member, so its 9 bytes are rounded
    // up to 16.
    EXPECT_EQ(ImageOf(writer), (Bytes{3, 0, 0, 0, CC, CC, CC, CC, 4, CC, CC, CC, CC, CC, CC, CC}));
}

TEST(ValueBinaryWriter, RefusesWhatItCannotLayOutAndLeavesTheImageAsItWas)
{
    BuiltInTypes builtIn;
    ArrayType pair("INT32[2]", &builtIn.mInt32, 2);
    ArrayValue wrong(&pair);
    wrong.SetContentValue(0, Number(builtIn.mDouble, 1.5).release());
    ArrayType shorts("INT16[]", &builtIn.mInt16, 0);
    const HugeArray huge(&shorts);
    const auto text = Text(builtIn.mString, "abc");

    ValueBinaryWriter writer;
    // One byte is written first so that the image is not empty: the comparison below would
    // otherwise miss a refusal that clears it.
    writer.Write(Number<signed char>(builtIn.mInt8, 1).get(), 0);
    const Bytes before = ImageOf(writer);
    struct Case
    {
        const char* mWhat;
        const IValue* mValue;
        unsigned long long mBase;
    };
    for (const Case& c :
         {Case{"a DOUBLE where an INT32 is declared", &wrong, 0}, Case{"a count beyond 32 bits", &huge, 0},
          Case{"an offset beyond 32 bits", text.get(), 0xFFFFFFFFull}, Case{"no value", nullptr, 0}})
    {
        EXPECT_THROW(writer.Write(c.mValue, c.mBase), BinaryWriterException) << c.mWhat;
        EXPECT_EQ(ImageOf(writer), before) << c.mWhat;
    }
    // The new byte lands right behind the first, for a total of 2, so four refusals have left
    // neither bytes nor padding behind.
    EXPECT_EQ(writer.Write(Number<signed char>(builtIn.mInt8, 2).get(), 0), 2u);
}

TEST(ValueBinaryWriter, ReferencesThatLeadBackOrTooDeepAreRefused)
{
    Chain loop(3);
    // Closes the ring: only three nodes, but following next from the first one would never end.
    loop.mNodes[2]->GetAttributeInstance("next")->SetValue(
        new FixedReference(&loop.mToNode, loop.mNodes[0].get()));
    Chain longChain(100000);
    Chain shortChain(500);

    ValueBinaryWriter writer;
    EXPECT_THROW(writer.Write(loop.mNodes[0].get(), 0), BinaryWriterException);
    EXPECT_THROW(writer.Write(longChain.mNodes[0].get(), 0), BinaryWriterException);
    // Both refusals come after the writer has been given a valid first node, and still no part of
    // the chain stays in the image.
    EXPECT_EQ(writer.GetBytesWritten(), 0u);
    // Each node takes 8 bytes, its value and the offset of the next, so a chain of 500 makes 4000.
    EXPECT_EQ(writer.Write(shortChain.mNodes[0].get(), 0), 500u * 8);
}

TEST(ValueBinaryWriter, ChangeToTheModelBetweenTwoWritesGivesTheNewLayout)
{
    // A record of one member; each write takes a new record, whose member is a new value of its type.
    struct Model
    {
        // Declared first because the members below take addresses of its types, and members are
        // built in this order. They are destroyed in reverse, so the record goes before the types
        // its property points to.
        BuiltInTypes mBuiltIn;
        Alias mWide{"Wide", &mBuiltIn.mInt32, 4};
        Alias mShort{"Short", &mBuiltIn.mInt16, 2};
        ArrayType mPair{"Pair", &mBuiltIn.mInt16, 2};
        // Held by pointer, unlike the others, so that one case can destroy the type while the
        // record's property still names it.
        std::unique_ptr<Alias> mDoomed = std::make_unique<Alias>("Doomed", &mBuiltIn.mInt32, 4);
        Template mRecord{"R", 1};
    };
    struct Case
    {
        const char* mWhat;
        // Functions of the model rather than pointers into it, because each case gets a fresh
        // model that does not exist yet when the table is built.
        Type* (*mMember)(Model&);
        void (*mChange)(Model&);
        Bytes mBefore, mAfter;
    };
    // The values are left at their defaults, so the images differ in size and padding alone: two
    // INT16 take 4 bytes, two INT32 take 8, and three INT16 take 6. A member whose type has gone
    // takes no room, which leaves an empty image.
    const Case cases[] = {
        {"an alignment",
         [](Model& m) -> Type* { return &m.mWide; },
         [](Model& m) { m.mWide.SetAlignment(8); },
         {0, 0, 0, 0},
         {0, 0, 0, 0, CC, CC, CC, CC}},
        {"an alias's base",
         [](Model& m) -> Type* { return &m.mShort; },
         [](Model& m) { m.mShort.SetBaseType(&m.mBuiltIn.mInt32); },
         {0, 0},
         {0, 0, 0, 0}},
        {"an array's content", [](Model& m) -> Type* { return &m.mPair; },
         [](Model& m) { m.mPair.SetContentType(&m.mBuiltIn.mInt32); }, Bytes(4, 0), Bytes(8, 0)},
        {"an array's dimension", [](Model& m) -> Type* { return &m.mPair; },
         [](Model& m) { m.mPair.SetDimension(3); }, Bytes(4, 0), Bytes(6, 0)},
        {"a property's type",
         [](Model& m) -> Type* { return &m.mBuiltIn.mInt16; },
         [](Model& m) {
             // The cast is needed to reach SetType, which belongs to properties that are
             // attributes; the lookup returns a more general type.
             dynamic_cast<AttributeProperty*>(m.mRecord.GetProperty("m", false))->SetType(&m.mBuiltIn.mInt32);
         },
         {0, 0},
         {0, 0, 0, 0}},
        {"a type that goes",
         [](Model& m) -> Type* { return m.mDoomed.get(); },
         [](Model& m) { m.mDoomed.reset(); },
         {0, 0, 0, 0},
         {}},
    };
    for (const Case& c : cases)
    {
        Model model;
        model.mRecord.AddProperty(NewMember("m", c.mMember(model)), -1);
        ValueBinaryWriter writer;
        // The temporary record lives until the end of the full expression, so it is still there
        // while Write uses it.
        writer.Write(std::unique_ptr<IInstance>(model.mRecord.NewValue()).get(), 0);
        EXPECT_EQ(ImageOf(writer), c.mBefore) << c.mWhat;

        c.mChange(model);
        // The writer stays the same and only its image is emptied: a layout remembered from the
        // first write would show up in the second image.
        writer.Reset();
        writer.Write(std::unique_ptr<IInstance>(model.mRecord.NewValue()).get(), 0);
        EXPECT_EQ(ImageOf(writer), c.mAfter) << c.mWhat;
    }
}

TEST(ValueBinaryWriter, MemberThatTheRecordLacksIsWrittenAsItsDefault)
{
    // A record made before its template gained a member has no attribute instance for it.
    BuiltInTypes builtIn;
    Template record("R", 1);
    record.AddProperty(NewMember("a", &builtIn.mInt16), -1);
    const std::unique_ptr<IInstance> value(record.NewValue());
    auto* added = NewMember("b", &builtIn.mInt16);
    added->SetDefaultValue(Number<short>(builtIn.mInt16, 7).release());
    record.AddProperty(added, -1);
    // Makes sure the record really lacks b; otherwise the image would only show an ordinary member
    // being written.
    ASSERT_EQ(value->GetAttributeInstance("b"), nullptr);

    ValueBinaryWriter writer;
    writer.Write(value.get(), 0);
    // The writer goes by the template's members and not by what the record holds, so b takes its
    // place at 2 with the default 7. Skipping it would leave an image that does not match the
    // declared layout.
    EXPECT_EQ(ImageOf(writer), (Bytes{0, 0, 7, 0}));
}

TEST(ValueBinaryWriter, CopyHasAnImageOfItsOwn)
{
    BuiltInTypes builtIn;
    ValueBinaryWriter writer;
    writer.Write(Number(builtIn.mInt32, 1).get(), 0);
    // Takes over the four bytes written so far, after which the two images grow apart: the 2
    // reaches the copy alone.
    ValueBinaryWriter copy(writer);
    copy.Write(Number(builtIn.mInt32, 2).get(), 0);
    EXPECT_EQ(ImageOf(writer), (Bytes{1, 0, 0, 0}));
    EXPECT_EQ(ImageOf(copy), (Bytes{1, 0, 0, 0, 2, 0, 0, 0}));

    // Unlike a copy, a clone starts with an empty image, even though the writer holds four bytes.
    // The caller owns it.
    const std::unique_ptr<ValueBinaryWriter> clone(writer.Clone());
    EXPECT_EQ(clone->GetBytesWritten(), 0u);
    writer.Reset();
    // After the reset the count starts from zero again, so this is 4 and not 8.
    EXPECT_EQ(writer.Write(Number(builtIn.mInt32, 3).get(), 0), 4u);
}

} // namespace
} // namespace QuorAssets2009
