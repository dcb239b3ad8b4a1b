/*
 * Checks how array and reference values store, size, copy, compare and resolve what they hold. The
 * array tests build types directly over a set of built-in types with no registry, so the content
 * rules stand alone. The reference tests need a registry, because a reference keeps a path as text
 * and finds its value through the asset manager that its type leads to. They build small graphs of
 * assets, follow paths through them, and then change the graph to see that an answer remembered
 * from an earlier look is not given once it is out of date. Raw values and assets passed to a
 * setter belong to the holder afterwards, while the ones that a call must refuse stay in a smart
 * pointer here.
 */
#include "support/BuiltInTypes.h"

#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/ArrayValue.h>
#include <QuorAssets/model/values/FunctionValue.h>
#include <QuorAssets/model/values/ReferenceValue.h>
#include <QuorAssets/model/values/ScalarValues.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
        // A fixed array fills its slots on construction with new values of the content type, so
        // they can be read without setting them first.
        const auto* element = dynamic_cast<NumericValue<int>*>(array.GetContentValue(i));
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->GetValue(), 0);
    }
    // Index 3 is the first one past a dimension of 3. A fixed array throws for it on reading and
    // on writing.
    EXPECT_THROW(array.GetContentValue(3), IndexOutOfRangeException);
    // The array does not take a value when it throws, so the caller still has to free it.
    const std::unique_ptr<IValue> refused(builtIn.mInt32.NewValue());
    EXPECT_THROW(array.SetContentValue(3, refused.get()), IndexOutOfRangeException);
    EXPECT_EQ(array.GetDimension(), 3u);

    // A null empties the slot without removing it: the dimension, which comes from the type, is
    // still 3.
    array.SetContentValue(1, nullptr);
    EXPECT_EQ(array.GetContentValue(1), nullptr);
    EXPECT_EQ(array.GetArrayType(), &type);
}

TEST(DynamicArrayValue, GrowsToTheSlotThatIsSet)
{
    BuiltInTypes builtIn;
    // A dimension of 0 in the type makes the array dynamic, with a length that belongs to each
    // value.
    const ArrayType type("INT32[]", &builtIn.mInt32, 0);
    ArrayValue array(&type);
    EXPECT_EQ(array.GetDimension(), 0u);
    // Setting slot 4 of an empty array gives it 5 slots, and the four that were skipped stay null.
    array.SetContentValue(4, builtIn.mInt32.NewValue());
    EXPECT_EQ(array.GetDimension(), 5u);
    EXPECT_EQ(array.GetContentValue(0), nullptr);
    EXPECT_NE(array.GetContentValue(4), nullptr);
    // Unlike a fixed array, a dynamic one answers null past its end and does not throw.
    EXPECT_EQ(array.GetContentValue(7), nullptr);
    const std::unique_ptr<IValue> refused(builtIn.mInt32.NewValue());
    // Growing to this index would need SIZE_MAX + 1 slots, which wraps to 0 in std::size_t, so the
    // index has to be refused before any arithmetic on it.
    EXPECT_THROW(array.SetContentValue(SIZE_MAX, refused.get()), IndexOutOfRangeException);
    EXPECT_EQ(array.GetDimension(), 5u);
    // Setting a slot to the value it already holds must change nothing. Freeing the old value
    // first would leave the slot with a dangling pointer.
    IValue* same = array.GetContentValue(4);
    array.SetContentValue(4, same);
    EXPECT_EQ(array.GetContentValue(4), same);
}

