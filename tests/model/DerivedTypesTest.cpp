/*
 * Checks how types built on other types take their size, alignment, values and identity from what
 * they point at. Most tests declare a BuiltInTypes first and derive aliases, enumerations, arrays
 * and references from its members by address, so those members outlive the local types that use
 * them. The enumeration tests add ownership: a listed item stays its creator's, while a copied
 * enumeration owns clones. The later tests build loops and very deep chains, which setters must
 * refuse or comparisons must bring to an end.
 */
#include "support/BuiltInTypes.h"

#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/UnknownType.h>
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/model/values/ScalarValues.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Testing::BuiltInTypes;

TEST(AliasType, StoresTheLargerAlignmentOfItsOwnAndItsBase)
{
    BuiltInTypes builtIn;
    const Alias wide("Wide", &builtIn.mInt16, 8);
    const Alias narrow("Narrow", &builtIn.mInt16, 1);
    EXPECT_EQ(wide.GetAlignment(), 8);
    // Padding is the distance from the given offset to the next multiple of the alignment: from 1
    // to 8 is 7 bytes here, and from 1 to 2 is 1 byte for the narrow alias, whose own 1 gives way
    // to its base's 2.
    EXPECT_EQ(wide.GetBinaryAlignmentSize(1), 7);
    EXPECT_EQ(narrow.GetAlignment(), 2);
    EXPECT_EQ(narrow.GetBinaryAlignmentSize(1), 1);
    EXPECT_EQ(narrow.GetValueSize(), 2u);
}

TEST(AliasType, NewBaseRaisesTheAlignmentButNotThePadding)
{
    BuiltInTypes builtIn;
    Alias alias("A", &builtIn.mInt16, 1);
    alias.SetBaseType(&builtIn.mInt64);
    // The two getters use different numbers after a base change. The alignment is compared with
    // the new base and rises to 8, but the padding still follows the 2 settled at construction:
    // from offset 1 that is 1 byte, where 8 would give 7.
    EXPECT_EQ(alias.GetAlignment(), 8);
    EXPECT_EQ(alias.GetBinaryAlignmentSize(1), 1);
}

TEST(AliasType, RootIsTheBaseOneLevelDown)
{
    BuiltInTypes builtIn;
    Alias inner("Inner", &builtIn.mInt32, 1);
    Alias outer("Outer", &inner, 1);
    // The root is the direct base, not the end of the chain, and this makes IsA lopsided. The
    // outer alias is an INT32, yet INT32 is only the inner alias, because the root of the outer
    // one is the inner alias and not INT32.
    EXPECT_EQ(outer.GetRootType(), &inner);
    EXPECT_TRUE(outer.IsA(&builtIn.mInt32));
    EXPECT_TRUE(builtIn.mInt32.IsA(&inner));
    EXPECT_FALSE(builtIn.mInt32.IsA(&outer));
    EXPECT_FALSE(builtIn.mInt16.IsA(&inner));
}

TEST(AliasType, ValuesAreTheBasesKindWithTheAliasAsType)
{
    BuiltInTypes builtIn;
    const Alias alias("Count", &builtIn.mInt32, 1);
    // The type passed to NewValue does not decide the result: despite the bool argument the value
    // is an int of 4 bytes, and it reports the alias as its type.
    const std::unique_ptr<IValue> value(alias.NewValue(&builtIn.mBool));
    ASSERT_NE(dynamic_cast<NumericValue<int>*>(value.get()), nullptr);
    EXPECT_EQ(value->GetType(), &alias);
    EXPECT_EQ(value->GetSize(), 4u);
}

TEST(AliasType, UsesItselfAndItsBaseOnly)
{
    BuiltInTypes builtIn;
    Alias inner("Inner", &builtIn.mInt32, 1);
    const Alias outer("Outer", &inner, 1);
    EXPECT_TRUE(outer.UsesType(&inner, nullptr));
    // The search stops at the direct base. Arrays differ: they go on into what their content uses.
    EXPECT_FALSE(outer.UsesType(&builtIn.mInt32, nullptr));
}

