// Reads images of `ValueBinaryWriter` through the generated layout headers of both styles, and goes through
// the generated wrappers, all compiled into this test from the fixtures of support/HeaderFixtures.h.

#include "native/images/Layout.h"
#include "native/support/HeaderFixtures.h"

#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/native/images/ValueBinaryWriter.h>

#include <gtest/gtest.h>

#include <context/fx/Kinds.h>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <layout/fx/Kinds.h>
#include <memory>
#include <string>
#include <wrapper/fx/Kinds.h>

namespace QuorAssets2009::Testing
{
namespace
{

/// The value of the attribute `name` of `record`, made from the property's type when it has none.
IValue* Slot(IInstance* record, const char* name)
{
    // The name has to be an attribute of the record, since the result is used without a null
    // check. A value made here is stored in the attribute, so a second call returns the same one.
    IAttributeInstance* attribute = record->GetAttributeInstance(name);
    if (!attribute->GetValue())
        attribute->SetValue(attribute->GetProperty()->GetType()->NewValue());
    return attribute->GetValue();
}

// T must be the exact number type of the value: the cast to a reference throws std::bad_cast on a
// mismatch instead of writing wrong bytes. A plain literal deduces int, so narrower members name T
// at the call.
template <class T>
void SetNumber(IValue* value, T number)
{
    dynamic_cast<INumericValue<T>&>(*value).SetValue(number);
}

IArrayValue& ArrayOf(IValue* value)
{
    return dynamic_cast<IArrayValue&>(*value);
}

/// Element `index` of `array`, made from the content type when the slot is empty.
IValue* Element(IArrayValue& array, std::size_t index)
{
    if (!array.GetContentValue(index))
    {
        const Type* type = array.GetType();
        // The array's type may be an alias, even an alias of an alias, and only the ArrayType
        // beneath knows the content type. The loop therefore peels aliases until none is left.
        while (auto* alias = dynamic_cast<const Alias*>(type))
            type = alias->GetBaseType();
        array.SetContentValue(index, dynamic_cast<const ArrayType&>(*type).GetContentType()->NewValue());
    }
    return array.GetContentValue(index);
}

void SetVec(IValue* value, float x, float y)
{
    auto* vec = dynamic_cast<IInstance*>(value);
    SetNumber(Slot(vec, "x"), x);
    SetNumber(Slot(vec, "y"), y);
}

/// A Kinds record with every member that an image holds set. Its reference `next` and the first of its
/// `links` name the asset "items.first", a Node whose id is 77; the others stay unresolved.
std::unique_ptr<IInstance> NewKinds(HeaderFixtures& fixtures)
{
    IInstance* node = fixtures.mNode->NewValue();
    // The tests look for this 77 behind each reference that they follow.
    SetNumber(Slot(node, "id"), 77);
    EXPECT_TRUE(fixtures.registry.GetAssetManager()->AddAsset(new Asset("items.first", node)));

    std::unique_ptr<IInstance> kinds(fixtures.mKinds->NewValue());
    IInstance* k = kinds.get();
    dynamic_cast<IReferenceValue&>(*Slot(k, "next")).SetName("items.first");
    dynamic_cast<IReferenceValue&>(*Element(ArrayOf(Slot(k, "links")), 0)).SetName("items.first");
    dynamic_cast<IBoolValue&>(*Slot(k, "alive")).SetValue(true);
    // The integers are picked so that an accessor of the wrong width or sign returns another
    // number: 200 does not fit a signed char, 60000 a signed short, 4000000000 a signed int, and
    // the 64-bit values need more than 32 bits.
    SetNumber<signed char>(Slot(k, "i8"), -5);
    SetNumber<unsigned char>(Slot(k, "u8"), 200);
    SetNumber<short>(Slot(k, "i16"), -300);
    SetNumber<unsigned short>(Slot(k, "u16"), 60000);
    SetNumber<int>(Slot(k, "i32"), -70000);
    SetNumber<unsigned int>(Slot(k, "u32"), 4000000000u);
    SetNumber<std::int64_t>(Slot(k, "i64"), -(std::int64_t(1) << 40));
    SetNumber<std::uint64_t>(Slot(k, "u64"), std::uint64_t(1) << 63);
    // The floating-point values in this record are sums of powers of two, which binary floats hold
    // exactly, so the tests can compare them with plain equality.
    SetNumber(Slot(k, "f"), 1.5f);
    SetNumber(Slot(k, "d"), -2.25);
    dynamic_cast<IBoolValue&>(*Slot(k, "flag")).SetValue(true);
    // Gives -7, 3 and 13, so that each index has a number of its own and a wrong stride shows.
    for (short i = 0; i < 3; ++i)
        SetNumber<short>(Element(ArrayOf(Slot(k, "values")), i), static_cast<short>(10 * i - 7));
    dynamic_cast<IStringValue&>(*Slot(k, "name")).SetValue("kinds");
    for (int i = 0; i < 3; ++i)
        SetNumber(Element(ArrayOf(Slot(k, "pos")), i), 0.5f * static_cast<float>(i));
    SetVec(Slot(k, "at"), 3, 4);
    SetNumber<unsigned char>(Slot(k, "mode"), 1);
    SetNumber(Slot(k, "dist"), 9.75f);
    for (int i = 0; i < 2; ++i)
        SetVec(Element(ArrayOf(Slot(k, "corners")), i), static_cast<float>(i), -static_cast<float>(i));
    // The elements become (7, 8) and (8, 8). They differ in x alone, which tells the tests which
    // one was reached.
    for (int i = 0; i < 2; ++i)
        SetVec(Element(ArrayOf(Slot(k, "path")), i), 7.0f + static_cast<float>(i), 8);
    // The tens digit is the row and the ones digit the column: row 2, column 1 holds 21. Swapped
    // indices or a wrong row stride therefore give a different number.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            SetNumber(Element(ArrayOf(Element(ArrayOf(Slot(k, "grid")), row)), column), 10 * row + column);
    dynamic_cast<IStringValue&>(*Element(ArrayOf(Slot(k, "tags")), 0)).SetValue("alpha");
    dynamic_cast<IStringValue&>(*Element(ArrayOf(Slot(k, "tags")), 1)).SetValue("be");
    for (int i = 0; i < 3; ++i)
        SetNumber(Element(ArrayOf(Slot(k, "triple")), i), 100.0f + static_cast<float>(i));
    SetNumber(Slot(dynamic_cast<IInstance*>(Slot(k, "old")), "a"), 42);
    dynamic_cast<IBoolValue&>(*Element(ArrayOf(Slot(k, "bits")), 1)).SetValue(true);
    SetNumber(Slot(k, "level"), 0.25f);
    SetNumber<short>(Slot(k, "small"), 2);
    return kinds;
}

/// The image of a Kinds record, written alone with base 0.
class HeaderCompiledTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mValue = NewKinds(mFixtures);
        mWriter.Write(mValue.get(), 0);
    }