TEST(ValueHoldingItself, IsRefusedAndTheValueStaysAsItWas)
{
    // A value that held itself would have no end: every walk of it would go round for ever.
    BuiltInTypes builtIn;
    ArrayType ints("INT32[]", &builtIn.mInt32, 0);
    // The content type is itself a dynamic array type, so an array of this type can hold arrays.
    const ArrayType lists("INT32[][]", &ints, 0);
    ArrayValue array(&lists);
    // The refusal comes before any growth: slot 1 would have made the dimension 2, yet it stays 0.
    array.SetContentValue(1, &array);
    EXPECT_EQ(array.GetDimension(), 0u);
    array.SetContentValue(0, ints.NewValue());
    // Slot 0 is occupied this time, so a refusal that came after the old element was dropped would
    // show as a null slot.
    array.SetContentValue(0, &array);
    EXPECT_NE(array.GetContentValue(0), nullptr) << "the slot keeps what it held";
    // Size, copy and comparison each visit the elements, so these calls could not return if the
    // array had come to hold itself.
    EXPECT_EQ(array.GetSize(), 8u);
    const std::unique_ptr<IValue> copy(array.Clone());
    EXPECT_EQ(array.Compare(copy.get()), 0);

    Function anyInput("Any");
    const std::unique_ptr<IFunctionValue> function(anyInput.NewValue());
    // Input and output are separate slots and each needs its own check, so both are tried and both
    // must stay null.
    function->SetInput(function.get());
    function->SetOutput(function.get());
    EXPECT_EQ(function->GetInput(), nullptr);
    EXPECT_EQ(function->GetOutput(), nullptr);
    const std::unique_ptr<IValue> functionCopy(function->Clone());
    EXPECT_EQ(function->GetSize(), functionCopy->GetSize());
}

TEST(ArrayValue, WhoseTypeLostSlotsSinceHoldsOnlyThoseLeft)
{
    // A fixed array of 5 shrunk to 2, and a dynamic one of 3 elements made fixed at 2: every walk that
    // goes by the dimension stays within the slots that the type still has.
    BuiltInTypes builtIn;
    // With 5 the array starts with five values and the loop replaces three of them; with 0 it
    // starts empty and grows to three. Both then have more elements than the two slots that the
    // type is about to allow.
    for (const std::size_t before : {5, 0})
    {
        SCOPED_TRACE("dimension before " + std::to_string(before));
        ArrayType type("A", &builtIn.mInt16, before);
        ArrayValue array(&type);
        for (std::size_t i = 0; i < 3; ++i)
            array.SetContentValue(i, builtIn.mInt16.NewValue());
        // The copy is made before the type shrinks, so it too holds surplus elements when it is
        // compared below.
        const std::unique_ptr<ArrayValue> copy(array.Clone());
        type.SetDimension(2);

        ASSERT_EQ(array.GetDimension(), 2u);
        for (std::size_t i = 0; i < array.GetDimension(); ++i)
            EXPECT_NE(array.GetContentValue(i), nullptr);
        // The type is now fixed at 2, so index 2 throws even for the array that began as dynamic.
        // The same index inside a path gives null instead.
        EXPECT_THROW(array.GetContentValue(2), IndexOutOfRangeException);
        EXPECT_EQ(array.Resolve(PropertyPath("[2]")), nullptr);
        // Two INT16 elements of 2 bytes each; counting the surplus third one would give 6.
        EXPECT_EQ(array.GetSize(), 4u);
        EXPECT_EQ(array.Compare(copy.get()), 0);
        const std::unique_ptr<ArrayValue> later(array.Clone());
        EXPECT_EQ(later->GetDimension(), 2u);
    }
}

TEST(ArrayValueSize, PadsElementsToTheArraysStoredAlignment)
{
    BuiltInTypes builtIn;
    const ArrayType strings("STRING[2]", &builtIn.mString, 2);
    ArrayValue pair(&strings);
    // The cast relies on the fixed array having put a string value in each slot already.
    dynamic_cast<IStringValue*>(pair.GetContentValue(0))->SetValue("ab");
    dynamic_cast<IStringValue*>(pair.GetContentValue(1))->SetValue("c");
    // The texts have two characters and one, yet both elements together take 8 bytes, since each
    // is padded.
    EXPECT_EQ(pair.GetSize(), 8u);

    const ArrayType shorts("INT16[3]", &builtIn.mInt16, 3);
    // Three 2-byte elements lie side by side, 3 * 2 = 6, with no padding between them.
    EXPECT_EQ(ArrayValue(&shorts).GetSize(), 6u);

    ArrayType dynamic("INT32[]", &builtIn.mInt32, 0);
    EXPECT_EQ(ArrayValue(&dynamic).GetSize(), 8u);
    // An empty dynamic array still takes 8 bytes, and an alignment of 16 rounds that up to 16.
    dynamic.SetAlignment(16);
    EXPECT_EQ(ArrayValue(&dynamic).GetSize(), 16u);
}