/// A named item of an enumeration.
class Item : public IAsset
{
public:
    explicit Item(std::string name) : mName(std::move(name)) {}
    Item* Clone() const override { return new Item(*this); }
    const IValue* Resolve(const PropertyPath&) const override { return nullptr; }
    IValue* Resolve(const PropertyPath&) override { return nullptr; }
    // Names compare byte by byte as std::string does, so "Green" comes before "Red".
    bool operator<(const char* name) const override { return mName < name; }
    bool operator>(const char* name) const override { return mName > name; }
    const char* GetName() const override { return mName.c_str(); }
    // The name is stored first and the answer taken from the result, so an empty name is kept but
    // answered with false. The pointer must not be null, since std::string cannot be assigned from
    // one.
    bool SetName(const char* name) override { return !(mName = name).empty(); }
    IValue* GetValue() const override { return nullptr; }
    void SetValue(IValue*) override {}
    bool Visit(IValueVisitor*) override { return true; }

private:
    std::string mName;
};

TEST(EnumerationType, ListsItemsByNameAndReplacesSameNamedOnes)
{
    BuiltInTypes builtIn;
    Enumeration colors("gfx.Color", &builtIn.mUInt8, 1);
    Item green("Green"), red("Red"), otherRed("Red");
    EXPECT_TRUE(colors.AddItem(&red));
    EXPECT_TRUE(colors.AddItem(&green));
    // False means that no new entry was made, not that the call had no effect: the new item has
    // replaced the first "Red", as the lookups below show.
    EXPECT_FALSE(colors.AddItem(&otherRed));

    ASSERT_EQ(colors.GetItemCount(), 2u);
    EXPECT_EQ(colors.GetItemAt(0), &green);
    EXPECT_EQ(colors.GetItemAt(1), &otherRed);
    EXPECT_EQ(colors.GetItem("Red"), &otherRed);
    EXPECT_EQ(colors.GetItem("Blue"), nullptr);

    // Removal goes by name. The listed "Red" is the other object, yet passing the first one
    // removes it; the second call then finds no "Red" and answers false.
    EXPECT_TRUE(colors.RemoveItem(&red));
    EXPECT_FALSE(colors.RemoveItem(&red));
    EXPECT_EQ(colors.GetItemCount(), 1u);
}

TEST(EnumerationType, CreatedItemsAreListedAssetsOfTheCaller)
{
    BuiltInTypes builtIn;
    Enumeration colors("Color", &builtIn.mUInt8, 1);
    // The enumeration lists the created item without owning it, so the caller must hold and delete
    // it.
    const std::unique_ptr<Asset> red(colors.CreateItem("Red"));
    ASSERT_NE(red, nullptr);
    EXPECT_STREQ(red->GetName(), "Red");
    EXPECT_EQ(red->GetValue(), nullptr);
    EXPECT_EQ(colors.GetItem("Red"), red.get());

    // A second item of the name takes the first one's place; both stay the caller's.
    const std::unique_ptr<Asset> again(colors.CreateItem("Red"));
    EXPECT_EQ(colors.GetItemCount(), 1u);
    EXPECT_EQ(colors.GetItem("Red"), again.get());
}

TEST(EnumerationType, CopiesOwnTheirItemClones)
{
    BuiltInTypes builtIn;
    Enumeration colors("Color", &builtIn.mUInt8, 1);
    Item red("Red");
    colors.AddItem(&red);

    Enumeration copy(colors);
    ASSERT_EQ(copy.GetItemCount(), 1u);
    EXPECT_NE(copy.GetItemAt(0), &red);
    EXPECT_STREQ(copy.GetItemAt(0)->GetName(), "Red");

    Enumeration assigned("Other", &builtIn.mUInt8, 1);
    // Assigned twice on purpose: the second assignment has to free the clones made by the first,
    // and must again clone the caller's item instead of listing it directly.
    assigned = copy;
    assigned = colors;
    ASSERT_EQ(assigned.GetItemCount(), 1u);
    EXPECT_NE(assigned.GetItemAt(0), &red);

    // A removed clone is the caller's.
    IAsset* clone = copy.GetItemAt(0);
    EXPECT_TRUE(copy.RemoveItem(clone));
    delete clone;
}