    // Points into the writer's buffer, so the image is there only after SetUp has written it and
    // lasts no longer than the fixture.
    const char* Image() { return mWriter.GetBinaryStream(); }

    // Declared first and so destroyed last: the record in mValue is made from types that these
    // fixtures hold and must go before them.
    HeaderFixtures mFixtures{"layout"};
    std::unique_ptr<IInstance> mValue;
    ValueBinaryWriter mWriter;
};

/// The members that both layout styles reach without an offset.
template <class Kinds>
void ExpectInlineMembers(const Kinds& k)
{
    // Being a template, this list compiles against both styles only while their accessors agree in
    // name and take no block. A member that is reached through an offset belongs in the separate
    // tests of each style. The expected numbers are those set by NewKinds.
    EXPECT_TRUE(k.GetAlive());
    EXPECT_EQ(k.GetI8(), -5);
    EXPECT_EQ(k.GetU8(), 200);
    EXPECT_EQ(k.GetI16(), -300);
    EXPECT_EQ(k.GetU16(), 60000);
    EXPECT_EQ(k.GetI32(), -70000);
    EXPECT_EQ(k.GetU32(), 4000000000u);
    EXPECT_EQ(k.GetI64(), -(std::int64_t(1) << 40));
    EXPECT_EQ(k.GetU64(), std::uint64_t(1) << 63);
    EXPECT_EQ(k.GetF(), 1.5f);
    EXPECT_EQ(k.GetD(), -2.25);
    EXPECT_TRUE(k.GetFlag());
    EXPECT_EQ(static_cast<unsigned>(k.GetValuesCount()), 3u); // unaligned: read by value
    EXPECT_EQ(k.GetPosCount(), 3u);
    EXPECT_EQ(k.GetPosAt(2), 1.0f);
    EXPECT_EQ(k.GetAt().GetX(), 3);
    EXPECT_EQ(k.GetAt().GetY(), 4);
    EXPECT_EQ(k.GetMode(), 1);
    EXPECT_EQ(k.GetDist(), 9.75f);
    EXPECT_EQ(k.GetCornersAt(1).GetX(), 1);
    EXPECT_EQ(k.GetCornersAt(1).GetY(), -1);
    EXPECT_EQ(static_cast<unsigned>(k.GetPathCount()), 2u);
    // The accessor returns a whole row, which is then indexed by column.
    EXPECT_EQ(k.GetGridAt(2)[1], 21);
    EXPECT_EQ(k.GetGridAt(0)[0], 0);
    EXPECT_EQ(k.GetLinksAt(1), 0u); // an unresolved reference is an offset of 0
    EXPECT_EQ(static_cast<unsigned>(k.GetTagsCount()), 2u);
    EXPECT_EQ(k.GetTripleAt(2), 102.0f);
    EXPECT_TRUE(k.GetBitsAt(1));
    EXPECT_EQ(k.GetOld().GetA(), 42);
    EXPECT_EQ(k.GetLevel(), 0.25f); // an enumeration over FLOAT holds a FLOAT
    EXPECT_EQ(k.GetSmall(), 2);
}