TEST(ArrayValuePaths, AnIndexFirstThenTheRestInsideTheElement)
{
    BuiltInTypes builtIn;
    Template point("Point", 1);
    // The property is handed to the template, so nothing here deletes it.
    auto* x = new AttributeProperty("x", 1);
    x->SetType(&builtIn.mInt32);
    point.AddProperty(x, -1);
    const ArrayType points("Point[3]", &point, 3);
    ArrayValue array(&points);

    const IValue* member = array.Resolve(PropertyPath("[1].x"));
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->GetType(), &builtIn.mInt32);
    // Resolving gives the element itself and not a copy, so the pointers are equal.
    EXPECT_EQ(array.Resolve(PropertyPath("[1]")), array.GetContentValue(1));
    // A path that does not fit gives null and no exception, be it an index past the end or a
    // member name where an index has to come first. The empty path names the array itself.
    EXPECT_EQ(array.Resolve(PropertyPath("[5]")), nullptr);
    EXPECT_EQ(array.Resolve(PropertyPath("x")), nullptr);
    EXPECT_EQ(array.Resolve(PropertyPath()), &array);
}

TEST(ArrayValueCompare, BySlotCountThenByTheFirstDifferentElement)
{
    BuiltInTypes builtIn;
    const ArrayType type("INT32[]", &builtIn.mInt32, 0);
    // Builds a dynamic array with the given numbers in slots 0, 1, 2 and so on. An empty list
    // leaves it with no slots.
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
    // Two slots against three decide it, although 9 is greater than 1.
    EXPECT_EQ(make({9, 9})->Compare(make({1, 1, 1}).get()), -1);
    // The first difference is at index 1, where 2 is less than 3. The last pair, 3 against 0,
    // would give the opposite answer and must not be reached.
    EXPECT_EQ(make({1, 2, 3})->Compare(make({1, 3, 0}).get()), -1);
    EXPECT_EQ(make({1, 2})->Compare(make({1, 2}).get()), 0);
    const std::unique_ptr<IValue> number(builtIn.mInt32.NewValue());
    EXPECT_THROW(make({})->Compare(number.get()), BadTypeException);

    // An empty slot orders before a value.
    auto gap = make({});
    // Setting slot 1 to null still grows the array to two slots, both empty. The counts then match
    // those of {1, 1}, so the slots themselves decide.
    gap->SetContentValue(1, nullptr);
    EXPECT_EQ(gap->Compare(make({1, 1}).get()), -1);
    EXPECT_EQ(make({1, 1})->Compare(gap.get()), 1);
    EXPECT_EQ(gap->Compare(gap.get()), 0);
}

TEST(ArrayValueCopies, AreIndependentAndKeepEmptySlots)
{
    BuiltInTypes builtIn;
    // This type supplies no value for a slot, so the fixed array has its two slots but both are
    // null.
    auto* custom = new CustomType("Missing", 1);
    const ArrayType missing("Missing[2]", custom, 2);
    const ArrayValue empty(&missing);
    EXPECT_EQ(empty.GetDimension(), 2u);
    EXPECT_EQ(empty.GetContentValue(0), nullptr);
    const std::unique_ptr<ArrayValue> emptyCopy(empty.Clone());
    // A copy that skipped null elements would come out shorter than 2.
    EXPECT_EQ(emptyCopy->GetDimension(), 2u);
    EXPECT_EQ(emptyCopy->GetContentValue(1), nullptr);

    const ArrayType ints("INT32[2]", &builtIn.mInt32, 2);
    ArrayValue original(&ints), assigned(&ints);
    // The assignment comes before the change to 5, so reading 0 afterwards shows that the numbers
    // were copied and are not shared.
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
    // The second reference gets its own path text: clearing the first one afterwards leaves "a.b"
    // here. A null name is stored as the empty string.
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
    // The empty path names the reference itself, not its target, so it needs no registry.
    // Everything else would have to look up "pkg.asset" and gives null.
    EXPECT_EQ(reference.Resolve(PropertyPath()), &reference);
    EXPECT_EQ(reference.GetValue(), nullptr);
    EXPECT_EQ(reference.Resolve(PropertyPath("member.sub")), nullptr);
}