TEST(EnumerationType, AnItemDeletedWhileListedLeavesEveryList)
{
    // The items stay their creator's, who may delete one at any time: after a registry's asset manager
    // handed it back, while the manager still holds it, or while two enumerations list it.
    BuiltInTypes builtIn;
    TemplateManager registry;
    auto* colors = new Enumeration("gfx.Color", &builtIn.mUInt8, 1);
    // From here the registry holds the enumeration, so the test may delete it only after
    // RemoveEnumeration has handed it back.
    ASSERT_TRUE(registry.AddEnumeration(colors));
    AssetManager& assets = *registry.GetAssetManager();
    Asset* red = colors->CreateItem("gfx.Red");
    Asset* green = colors->CreateItem("gfx.Green");
    Asset* blue = colors->CreateItem("gfx.Blue");
    ASSERT_TRUE(assets.AddAsset(red));
    ASSERT_TRUE(assets.AddAsset(green));
    Enumeration shades("gfx.Shade", &builtIn.mUInt8, 1);
    shades.AddItem(blue);
    shades.AddItem(red);

    // The three items are deleted in different states: red after the manager gave it back but
    // while both enumerations list it, green while the manager still holds it, and blue while it
    // is in both enumerations but was never given to the manager.
    ASSERT_TRUE(assets.RemoveAsset(red));
    delete red;
    delete green;
    EXPECT_EQ(assets.GetAsset("gfx.Green"), nullptr);
    delete blue;
    for (const Enumeration* listing :
         {static_cast<const Enumeration*>(colors), static_cast<const Enumeration*>(&shades)})
    {
        EXPECT_EQ(listing->GetItemCount(), 0u);
        EXPECT_EQ(listing->GetItem("gfx.Red"), nullptr);
    }

    // What is listed again is watched again; what an enumeration no longer lists, or outlives, is not.
    const std::unique_ptr<Asset> kept(colors->CreateItem("gfx.Red"));
    shades.AddItem(kept.get());
    const Enumeration copy(*colors);
    EXPECT_TRUE(shades.RemoveItem(kept.get()));
    ASSERT_TRUE(registry.RemoveEnumeration(colors));
    // The kept item is destroyed after this enumeration, so its deletion must not reach back to a
    // listing that is gone.
    delete colors;
    EXPECT_EQ(copy.GetItemCount(), 1u) << "a copy lists clones of its own";
    EXPECT_EQ(shades.GetItemCount(), 0u);
}

TEST(EnumerationType, ValuesAreTheBasesKindWithTheEnumerationAsType)
{
    BuiltInTypes builtIn;
    const Enumeration colors("Color", &builtIn.mUInt8, 1);
    const std::unique_ptr<IValue> value(colors.NewValue());
    ASSERT_NE(dynamic_cast<NumericValue<unsigned char>*>(value.get()), nullptr);
    EXPECT_EQ(value->GetType(), &colors);
    EXPECT_EQ(colors.GetValueSize(), 1u);
}

TEST(ArrayTypeLayout, SizesAndAlignments)
{
    BuiltInTypes builtIn;
    BoolType threeBytes("Three", 2);
    // A dimension of 0 means a dynamic array, which takes 16 bytes at alignment 1 whatever its
    // content. A fixed array takes its dimension times the element size and its content's
    // alignment: three INT32 give 12 bytes at alignment 4.
    struct Case
    {
        Type* mContent;
        std::size_t mDimension;
        std::size_t mSize;
        int mAlignment;
    } cases[] = {
        {&builtIn.mInt8, 0, 16, 1},  {&builtIn.mInt8, 4, 4, 1},  {&builtIn.mInt32, 0, 16, 1},
        {&builtIn.mInt32, 3, 12, 4}, {&builtIn.mInt16, 3, 6, 2},
    };
    for (const Case& c : cases)
    {
        const ArrayType array("A", c.mContent, c.mDimension);
        EXPECT_EQ(array.GetValueSize(), c.mSize) << c.mContent->GetName() << "[" << c.mDimension << "]";
        EXPECT_EQ(array.GetAlignment(), c.mAlignment) << c.mContent->GetName() << "[" << c.mDimension << "]";
    }

    // A content of size 3 and stored alignment 4 pads each element to 4.
    Alias odd("Odd", &builtIn.mBool, 4);
    ArrayType oddArray("O", &odd, 3);
    EXPECT_EQ(oddArray.GetValueSize(), 3u * 4u);
}