TEST_F(HeaderCompiledTest, OffsetStyleClassesLieOverTheImage)
{
    LayoutCache layouts(ImageFormat::Blocks);
    const Layout& image = layouts.Of(mFixtures.mKinds);
    // Size and alignment are compared first, because the cast below reads the raw bytes as this
    // class and relies on both descriptions agreeing.
    EXPECT_EQ(sizeof(layout::fx::Kinds), image.mSize);
    EXPECT_EQ(alignof(layout::fx::Kinds), image.mAlignment);

    const auto& k = *reinterpret_cast<const layout::fx::Kinds*>(Image());
    ExpectInlineMembers(k);
    EXPECT_STREQ(k.GetName(), "kinds");
    // Values and path lie outside the record as dynamic arrays, so these accessors return pointers
    // reached through the stored offset, unlike the corners and pos above, which are part of the
    // record.
    EXPECT_EQ(*k.GetValuesAt(0), -7);
    EXPECT_EQ(k.GetValues()[2], 13);
    EXPECT_EQ(k.GetPathAt(1)->GetX(), 8.0f);
    EXPECT_EQ(k.GetPathAt(1)->GetY(), 8.0f);
    // An assertion that ends the test, since the next line follows the pointer.
    ASSERT_NE(k.GetNext(), nullptr);
    EXPECT_EQ(k.GetNext()->GetId(), 77);
    // Each reference stores its own copy of the target.
    EXPECT_EQ(reinterpret_cast<const layout::fx::Node*>(reinterpret_cast<const char*>(&k) + k.GetLinksAt(0))
                  ->GetId(),
              77);
    // NewKinds never sets peer, so its offset is 0, which the getter has to turn into null and not
    // into the address of the record.
    EXPECT_EQ(k.GetPeer(), nullptr);
    // The strings of a dynamic array are measured from the start of its data.
    const char* tags = reinterpret_cast<const char*>(k.GetTags());
    EXPECT_STREQ(tags + *k.GetTagsAt(1), "be");
}