/// A registry whose asset `p` is a point that holds `x` in its member x.
struct Points
{
    explicit Points(int x = 7)
    {
        // The order matters: the template must have its member x before NewPoint makes a value of
        // it, because NewPoint resolves x and writes through the result at once.
        mRegistry.CreateTemplate("Point");
        auto* member = new AttributeProperty("x", 1);
        member->SetType(mRegistry.GetType("INT32"));
        mRegistry.AddTemplateProperty("Point", member);
        Assets().AddAsset(new Asset("p", NewPoint(x)));
    }

    AssetManager& Assets() { return *mRegistry.GetAssetManager(); }

    // The caller owns the returned point until it hands it to an asset.
    IValue* NewPoint(int x)
    {
        IValue* point = mRegistry.GetTemplate("Point")->NewValue();
        dynamic_cast<INumericValue<int>&>(*point->Resolve(PropertyPath("x"))).SetValue(x);
        return point;
    }

    /// A new asset `name` that refers to `path`.
    ReferenceValue* Refer(const std::string& name, const char* path, const char* type = "Point*")
    {
        // The type comes from the registry, which is how the reference later reaches the asset
        // manager. The asset owns the reference, so the returned pointer is valid only as long as
        // that asset keeps it.
        auto* reference = new ReferenceValue(mRegistry.ResolveLoadedType(type));
        reference->SetName(path);
        Assets().AddAsset(new Asset(name.c_str(), reference));
        return reference;
    }

    TemplateManager mRegistry;
};

/// References among the assets of a registry.
class ReferencesInARegistry : public ::testing::Test, protected Points
{
protected:
    /// Names in ascending order, so that each asset is added at the end.
    static std::string Link(int index)
    {
        // Pads to six digits, so 42 gives "c000042" and text order equals number order. An index
        // of seven digits would make the subtraction wrap round, so it must stay below 1000000.
        const std::string digits = std::to_string(index);
        return "c" + std::string(6 - digits.size(), '0') + digits;
    }

    /// The first of `length` references, each to member x through the next, the last to `p`.
    ReferenceValue* Chain(int length)
    {
        ReferenceValue* first = nullptr;
        for (int index = 0; index < length; ++index)
        {
            // For a length of 3 the paths are "c000001.x", "c000002.x" and "p". Each link but the
            // last can be resolved only by resolving the next one first.
            const std::string next = index + 1 < length ? Link(index + 1) + ".x" : "p";
            ReferenceValue* reference = Refer(Link(index), next.c_str());
            first = first ? first : reference;
        }
        return first;
    }

    const IValue* PointX() { return Assets().ResolveValue(PropertyPath("p.x")); }
};

TEST_F(ReferencesInARegistry, FollowTheirPathAndContinueInsideTheValueItNames)
{
    const ReferenceValue* reference = Refer("r", "p");
    ASSERT_NE(PointX(), nullptr);
    EXPECT_EQ(reference->GetValue(), Assets().ResolveValue(PropertyPath("p")));
    EXPECT_EQ(reference->Resolve(PropertyPath("x")), PointX());
    // The first link names "c000001.x", the second names "p", so the first ends at p.x.
    EXPECT_EQ(Chain(2)->GetValue(), PointX()) << "a path through a reference";
}

TEST_F(ReferencesInARegistry, APathThatLeadsBackThroughItselfOrTooFarNamesNothing)
{
    ReferenceValue* self = Refer("self", "self.x");
    ReferenceValue* first = Refer("a", "b.x");
    ReferenceValue* second = Refer("b", "a.x");
    // The two kinds of failure are a loop, of one reference or of two, and a chain of 100000
    // links, far beyond the 256 that still resolve. Following it link by link must stop with null
    // and not run out of stack.
    for (const ReferenceValue* reference : {self, first, second, Chain(100000)})
    {
        EXPECT_EQ(reference->GetValue(), nullptr) << reference->GetName();
        EXPECT_EQ(reference->Resolve(PropertyPath("x")), nullptr) << reference->GetName();
    }
    EXPECT_EQ(Assets().ResolveValue(PropertyPath("self.x")), nullptr);
}