TEST(ArrayTypeLayout, DynamicArrayStoresAlignmentOneUntilItsContentIsSet)
{
    BuiltInTypes builtIn;
    ArrayType array("A", &builtIn.mInt64, 0);
    // The constructor leaves a dynamic array at alignment 1, so no padding is needed at offset 1
    // even with an INT64 content. Setting the same content again stores 8, hence 7 bytes, and a
    // null content brings it back to 1.
    EXPECT_EQ(array.GetBinaryAlignmentSize(1), 0);
    array.SetContentType(&builtIn.mInt64);
    EXPECT_EQ(array.GetBinaryAlignmentSize(1), 7);
    array.SetContentType(nullptr);
    EXPECT_EQ(array.GetBinaryAlignmentSize(1), 0);
}

TEST(ArrayTypeIsA, NeedsTheSameDimensionAndContentsThatAre)
{
    BuiltInTypes builtIn;
    Alias count("Count", &builtIn.mInt32, 1);
    const ArrayType ints("I", &builtIn.mInt32, 4);
    const ArrayType counts("C", &count, 4);
    const ArrayType three("T", &count, 3);
    // Alias takes a non-const base. The cast is valid only as long as nothing changes the array
    // through the alias, because the array itself is const.
    const Alias aliasOfCounts("AC", const_cast<ArrayType*>(&counts), 1);
    EXPECT_TRUE(ints.IsA(&counts));
    // The alias is unwrapped before dimensions are compared, so the fixed array behind it still
    // matches. Contents are then compared with IsA, which is why INT32 elements match elements of
    // an alias of INT32.
    EXPECT_TRUE(ints.IsA(&aliasOfCounts));
    EXPECT_FALSE(ints.IsA(&three));
    EXPECT_FALSE(ints.IsA(&builtIn.mInt32));
}

TEST(ArrayTypeUses, ItsContentAndWhatTheContentUses)
{
    BuiltInTypes builtIn;
    Alias count("Count", &builtIn.mInt32, 1);
    ArrayType counts("C", &count, 4);
    ArrayType nested("N", &counts, 2);
    EXPECT_TRUE(nested.UsesType(&counts, nullptr));
    EXPECT_TRUE(nested.UsesType(&count, nullptr));
    EXPECT_TRUE(nested.UsesType(&builtIn.mInt32, nullptr));
    EXPECT_TRUE(nested.UsesType(&nested, nullptr));
    EXPECT_FALSE(nested.UsesType(&builtIn.mInt16, nullptr));
}

TEST(DerivedTypeCycles, ContentOrBaseThatWouldHoldTheTypeIsRefused)
{
    BuiltInTypes builtIn;
    ArrayType array("A", &builtIn.mInt32, 2);
    Alias alias("B", &array, 1);
    // Accepting this would make the array contain itself through the alias and leave it without a
    // finite size. The setter reports nothing, so the refusal shows only in the old content and
    // the size of 2 times 4 bytes.
    array.SetContentType(&alias);
    EXPECT_EQ(array.GetContentType(), &builtIn.mInt32);
    EXPECT_EQ(array.GetValueSize(), 8u);

    Alias first("First", &builtIn.mInt8, 1), second("Second", &first, 1);
    first.SetBaseType(&second);
    EXPECT_EQ(first.GetBaseType(), &builtIn.mInt8);
    first.SetBaseType(&first);
    EXPECT_EQ(first.GetBaseType(), &builtIn.mInt8);
    // Making a value follows the bases, so it would not end if either loop above had been
    // accepted.
    const std::unique_ptr<IValue> value(second.NewValue());
    EXPECT_NE(value, nullptr);

    // A reference holds nothing, so it may close a loop.
    ReferenceType reference("R", &array);
    ArrayType references("Rs", &reference, 2);
    array.SetContentType(&reference);
    EXPECT_EQ(array.GetContentType(), &reference);
}

TEST(ReferenceTypeKind, TakesNoRoomAndKeepsItsReferencedTypeInCopies)
{
    BuiltInTypes builtIn;
    Alias count("Count", &builtIn.mInt32, 1);
    const ReferenceType toInt("IntRef", &builtIn.mInt32);
    const ReferenceType toCount("CountRef", &count);
    EXPECT_EQ(toInt.GetValueSize(), 0u);
    EXPECT_EQ(toInt.GetAlignment(), 4);

    const std::unique_ptr<ReferenceType> clone(toInt.Clone());
    EXPECT_EQ(clone->GetReferencedType(), &builtIn.mInt32);
    const ReferenceType toShort("ShortRef", &builtIn.mInt16);
    // References match when their referenced types do, and INT32 is the alias of it.
    EXPECT_TRUE(toInt.IsA(&toCount));
    EXPECT_FALSE(toInt.IsA(&toShort));
    // A reference does not report its target as used. This fits the loop case above, where an
    // array may hold a reference to itself.
    EXPECT_FALSE(toInt.UsesType(&builtIn.mInt32, nullptr));
}