TEST_F(HeaderCompiledTest, ContextStyleReachesTheSameBytesThroughTheBlock)
{
    const auto& k = *reinterpret_cast<const context::fx::Kinds*>(Image());
    // In this style the accessors take the block whose start the offsets are measured from. The
    // block wants a writable pointer, hence the const_cast, though the test only reads through it.
    const kelvo::shared::EvaluationContext block{const_cast<char*>(Image())};
    ExpectInlineMembers(k);
    EXPECT_STREQ(k.GetName(block), "kinds");
    EXPECT_EQ(*k.GetValuesAt(block, 1), 3);
    EXPECT_EQ(k.GetPathAt(block, 0)->GetX(), 7.0f);
    ASSERT_NE(k.GetNext(block), nullptr);
    EXPECT_EQ(k.GetNext(block)->GetId(), 77);
    EXPECT_EQ(k.GetPeer(block), nullptr);
    // The strings of the dynamic array count from the start of the array's data, not from the
    // image. A second context that starts there lets GetOffset resolve them; the first one would
    // land on other bytes.
    const kelvo::shared::EvaluationContext tags{
        const_cast<char*>(reinterpret_cast<const char*>(k.GetTags(block)))};
    EXPECT_STREQ(kelvo::shared::GetOffset(tags, *k.GetTagsAt(block, 0)), "alpha");
}

TEST_F(HeaderCompiledTest, SettersStoreOffsetsThatGettersFollow)
{
    // A Node and, behind it, the Kinds that it refers to, as one block.
    alignas(16) char block[sizeof(layout::fx::Node) + sizeof(layout::fx::Kinds)] = {};
    auto* node = reinterpret_cast<layout::fx::Node*>(block);
    auto* target = reinterpret_cast<layout::fx::Kinds*>(block + sizeof(layout::fx::Node));
    // The node lies at the start of the block, so the offset to the target is the size of a Node
    // whether it counts from the record or from the block. The target is only compared by address
    // and nothing in it is read.
    node->SetBack(target);
    EXPECT_EQ(node->GetBack(), target);
    EXPECT_EQ(static_cast<const layout::fx::Node*>(node)->GetBack(), target);
    // Null has to come back as null. Following an offset of 0 without a check would give the start
    // of the block, which is the node itself.
    node->SetBack(nullptr);
    EXPECT_EQ(node->GetBack(), nullptr);

    auto* first = reinterpret_cast<context::fx::Node*>(block);
    auto* other = reinterpret_cast<context::fx::Kinds*>(block + sizeof(context::fx::Node));
    kelvo::shared::EvaluationContext context{block};
    first->SetBack(context, other);
    EXPECT_EQ(first->GetBack(context), other);
    first->SetBack(context, nullptr);
    EXPECT_EQ(first->GetBack(context), nullptr);
}

TEST(HeaderCompiledArrays, ArraysOfArraysThatEndInPaddingKeepTheMembersAfterThemInPlace)
{
    HeaderFixtures fixtures("layout");
    std::unique_ptr<IInstance> spread(fixtures.mSpread->NewValue());
    SetNumber<std::int64_t>(Slot(spread.get(), "after"), -9);
    // Picks the last inner array, cells[1][2]. Setting its element 0 gives it a count of 1, which
    // the test finds again in the raw bytes.
    IArrayValue& last = ArrayOf(Element(ArrayOf(Element(ArrayOf(Slot(spread.get(), "cells")), 1)), 2));
    SetNumber<short>(Element(last, 0), 31);
    ValueBinaryWriter writer(false);
    writer.Write(spread.get(), 0);

    LayoutCache layouts(ImageFormat::Blocks);
    const Layout& image = layouts.Of(fixtures.mSpread);
    // Asserted before the second member is indexed. Each element of cells holds three 8-byte pairs
    // of count and offset, 24 bytes padded to 32, so two of them end at 64, where the next member
    // starts.
    ASSERT_EQ(image.mMembers.size(), 2u);
    EXPECT_EQ(image.mMembers[1].mOffset, 64u);
    EXPECT_EQ(sizeof(layout::fx::Spread), image.mSize);
    const auto& s = *reinterpret_cast<const layout::fx::Spread*>(writer.GetBinaryStream());
    EXPECT_EQ(reinterpret_cast<const char*>(&s.GetAfter()) - reinterpret_cast<const char*>(&s), 64);
    EXPECT_EQ(s.GetAfter(), -9);
    // The count and offset of the last inner dynamic array, 8 bytes apart from the one before it.
    const auto* cell = reinterpret_cast<const char*>(&s.GetCellsAt(1).mValue[2]);
    // Element 1 starts at 32 and its third pair lies two pairs further, at 16, which makes 48.
    // Without the padding element 1 would start at 24.
    EXPECT_EQ(cell - reinterpret_cast<const char*>(&s), 32 + 16);
    std::uint32_t count = 0;
    // Copies the count out of the raw bytes, so that the check does not depend on the type the
    // header gives the slot.
    std::memcpy(&count, cell, sizeof count);
    EXPECT_EQ(count, 1u);
}

