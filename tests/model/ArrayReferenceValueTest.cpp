#include "support/BuiltInTypes.h"

#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/ArrayValue.h>
#include <QuorAssets/model/values/ReferenceValue.h>
#include <QuorAssets/model/values/ScalarValues.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace QuorAssets2009
{
namespace
{

using Testing::BuiltInTypes;

TEST(FixedArrayValue, StartsWithOneValueOfTheContentPerSlotAndGuardsItsEnd)
{
    BuiltInTypes builtIn;
    const ArrayType type("INT32[3]", &builtIn.mInt32, 3);
    ArrayValue array(&type);
    ASSERT_EQ(array.GetDimension(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        const auto* element = dynamic_cast<NumericValue<int>*>(array.GetContentValue(i));
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->GetValue(), 0);
    }
    EXPECT_THROW(array.GetContentValue(3), IndexOutOfRangeException);
    const std::unique_ptr<IValue> refused(builtIn.mInt32.NewValue());
    EXPECT_THROW(array.SetContentValue(3, refused.get()), IndexOutOfRangeException);
    EXPECT_EQ(array.GetDimension(), 3u);

    array.SetContentValue(1, nullptr);
    EXPECT_EQ(array.GetContentValue(1), nullptr);
    EXPECT_EQ(array.GetArrayType(), &type);
}

TEST(DynamicArrayValue, GrowsToTheSlotThatIsSet)
{
    BuiltInTypes builtIn;
    const ArrayType type("INT32[]", &builtIn.mInt32, 0);
    ArrayValue array(&type);
    EXPECT_EQ(array.GetDimension(), 0u);
    array.SetContentValue(4, builtIn.mInt32.NewValue());
    EXPECT_EQ(array.GetDimension(), 5u);
    EXPECT_EQ(array.GetContentValue(0), nullptr);
    EXPECT_NE(array.GetContentValue(4), nullptr);
    EXPECT_EQ(array.GetContentValue(7), nullptr);
    const std::unique_ptr<IValue> refused(builtIn.mInt32.NewValue());
    EXPECT_THROW(array.SetContentValue(SIZE_MAX, refused.get()), IndexOutOfRangeException);
    EXPECT_EQ(array.GetDimension(), 5u);
    IValue* same = array.GetContentValue(4);
    array.SetContentValue(4, same);
    EXPECT_EQ(array.GetContentValue(4), same);
}

TEST(ArrayValueSize, PadsElementsToTheArraysStoredAlignment)
{
    BuiltInTypes builtIn;
    const ArrayType strings("STRING[2]", &builtIn.mString, 2);
    ArrayValue pair(&strings);
    dynamic_cast<IStringValue*>(pair.GetContentValue(0))->SetValue("ab");
    dynamic_cast<IStringValue*>(pair.GetContentValue(1))->SetValue("c");
    EXPECT_EQ(pair.GetSize(), 8u);

    const ArrayType shorts("INT16[3]", &builtIn.mInt16, 3);
    EXPECT_EQ(ArrayValue(&shorts).GetSize(), 6u);

    ArrayType dynamic("INT32[]", &builtIn.mInt32, 0);
    EXPECT_EQ(ArrayValue(&dynamic).GetSize(), 8u);
    dynamic.SetAlignment(16);
    EXPECT_EQ(ArrayValue(&dynamic).GetSize(), 16u);
}

TEST(ArrayValuePaths, AnIndexFirstThenTheRestInsideTheElement)
{
    BuiltInTypes builtIn;
    Template point("Point", 1);
    auto* x = new AttributeProperty("x", 1);
    x->SetType(&builtIn.mInt32);
    point.AddProperty(x, -1);
    const ArrayType points("Point[3]", &point, 3);
    ArrayValue array(&points);

    const IValue* member = array.Resolve(PropertyPath("[1].x"));
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->GetType(), &builtIn.mInt32);
    EXPECT_EQ(array.Resolve(PropertyPath("[1]")), array.GetContentValue(1));
    EXPECT_EQ(array.Resolve(PropertyPath("[5]")), nullptr);
    EXPECT_EQ(array.Resolve(PropertyPath("x")), nullptr);
    EXPECT_EQ(array.Resolve(PropertyPath()), &array);
}

TEST(ArrayValueCompare, BySlotCountThenByTheFirstDifferentElement)
{
    BuiltInTypes builtIn;
    const ArrayType type("INT32[]", &builtIn.mInt32, 0);
    const auto make = [&](std::initializer_list<int> numbers) {
        auto array = std::make_unique<ArrayValue>(&type);
        std::size_t index = 0;
        for (const int number : numbers)
        {
            auto* value = new NumericValue<int>(&builtIn.mInt32);
            value->SetValue(number);
            array->SetContentValue(index++, value);
        }
        return array;
    };
    EXPECT_EQ(make({9, 9})->Compare(make({1, 1, 1}).get()), -1);
    EXPECT_EQ(make({1, 2, 3})->Compare(make({1, 3, 0}).get()), -1);
    EXPECT_EQ(make({1, 2})->Compare(make({1, 2}).get()), 0);
    const std::unique_ptr<IValue> number(builtIn.mInt32.NewValue());
    EXPECT_THROW(make({})->Compare(number.get()), BadTypeException);

    // An empty slot orders before a value.
    auto gap = make({});
    gap->SetContentValue(1, nullptr);
    EXPECT_EQ(gap->Compare(make({1, 1}).get()), -1);
    EXPECT_EQ(make({1, 1})->Compare(gap.get()), 1);
    EXPECT_EQ(gap->Compare(gap.get()), 0);
}

TEST(ArrayValueCopies, AreIndependentAndKeepEmptySlots)
{
    BuiltInTypes builtIn;
    auto* custom = new CustomType("Missing", 1);
    const ArrayType missing("Missing[2]", custom, 2);
    const ArrayValue empty(&missing);
    EXPECT_EQ(empty.GetDimension(), 2u);
    EXPECT_EQ(empty.GetContentValue(0), nullptr);
    const std::unique_ptr<ArrayValue> emptyCopy(empty.Clone());
    EXPECT_EQ(emptyCopy->GetDimension(), 2u);
    EXPECT_EQ(emptyCopy->GetContentValue(1), nullptr);

    const ArrayType ints("INT32[2]", &builtIn.mInt32, 2);
    ArrayValue original(&ints), assigned(&ints);
    assigned = original;
    dynamic_cast<INumericValue<int>*>(original.GetContentValue(0))->SetValue(5);
    EXPECT_EQ(dynamic_cast<INumericValue<int>*>(assigned.GetContentValue(0))->GetValue(), 0);
}

TEST(ReferenceValueKind, KeepsItsPathAndComparesByIt)
{
    BuiltInTypes builtIn;
    const ReferenceType type("INT32*", &builtIn.mInt32);
    ReferenceValue first(&type), second(&type);
    first.SetName("a.b");
    second.SetName("a.c");
    EXPECT_EQ(first.Compare(&second), -1);
    EXPECT_EQ(second.Compare(&first), 1);
    const std::unique_ptr<IValue> number(builtIn.mInt32.NewValue());
    EXPECT_THROW(first.Compare(number.get()), BadTypeException);
    EXPECT_EQ(first.GetSize(), 4u);

    const std::unique_ptr<ReferenceValue> copy(first.Clone());
    EXPECT_STREQ(copy->GetName(), "a.b");
    second = first;
    first.SetName(nullptr);
    EXPECT_STREQ(first.GetName(), "");
    EXPECT_STREQ(second.GetName(), "a.b");
}

TEST(ReferenceValueKind, OutsideARegistryItResolvesOnlyTheEmptyPath)
{
    BuiltInTypes builtIn;
    const ReferenceType type("INT32*", &builtIn.mInt32);
    ReferenceValue reference(&type);
    reference.SetName("pkg.asset");
    EXPECT_EQ(reference.Resolve(PropertyPath()), &reference);
    EXPECT_EQ(reference.GetValue(), nullptr);
    EXPECT_EQ(reference.Resolve(PropertyPath("member.sub")), nullptr);
}

/// References among the assets of a registry, where the point `p` holds 7 in its member x.
class ReferencesInARegistry : public ::testing::Test
{
protected:
    ReferencesInARegistry()
    {
        mRegistry.CreateTemplate("Point");
        auto* x = new AttributeProperty("x", 1);
        x->SetType(mRegistry.GetType("INT32"));
        mRegistry.AddTemplateProperty("Point", x);
        IValue* point = mRegistry.GetTemplate("Point")->NewValue();
        dynamic_cast<INumericValue<int>&>(*point->Resolve(PropertyPath("x"))).SetValue(7);
        mRegistry.GetAssetManager()->AddAsset(new Asset("p", point));
    }

    /// A new asset `name` that refers to `path`.
    ReferenceValue* Refer(const std::string& name, const char* path)
    {
        auto* reference = new ReferenceValue(mRegistry.ResolveLoadedType("Point*"));
        reference->SetName(path);
        mRegistry.GetAssetManager()->AddAsset(new Asset(name.c_str(), reference));
        return reference;
    }

    /// The first of `length` references, each to member x through the next, the last to `p`.
    ReferenceValue* Chain(int length)
    {
        // Names in ascending order, so that each asset is added at the end.
        const auto name = [](int index) {
            const std::string digits = std::to_string(index);
            return "c" + std::string(6 - digits.size(), '0') + digits;
        };
        ReferenceValue* first = nullptr;
        for (int index = 0; index < length; ++index)
        {
            const std::string next = index + 1 < length ? name(index + 1) + ".x" : "p";
            ReferenceValue* reference = Refer(name(index), next.c_str());
            first = first ? first : reference;
        }
        return first;
    }

    const IValue* PointX() { return mRegistry.GetAssetManager()->ResolveValue(PropertyPath("p.x")); }

    TemplateManager mRegistry;
};

TEST_F(ReferencesInARegistry, FollowTheirPathAndContinueInsideTheValueItNames)
{
    const ReferenceValue* reference = Refer("r", "p");
    ASSERT_NE(PointX(), nullptr);
    EXPECT_EQ(reference->GetValue(), mRegistry.GetAssetManager()->ResolveValue(PropertyPath("p")));
    EXPECT_EQ(reference->Resolve(PropertyPath("x")), PointX());
    EXPECT_EQ(Chain(2)->GetValue(), PointX()) << "a path through a reference";
}

TEST_F(ReferencesInARegistry, APathThatLeadsBackThroughItselfOrTooFarNamesNothing)
{
    ReferenceValue* self = Refer("self", "self.x");
    ReferenceValue* first = Refer("a", "b.x");
    ReferenceValue* second = Refer("b", "a.x");
    for (const ReferenceValue* reference : {self, first, second, Chain(100000)})
    {
        EXPECT_EQ(reference->GetValue(), nullptr) << reference->GetName();
        EXPECT_EQ(reference->Resolve(PropertyPath("x")), nullptr) << reference->GetName();
    }
    EXPECT_EQ(mRegistry.GetAssetManager()->ResolveValue(PropertyPath("self.x")), nullptr);
}

} // namespace
} // namespace QuorAssets2009