TEST(ReferenceTypeKind, ReferencesInALoopCompareWithoutEnd)
{
    ReferenceType first("First", nullptr), second("Second", &first);
    first.SetReferencedType(&second);
    ReferenceType self("Self", nullptr);
    self.SetReferencedType(&self);
    // Comparing these walks the pairs first/self, second/self and then first/self again. Meeting a
    // pair a second time has to end the walk, and the answer is false; a type compared with itself
    // is true.
    EXPECT_FALSE(first.IsA(&self));
    EXPECT_FALSE(self.IsA(&first));
    EXPECT_TRUE(first.IsA(&first));
}

TEST(DerivedTypeChains, ArraysAliasesAndReferencesInAnyMixCompareWithoutADeepStack)
{
    // From the bottom up, every other level an array of one, and between them an alias or, mostly, a
    // reference, 200,000 levels deep: far more than a walk that recursed once per level could take. Two
    // such chains compare level by level down to their bottoms.
    constexpr int kLevels = 200000;
    BuiltInTypes builtIn;
    const auto chain = [](Type* bottom, int levels) {
        std::vector<std::unique_ptr<Type>> made;
        Type* below = bottom;
        for (int level = 0; level < levels; ++level)
        {
            // The pattern repeats every 8 levels: even levels are arrays, level 1 is an alias, and
            // levels 3, 5 and 7 are references. As 200,000 divides by 8, the top level 199,999 is
            // a reference and the one below it an array.
            if (level % 2 == 0)
                made.push_back(std::make_unique<ArrayType>("R", below, 1));
            else if (level % 8 == 1)
                made.push_back(std::make_unique<Alias>("A", below, 1));
            else
                made.push_back(std::make_unique<ReferenceType>("P", below));
            below = made.back().get();
        }
        return made;
    };
    const auto mixed = chain(&builtIn.mInt32, kLevels), same = chain(&builtIn.mInt32, kLevels);
    EXPECT_TRUE(mixed.back()->IsA(same.back().get()));
    EXPECT_TRUE(mixed[kLevels - 2]->IsA(same[kLevels - 2].get())) << "from an array down";
    // The temporary chain lives until the end of the full expression, so its types still exist
    // while IsA walks them.
    EXPECT_FALSE(mixed.back()->IsA(chain(&builtIn.mInt16, kLevels).back().get()));
    // Shortening by 8 keeps both tops in step with the pattern, so the difference shows only at
    // the bottom: the short chain reaches INT32 while the long one is still at its level 7, a
    // reference.
    EXPECT_FALSE(mixed.back()->IsA(chain(&builtIn.mInt32, kLevels - 8).back().get()));

    // Chains that lead round through a reference back to their tops still come to an end.
    static_cast<ReferenceType&>(*mixed[3]).SetReferencedType(mixed.back().get());
    static_cast<ReferenceType&>(*same[3]).SetReferencedType(same.back().get());
    // Two loops of the same shape do not count as equal when the walk merely comes back round;
    // only the identical type does.
    EXPECT_FALSE(mixed.back()->IsA(same.back().get()));
    EXPECT_TRUE(mixed.back()->IsA(mixed.back().get()));
}

TEST(CustomTypeKind, HasNoValuesAndNoSize)
{
    const CustomType custom("Unknown", 1);
    EXPECT_EQ(custom.NewValue(), nullptr);
    EXPECT_EQ(custom.GetValueSize(), 0u);
}

TEST(UnknownTypeKind, PlaceholdersCompareByShortName)
{
    const UnknownType point("Point");
    const UnknownType geoPoint("geo.Point");
    const UnknownType line("Line");
    // The package prefix is ignored in the comparison, but the key keeps it.
    EXPECT_TRUE(point == &geoPoint);
    EXPECT_FALSE(point == &line);
    EXPECT_STREQ(geoPoint.GetKey(), "geo.Point#1");
}

} // namespace
} // namespace QuorAssets2009