TEST_F(ReferencesInARegistry, AMemberThatNamesItselfOrAnotherThatNamesItNamesNothingOnEveryPath)
{
    // The asset `m` of template Node holds `next`, a reference; `r` holds another.
    mRegistry.CreateTemplate("Node");
    for (const char* name : {"next", "other"})
    {
        auto* member = new AttributeProperty(name, 1);
        // The template must exist before a reference type to it can be resolved, and only then can
        // it take members that refer to its own kind.
        member->SetType(mRegistry.ResolveLoadedType("Node*"));
        mRegistry.AddTemplateProperty("Node", member);
    }
    auto* i32 = new AttributeProperty("i32", 1);
    i32->SetType(mRegistry.GetType("INT32"));
    mRegistry.AddTemplateProperty("Node", i32);
    const auto node = [this](const char* name, const char* next, const char* other) {
        IValue* value = mRegistry.GetTemplate("Node")->NewValue();
        dynamic_cast<IReferenceValue&>(*value->Resolve(PropertyPath("next"))).SetName(next);
        dynamic_cast<IReferenceValue&>(*value->Resolve(PropertyPath("other"))).SetName(other);
        Assets().AddAsset(new Asset(name, value));
    };
    // Here m.next names itself, and m.other and n.other name each other. By contrast n.next names
    // the whole asset n, which is found without following a reference, so it ends.
    node("m", "m.next", "n.other");
    node("n", "n", "m.other");
    for (const char* path : {"m.next.i32", "m.next.next.i32", "m.other.i32", "n.other.i32", "m.other.other"})
        EXPECT_EQ(Assets().ResolveValue(PropertyPath(path)), nullptr) << path;
    EXPECT_NE(Assets().ResolveValue(PropertyPath("n.next.i32")), nullptr) << "a reference to its own record";
}

TEST_F(ReferencesInARegistry, AChainTooLongNamesNothingEvenWhereItsLastAnswerIsKnown)
{
    // The node `n` refers to itself in its member `next`. Each of 257 references leads through the next
    // one to that member, and the last names `n`; that one has been resolved on its own before.
    mRegistry.CreateTemplate("Node");
    auto* next = new AttributeProperty("next", 1);
    next->SetType(mRegistry.ResolveLoadedType("Node*"));
    mRegistry.AddTemplateProperty("Node", next);
    IValue* node = mRegistry.GetTemplate("Node")->NewValue();
    dynamic_cast<IReferenceValue&>(*node->Resolve(PropertyPath("next"))).SetName("n");
    Assets().AddAsset(new Asset("n", node));
    std::vector<const ReferenceValue*> chain;
    // Links 0 to 255 lead to the member `next` of the link after them, and link 256 names "n"
    // directly.
    for (int index = 0; index < 257; ++index)
        chain.push_back(Refer(Link(index), index < 256 ? (Link(index + 1) + ".next").c_str() : "n", "Node*"));
    // Resolving the last link first lets it remember its answer before the long walk starts.
    ASSERT_EQ(chain.back()->GetValue(), node);

    // Starting at link 0 passes 257 references and starting at link 1 passes 256, the longest run
    // that is followed. The remembered answer at the end must not shorten the count, or the result
    // would depend on what was looked up earlier.
    EXPECT_EQ(chain[0]->GetValue(), nullptr) << "257 in a row";
    EXPECT_EQ(chain[1]->GetValue(), node->Resolve(PropertyPath("next"))) << "256 in a row";
}

/// A client's asset, or value, that names by the empty path whatever it is told to.
template <class Base>
class Pointing : public Base
{
public:
    using Base::Base;
    using Base::Resolve;
    IValue* Resolve(const PropertyPath& path) override
    {
        // Only the empty path is redirected; a path with elements goes through the base class as
        // usual.
        return path.GetElementCount() == 0 ? mTarget : Base::Resolve(path);
    }