TEST(HeaderCompiledArrays, ArraysOfAnEnumerationOverAnAlignedAliasAreSpacedAsTheImageSpacesThem)
{
    HeaderFixtures fixtures("layout");
    std::unique_ptr<IInstance> ranks(fixtures.mRanks->NewValue());
    IArrayValue& array = ArrayOf(Slot(ranks.get(), "ranks"));
    // Stores 0, 1, 0, which the header must show as Low, High, Low.
    for (short i = 0; i < 3; ++i)
        SetNumber<short>(Element(array, static_cast<std::size_t>(i)), i % 2);
    SetNumber<signed char>(Slot(ranks.get(), "last"), 9);
    ValueBinaryWriter writer(false);
    writer.Write(ranks.get(), 0);

    LayoutCache layouts(ImageFormat::Blocks);
    const Layout& image = layouts.Of(fixtures.mRanks);
    ASSERT_EQ(image.mMembers.size(), 3u);
    const auto& r = *reinterpret_cast<const layout::fx::Ranks*>(writer.GetBinaryStream());
    // Measures where a member lies from the start of the record. It works only for accessors that
    // return a reference into the image; one that returned by value would give the address of a
    // temporary.
    const auto at = [&r](const auto& slot) {
        return reinterpret_cast<const char*>(&slot) - reinterpret_cast<const char*>(&r);
    };
    EXPECT_EQ(sizeof(layout::fx::Ranks), image.mSize);
    for (std::size_t i = 0; i < 3; ++i)
    {
        // The elements lie 8 bytes apart although each holds a short. A plain array of the
        // enumeration would be packed closer, and the elements after the first, as well as the
        // member behind the array, would be read from the wrong place.
        EXPECT_EQ(at(r.GetRanksAt(static_cast<QUOR_ASSETS_NS::UINT32>(i))),
                  static_cast<std::ptrdiff_t>(image.mMembers[1].mOffset + 8 * i));
        EXPECT_EQ(r.GetRanksAt(static_cast<QUOR_ASSETS_NS::UINT32>(i)).mValue,
                  i % 2 ? layout::fx::High : layout::fx::Low);
    }
    EXPECT_EQ(at(r.GetLast()), static_cast<std::ptrdiff_t>(image.mMembers[2].mOffset));
    EXPECT_EQ(r.GetLast(), 9);
    // An alias names the enumeration as it stands, whatever alignment the image gives either.
    EXPECT_EQ(alignof(layout::fx::RankAlias), alignof(layout::fx::Rank));
}

TEST(HeaderWrapperTest, WrappersGetAndSetThroughTheValueInterfaces)
{
    HeaderFixtures fixtures("wrapper");
    wrapper::fx::Kinds kinds(&fixtures.registry);
    // The wrapper made this value from the registry and the test takes it over, so it is freed
    // once, before the wrapper and the registry go.
    std::unique_ptr<IInstance> owned(kinds.GetInstance());

    kinds.SetF(2.5f);
    EXPECT_EQ(kinds.GetF(), 2.5f);
    kinds.SetI64(-9);
    EXPECT_EQ(kinds.GetI64(), -9);
    kinds.SetFlag(true);
    EXPECT_TRUE(kinds.GetFlag());
    // Setting it back to false shows that the setter writes both states and does not merely switch
    // the flag on.
    kinds.SetFlag(false);
    EXPECT_FALSE(kinds.GetFlag());
    kinds.SetAlive(true); // inherited from Thing
    EXPECT_TRUE(kinds.GetAlive());

    EXPECT_EQ(kinds.GetPosCount(), 3u);
    kinds.SetPosAt(1, 6.5f);
    EXPECT_EQ(kinds.GetPosAt(1), 6.5f);
    kinds.SetTripleAt(2, 4.0f); // an alias of an array
    EXPECT_EQ(kinds.GetTripleAt(2), 4.0f);
    // Only index 2 is set, yet the count becomes 3: the dynamic array grows to reach the index.
    kinds.SetValuesAt(2, 11);
    EXPECT_EQ(kinds.GetValuesCount(), 3u);
    EXPECT_EQ(kinds.GetValuesAt(2), 11);

    // The value of this wrapper gets no unique_ptr, unlike that of kinds, because SetAt hands it
    // to the record. Owning it here as well would delete it twice. The same holds for corner
    // below.
    wrapper::base::Vec at(&fixtures.registry);
    at.SetX(1.25f);
    kinds.SetAt(at); // the record takes the value
    EXPECT_EQ(kinds.GetAt().GetX(), 1.25f);
    wrapper::base::Vec corner(&fixtures.registry);
    corner.SetY(-3);
    kinds.SetCornersAt(0, corner);
    EXPECT_EQ(kinds.GetCornersAt(0).GetY(), -3);
    EXPECT_EQ(kinds.GetGridCount(), 3u);
    kinds.SetBitsAt(1, true);
    EXPECT_TRUE(kinds.GetBitsAt(1));
}