    // Borrowed: this class does not delete it. While it is null, the empty path names nothing.
    IValue* mTarget = nullptr;
};

/// What a reference names once it has been resolved, after a change that may alter the answer, is what its
/// path names when resolved afresh.
TEST(ResolvedReferences, FollowEveryChangeThatMayAlterWhatTheyName)
{
    /// Besides `p`: the point `q.x`, the client's asset `client`, which names its own value by the empty
    /// path, and `forward`, which holds a client's value that names itself. `other` is a second registry.
    struct Scene
    {
        Scene()
        {
            points.Assets().AddAsset(new Asset("q.x", points.NewPoint(3)));
            // The same new point is both the target and the value that the asset holds, so until a
            // change is made the client's asset names what an ordinary one would.
            client->SetValue(client->mTarget = points.NewPoint(5));
            points.Assets().AddAsset(client);
            forward->mTarget = forward;
            points.Assets().AddAsset(new Asset("forward", forward));
        }

        Asset& P() { return dynamic_cast<Asset&>(*points.Assets().GetAsset("p")); }

        // Must stay the first member: the initialiser of `forward` takes its type from this
        // registry, and the kept and copied objects declared further down are destroyed before it.
        // The second registry holds 9 in p.x where this one holds 7.
        Points points, other{9};
        Pointing<Asset>* client = new Pointing<Asset>("client");
        Pointing<StringValue>* forward = new Pointing<StringValue>(points.mRegistry.GetType("STRING"));
        // Keeps the replaced value alive, so that a new value cannot get the same address and pass
        // for the old one in the comparison of pointers.
        std::unique_ptr<IValue> keptValue;
        std::unique_ptr<IAsset> keptAsset;
        std::unique_ptr<ReferenceValue> copy;
    };
    struct Change
    {
        const char* mWhat;
        const char* mPath;
        bool mAltersTheAnswer;
        /// Makes the change to `scene` or to `reference`, held by the asset `r` of `scene.points`, and gives
        /// the reference to look at afterwards.
        std::function<const ReferenceValue*(Scene& scene, ReferenceValue& reference)> mMake;
    };
    const std::vector<Change> changes = {
        {"the asset takes another value", "p", true,
         [](Scene& scene, ReferenceValue& reference) {
             scene.keptValue.reset(scene.P().GetValue());
             scene.P().SetValue(scene.points.NewPoint(8));
             return &reference;
         }},
        {"the asset is assigned another", "p", true,
         [](Scene& scene, ReferenceValue& reference) {
             scene.P() = Asset("q", scene.points.NewPoint(8));
             return &reference;
         }},
        {"the asset is taken out", "p", true,
         [](Scene& scene, ReferenceValue& reference) {
             // Ownership moves to the scene before the removal, which takes the asset out of the
             // registry but leaves it to the caller.
             scene.keptAsset.reset(&scene.P());
             scene.points.Assets().RemoveAsset(scene.keptAsset.get());
             return &reference;
         }},
        {"the asset is deleted", "p", true,
         [](Scene& scene, ReferenceValue& reference) {
             delete &scene.P();
             return &reference;
         }},
        {"a leading part of the path comes to name an asset", "q.x", true,
         [](Scene& scene, ReferenceValue& reference) {
             // At first "q.x" is the full name of an asset. Once an asset "q" exists, the same
             // path leads to its member x, so adding an asset can change an answer without
             // touching the one found before.
             scene.points.Assets().AddAsset(new Asset("q", scene.points.NewPoint(8)));
             return &reference;
         }},
        {"the asset is renamed", "p", false,
         [](Scene& scene, ReferenceValue& reference) {
             // The value must stay the same one, looked up by whatever path the reference gives
             // after the renaming.
             scene.P().SetName("renamed");
             return &reference;
         }},
        {"the client's asset names another value", "client", true,
         [](Scene& scene, ReferenceValue& reference) {
             // This is a plain write to a field, of which the registry hears nothing. An answer
             // that came through such an override therefore has to be asked for again each time.
             scene.client->mTarget = scene.points.Assets().GetAsset("q.x")->GetValue();
             return &reference;
         }},
        {"the client's value that an asset holds names another value", "forward", true,
         [](Scene& scene, ReferenceValue& reference) {
             // The override sits on the value here and not on the asset, so checking the asset
             // alone would miss it.
             scene.forward->mTarget = scene.points.Assets().GetAsset("q.x")->GetValue();
             return &reference;
         }},
        {"the reference takes another path", "p", true,
         [](Scene&, ReferenceValue& reference) {
             reference.SetName("q.x");
             return &reference;
         }},
        {"the reference is copied, then the asset takes another value", "p", true,
         [](Scene& scene, ReferenceValue& reference) {
             // The original has been resolved already, so the copy may bring a remembered answer
             // along, and that must go out of date in the copy as well.
             scene.copy = std::make_unique<ReferenceValue>(reference);
             scene.keptValue.reset(scene.P().GetValue());
             scene.P().SetValue(scene.points.NewPoint(8));
             return scene.copy.get();
         }},
        {"the reference is assigned one of another registry", "p", true,
         [](Scene& scene, ReferenceValue& reference) {
             const ReferenceValue* theirs = scene.other.Refer("r", "p");
             // Resolved in its own registry first, so that the assignment has a remembered answer
             // to carry over.
             static_cast<void>(theirs->GetValue());
             // The type is assigned along with the path. From here on "p" is looked up in the
             // other registry, which is why the answer changes though the text does not.
             reference = *theirs;
             return &reference;
         }},
    };
    for (const Change& change : changes)
    {
        // Each change gets a new scene, since many of them remove or replace assets that the
        // others need.
        Scene scene;
        ReferenceValue* reference = scene.points.Refer("r", change.mPath);
        // This first look gives the reference an answer to remember; without it no change could
        // make one out of date.
        const IValue* before = reference->GetValue();
        ASSERT_NE(before, nullptr) << change.mWhat;
        const ReferenceValue* changed = change.mMake(scene, *reference);
        // Taken from the changed reference and not from the scene, because that reference may
        // belong to the other registry by now.
        AssetManager& assets = *changed->GetType()->GetTemplateManager()->GetAssetManager();
        const IValue* afresh = assets.ResolveValue(PropertyPath(changed->GetName()));
        // The first look may find the answer anew; the second takes what the first remembered.
        for (int look = 0; look < 2; ++look)
            EXPECT_EQ(changed->GetValue(), afresh) << change.mWhat << ", look " << look;
        // Guards the table itself: a change that was meant to alter the answer but did not would
        // let the two looks above pass without proving anything.
        EXPECT_EQ(afresh != before, change.mAltersTheAnswer) << change.mWhat;
    }
}

// Two registries built alike count the same states of their assets; what a reference found in one is
// still never what it names once its type belongs to the other.
TEST(ResolvedReferences, FindAfreshInTheRegistryThatTheirTypeMovesTo)
{
    for (const char* path : {"p", "p.x"})
    {
        // Both are built by the same steps and differ only in the number, 7 against 9, so a count
        // of changes alone cannot tell them apart.
        Points first(7), second(9);
        ReferenceType type("Point*", first.mRegistry.GetType("Point"));
        type.SetTemplateManager(&first.mRegistry);
        ReferenceValue reference(&type);
        reference.SetName(path);
        ASSERT_EQ(reference.GetValue(), first.Assets().ResolveValue(PropertyPath(path))) << path;
        // Only the type is told of the move. The reference itself is not touched, so it has to
        // notice by its type that its answer came from elsewhere.
        type.SetTemplateManager(&second.mRegistry);
        for (int look = 0; look < 2; ++look)
            EXPECT_EQ(reference.GetValue(), second.Assets().ResolveValue(PropertyPath(path))) << path;
        // Detaches the local type, which was made here and not by a registry, before it and the
        // registries are destroyed.
        type.SetTemplateManager(nullptr);
    }
}

} // namespace
} // namespace QuorAssets2009