TEST(HeaderWrapperTest, AWrapperOfTwoParentsWrapsOneValue)
{
    HeaderFixtures fixtures("wrapper");
    wrapper::fx::Both both(&fixtures.registry);
    std::unique_ptr<IInstance> owned(both.GetInstance());
    // The members come from different parents and from the class itself. If each parent wrapped a
    // value of its own, the numbers would be spread over several records and the instances
    // compared at the end would differ.
    both.SetX(1);
    both.SetI32(2);
    both.SetExtra(3);
    EXPECT_EQ(both.GetX(), 1);
    EXPECT_EQ(both.GetI32(), 2);
    EXPECT_EQ(both.GetExtra(), 3);
    EXPECT_EQ(static_cast<wrapper::base::Thing&>(both).GetInstance(), both.GetInstance());
}

TEST(HeaderWrapperTest, RelationWrappersLinkValuesByPath)
{
    HeaderFixtures fixtures("wrapper");
    IInstance* node = fixtures.mNode->NewValue();
    // The asset has to be registered before SetTarget, which looks its path up and refuses one
    // that it cannot find.
    ASSERT_TRUE(fixtures.registry.GetAssetManager()->AddAsset(new Asset("items.first", node)));
    wrapper::fx::Owns owns(&fixtures.registry);
    std::unique_ptr<IInstance> owned(owns.GetInstance());

    EXPECT_STREQ(owns.GetTarget().GetPath().Data(), "");
    EXPECT_TRUE(owns.SetTarget(PropertyPath("items.first")));
    EXPECT_STREQ(owns.GetTarget().GetPath().Data(), "items.first");
    // A refused path returns false and leaves the link as it was, here still empty.
    EXPECT_FALSE(owns.SetSource(PropertyPath("items.missing")));
    EXPECT_STREQ(owns.GetSource().GetPath().Data(), "");
    owns.SetWeight(12);
    EXPECT_EQ(owns.GetWeight(), 12);
}

TEST(HeaderWrapperTest, FunctionWrappersAreRecordsThatOthersHold)
{
    HeaderFixtures fixtures("wrapper");
    wrapper::fx::Plan plan(&fixtures.registry);
    std::unique_ptr<IInstance> owned(plan.GetInstance());
    // The jump has no owner of its own in the test because the plan takes it over below; the
    // plan's value, which nothing else holds, is owned by the test.
    wrapper::fx::Jump jump(&fixtures.registry);
    jump.SetHeight(2.5f);
    plan.SetJump(jump); // the plan takes the value
    EXPECT_EQ(plan.GetJump().GetHeight(), 2.5f);
    // No jump has been set in this array, so the count of 2 comes from its type and not from its
    // content.
    EXPECT_EQ(plan.GetJumpsCount(), 2u);
    wrapper::base::Vec spot(&fixtures.registry);
    spot.SetX(3);
    plan.SetSpot(spot); // through an alias of the record
    EXPECT_EQ(plan.GetSpot().GetX(), 3);
}

} // namespace
} // namespace QuorAssets2009::Testing
