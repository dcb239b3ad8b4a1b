/*
 * Checks how record, function and relation values are made from their types, reached by name or
 * path, copied, compared and freed. Tests put their templates together with `Member`, then read
 * and write single numbers through `IntAt` and `SetIntAt`. A slot without a default holds nothing
 * until its value is asked for, so the order of calls inside a test matters. The type set
 * `builtIn` is the first local of each test and so the last destroyed, after the templates, values
 * and slots that point at its types.
 */
#include "support/BuiltInTypes.h"

#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Relation.h>
#include <QuorAssets/model/values/AttributeInstance.h>
#include <QuorAssets/model/values/FunctionValue.h>
#include <QuorAssets/model/values/Instance.h>
#include <QuorAssets/model/values/ReferenceValue.h>
#include <QuorAssets/model/values/RelationValue.h>
#include <QuorAssets/model/values/ScalarValues.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Testing::BuiltInTypes;

// Adds a property of the given type at the position -1 and returns it, so that a test can go on
// changing it. The pointer is not the caller's to delete while the property is in the template;
// the one test that deletes a property takes it out with `RemoveProperty` first.
AttributeProperty* Member(Template& owner, const char* name, Type* type)
{
    auto* property = new AttributeProperty(name, 1);
    property->SetType(type);
    owner.AddProperty(property, -1);
    return property;
}

// Collects the full names in slot order, so comparing the result with a list checks the number of
// slots, their names and their order at once.
std::vector<std::string> AttributeNames(const IInstance& record)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < record.GetAttributeInstanceCount(); ++i)
        names.push_back(record.GetAttributeInstanceAt(i)->GetName());
    return names;
}

// The path must lead to a value, as the result of `Resolve` is dereferenced directly. A value that
// is not an `int` number ends the test with `std::bad_cast` instead of being converted.
int IntAt(const IValue& record, const char* path)
{
    return dynamic_cast<const INumericValue<int>&>(*record.Resolve(PropertyPath(path))).GetValue();
}

// Changes the number inside the value the slot already holds and does not replace that value. It
// also works on a slot that has not been asked for its value yet, since resolving the path makes
// it.
void SetIntAt(IValue& record, const char* path, int number)
{
    dynamic_cast<INumericValue<int>&>(*record.Resolve(PropertyPath(path))).SetValue(number);
}

TEST(InstanceAttributes, AreInNameOrderAndFoundByShortOrFullName)
{
    BuiltInTypes builtIn;
    Template point("geo.Point", 1);
    // Added as y, then x, so that the order of adding cannot pass for the name order expected
    // below.
    Member(point, "y", &builtIn.mInt32);
    Member(point, "x", &builtIn.mInt32);
    const Instance value(&point);
    // Of the template's name "geo.Point" just the last part goes into the members' full names.
    EXPECT_EQ(AttributeNames(value), (std::vector<std::string>{"Point.x", "Point.y"}));
    EXPECT_EQ(value.GetAttributeInstance("x"), value.GetAttributeInstanceAt(0));
    EXPECT_EQ(value.GetAttributeInstance("Point.x"), value.GetAttributeInstanceAt(0));
    // An unknown name gives null and no exception.
    EXPECT_EQ(value.GetAttributeInstance("z"), nullptr);
    EXPECT_EQ(value.GetType(), &point);
}

// `Child` reaches `Base` by two ways, through `Left` and through `Right`, yet the record gets one
// slot for "Base.b".
TEST(InstanceAttributes, ParentsPropertiesByEitherNameAndDiamondsOnce)
{
    BuiltInTypes builtIn;
    Template base("Base", 1), left("Left", 1), right("Right", 1), child("Child", 1);
    Member(base, "b", &builtIn.mInt32);
    Member(child, "c", &builtIn.mInt32);
    left.AddParent(&base);
    right.AddParent(&base);
    child.AddParent(&left);
    child.AddParent(&right);

    const Instance value(&child);
    EXPECT_EQ(AttributeNames(value), (std::vector<std::string>{"Base.b", "Child.c"}));
    EXPECT_EQ(value.GetAttributeInstance("b"), value.GetAttributeInstance("Base.b"));
    // The base reached twice counts twice in the size.
    EXPECT_EQ(value.GetSize(), 12u);
    // The template gives the same figure without a record: 4 bytes for b through `Left`, 4 for b
    // through `Right` and 4 for c make 12, though there are two slots.
    EXPECT_EQ(child.GetValueSize(), 12u);
}

// A new record is made after each change, so a list of members worked out for an earlier record
// must not be used again once a parent is added or a property renamed.
TEST(InstanceAttributes, FollowTheTemplateAsItChangesBetweenInstances)
{
    BuiltInTypes builtIn;
    Template base("Base", 1), record("T", 1), other("A", 1);
    Member(record, "b", &builtIn.mInt32);
    AttributeProperty* moved = Member(record, "c", &builtIn.mInt32);
    EXPECT_EQ(AttributeNames(Instance(&record)), (std::vector<std::string>{"T.b", "T.c"}));

    Member(base, "a", &builtIn.mInt32);
    record.AddParent(&base);
    EXPECT_EQ(AttributeNames(Instance(&record)), (std::vector<std::string>{"Base.a", "T.b", "T.c"}));
    // A property taken over by another template is ordered by its new full name.
    moved->SetTemplate(&other);
    // The property is still among the members of `T`, but its full name is now "A.c", which sorts
    // before "Base.a" and moves it from the last place to the first.
    EXPECT_EQ(AttributeNames(Instance(&record)), (std::vector<std::string>{"A.c", "Base.a", "T.b"}));
    // Puts the property back under the template that lists it before the templates are destroyed
    // at the end of the test.
    moved->SetTemplate(&record);
}

// The same short name stands for different positions in old and new records: c is at 1 in `before`
// and at 2 in `after`. A lookup has to go by the slots of the record asked, not by the template's
// present members.
TEST(InstanceAttributes, AreFoundByNameInRecordsMadeBeforeAndAfterTheTemplateChanged)
{
    BuiltInTypes builtIn;
    Template base("Base", 1), record("T", 1);
    Member(record, "b", &builtIn.mInt32);
    Member(record, "c", &builtIn.mInt32);
    // Two records made from the same state of the template, to check that a lookup in one also
    // holds for the other.
    const Instance before(&record), sibling(&record);
    EXPECT_EQ(before.GetAttributeInstance("c"), before.GetAttributeInstanceAt(1));
    EXPECT_EQ(sibling.GetAttributeInstance("c"), sibling.GetAttributeInstanceAt(1));
    EXPECT_EQ(sibling.GetAttributeInstance("T.b"), sibling.GetAttributeInstanceAt(0));

    Member(base, "a", &builtIn.mInt32);
    record.AddParent(&base);
    const Instance after(&record);
    EXPECT_EQ(after.GetAttributeInstance("c"), after.GetAttributeInstanceAt(2));
    EXPECT_EQ(after.GetAttributeInstance("a"), after.GetAttributeInstanceAt(0));
    // A record made before keeps the slots it was made with.
    EXPECT_EQ(before.GetAttributeInstance("c"), before.GetAttributeInstanceAt(1));
    // The parent's member came later, so the old record has no slot for it and answers null,
    // although the template now has the member.
    EXPECT_EQ(before.GetAttributeInstance("a"), nullptr);
}

TEST(InstanceAttributes, StartWithClonesOfTheDefaultsOrNothingUntilAsked)
{
    BuiltInTypes builtIn;
    Template point("Point", 1);
    AttributeProperty* x = Member(point, "x", &builtIn.mInt32);
    Member(point, "y", &builtIn.mInt32);
    auto* initial = new NumericValue<int>(&builtIn.mInt32);
    initial->SetValue(7);
    // From here on `initial` belongs to the property; the test does not free it.
    x->SetDefaultValue(initial);

    const Instance value(&point);
    auto* slotX = dynamic_cast<AttributeInstance*>(value.GetAttributeInstance("x"));
    auto* slotY = dynamic_cast<AttributeInstance*>(value.GetAttributeInstance("y"));
    ASSERT_TRUE(slotX && slotY);
    EXPECT_TRUE(slotX->IsValid());
    // The slot holds a clone, so writing to a record cannot change the default that later records
    // start from.
    EXPECT_NE(slotX->GetValue(), initial);
    EXPECT_EQ(IntAt(value, "x"), 7);
    // Must be checked before the first `GetValue` on this slot, because that call makes the value
    // and turns `IsValid` to true.
    EXPECT_FALSE(slotY->IsValid());
    IValue* made = slotY->GetValue();
    ASSERT_NE(made, nullptr);
    // Asking again gives the same object, so a pointer taken from a slot stays good until the
    // slot's value is replaced.
    EXPECT_EQ(slotY->GetValue(), made);
    EXPECT_TRUE(slotY->IsValid());
    EXPECT_EQ(slotY->GetProperty()->GetName(), std::string("y"));
}

/// A client's number type whose values are of a class of its own, and counted.
struct CountedInt : NumericValue<int>
{
    using NumericValue<int>::NumericValue;
    // Copies have to be counted too, since the destructor counts down for them as well.
    CountedInt(const CountedInt& other) : NumericValue<int>(other) { ++sLive; }
    // The unused `int` tells this constructor from the inherited one taking just a type, which
    // would not count the new object and so would let the count fall below zero.
    explicit CountedInt(const Type* type, int) : NumericValue<int>(type) { ++sLive; }
    ~CountedInt() override { --sLive; }
    // Keeps the copy a `CountedInt`. A clone made by the base class would be a plain number and
    // missing from the count of 3 expected after copying.
    CountedInt* Clone() const override { return new CountedInt(*this); }
    // The number of objects alive now: above zero after the last record is gone means a leak,
    // below zero a value destroyed twice.
    static inline int sLive = 0;
};
// Makes `CountedInt` values, so a slot that built its own `int` number without asking the type
// would be found out.
struct CountedIntType : NumericType<int>
{
    using NumericType<int>::NumericType;
    IValue* NewValue(const Type* type, IValueFactory*) const override
    {
        // A null type stands for this one. The 0 picks the counting constructor.
        return new CountedInt(type ? type : this, 0);
    }
};

// Puts 14 kinds of value through the same steps: made on first use, replaced, cloned, assigned and
// freed. They include the built-in scalars, a client's own class and a nested record, which a slot
// may have to hold in different ways.
TEST(AttributeInstanceValues, OfEveryKindAreMadeCopiedReplacedAndFreedOnce)
{
    BuiltInTypes builtIn;
    CountedIntType counted("COUNTED", 4);
    Template inner("Inner", 1);
    Member(inner, "x", &builtIn.mInt32);
    Template record("Record", 1);
    std::vector<const Type*> types;
    for (Type* type : std::initializer_list<Type*>{
             &builtIn.mBool, &builtIn.mInt8, &builtIn.mUInt8, &builtIn.mInt16, &builtIn.mUInt16,
             &builtIn.mInt32, &builtIn.mUInt32, &builtIn.mInt64, &builtIn.mUInt64, &builtIn.mFloat,
             &builtIn.mDouble, &builtIn.mString, &counted, &inner})
    {
        char name[8];
        // Numbering from 10 gives two digits throughout, m10 to m23, so name order is the order of
        // `types` and slot i has the type `types[i]`. Counting from 0 would sort "m10" before
        // "m2".
        std::snprintf(name, sizeof name, "m%zu", types.size() + 10);
        Member(record, name, type);
        types.push_back(type);
    }
    {
        Instance original(&record);
        ASSERT_EQ(original.GetAttributeInstanceCount(), types.size());
        for (std::size_t i = 0; i < types.size(); ++i)
        {
            SCOPED_TRACE(types[i]->GetName());
            IAttributeInstance& slot = *original.GetAttributeInstanceAt(i);
            // Made on first use, as the type makes it, then the same object.
            IValue* made = slot.GetValue();
            ASSERT_NE(made, nullptr);
            // The value reports the very type object of the member, not just one of the same kind.
            EXPECT_EQ(made->GetType(), types[i]);
            EXPECT_EQ(slot.GetValue(), made);
            if (types[i] == &counted)
            {
                EXPECT_NE(dynamic_cast<CountedInt*>(made), nullptr);
            }
            // Replaced by a value handed in, which the slot then holds itself.
            IValue* given = types[i]->NewValue();
            slot.SetValue(given);
            EXPECT_EQ(slot.GetValue(), given);
        }
        // Two counted values were made, one by the slot and one handed in. One left means that
        // `SetValue` freed the value it replaced.
        EXPECT_EQ(CountedInt::sLive, 1);
        // "m22" is the counted type and "m23" the nested record, so the copies below are checked
        // with numbers that differ from those of a new value.
        SetIntAt(original, "m22", 5);
        SetIntAt(original, "m23.x", 6);

        // Copies hold values of their own, equal to the originals.
        const std::unique_ptr<Instance> copy(original.Clone());
        // Assignment is checked beside cloning because it starts from a record that already has
        // slots of its own.
        Instance assigned(&record);
        assigned = original;
        for (const Instance* other : {copy.get(), &assigned})
            for (std::size_t i = 0; i < types.size(); ++i)
            {
                const IValue* mine = original.GetAttributeInstanceAt(i)->GetValue();
                const IValue* theirs = other->GetAttributeInstanceAt(i)->GetValue();
                // Different objects that compare equal: a shared pointer would pass the second
                // check but be freed by both records.
                EXPECT_NE(mine, theirs);
                EXPECT_EQ(mine->Compare(theirs), 0) << types[i]->GetName();
            }
        SetIntAt(*copy, "m22", 7);
        EXPECT_EQ(IntAt(original, "m22"), 5);
        EXPECT_EQ(IntAt(assigned, "m23.x"), 6);
        // One counted value each in `original`, `copy` and `assigned`. Changing the number in the
        // copy made no further object.
        EXPECT_EQ(CountedInt::sLive, 3);

        // A slot takes a copy of a slot that lies inside its own value.
        auto& outer = dynamic_cast<AttributeInstance&>(*original.GetAttributeInstance("m23"));
        auto& nested = dynamic_cast<AttributeInstance&>(
            *dynamic_cast<IInstance&>(*outer.GetValue()).GetAttributeInstance("x"));
        // `nested` lies inside the record that this assignment frees, so the 6 must be copied out
        // before the old value goes. Afterwards `nested` refers to a slot that no longer exists
        // and must not be used.
        outer = nested;
        EXPECT_EQ(dynamic_cast<INumericValue<int>&>(*outer.GetValue()).GetValue(), 6);
        // Null empties the slot, and `IsValid` is then false again, as for a slot not yet asked.
        outer.SetValue(nullptr);
        EXPECT_FALSE(outer.IsValid());
    }
    // Read after the inner block has ended, when the three records are destroyed but the types
    // they used still live.
    EXPECT_EQ(CountedInt::sLive, 0);
}

TEST(InstancePaths, NameStepsThenTheRestInsideTheMember)
{
    BuiltInTypes builtIn;
    Template point("Point", 1);
    Member(point, "x", &builtIn.mInt32);
    Instance value(&point);
    SetIntAt(value, "x", 3);
    // An empty path has no step to take and gives the record itself.
    EXPECT_EQ(value.Resolve(PropertyPath()), &value);
    EXPECT_EQ(IntAt(value, "x"), 3);
    // The step x is found, but a number has nothing inside it for the rest of the path, which is
    // an error and not a null.
    EXPECT_THROW(value.Resolve(PropertyPath("x.y")), InvalidPathException);
    // A first step that the record itself cannot take gives null, be it an unknown name or, as in
    // the next check, an index.
    EXPECT_EQ(value.Resolve(PropertyPath("z")), nullptr);
    EXPECT_EQ(value.Resolve(PropertyPath("[0]")), nullptr);
}

TEST(InstanceCopies, AreIndependentAndAssignmentFreesEachValueOnce)
{
    BuiltInTypes builtIn;
    Template point("Point", 1);
    Member(point, "x", &builtIn.mInt32);
    Instance original(&point);
    SetIntAt(original, "x", 1);

    const std::unique_ptr<Instance> clone(original.Clone());
    SetIntAt(*clone, "x", 2);
    EXPECT_EQ(IntAt(original, "x"), 1);
    // The clone holds 2 and the original 1, so the clone is the greater.
    EXPECT_EQ(clone->Compare(&original), 1);

    Instance assigned(&point);
    assigned = original;
    // The second assignment replaces the value copied by the first, which has to be freed once and
    // leave the source untouched.
    assigned = *clone;
    EXPECT_EQ(IntAt(assigned, "x"), 2);
    EXPECT_EQ(assigned.GetAttributeInstanceAt(0)->Compare(clone->GetAttributeInstanceAt(0)), 0);
}

TEST(InstanceCompare, ByCountThenMemberByMember)
{
    BuiltInTypes builtIn;
    Template one("One", 1), two("Two", 1);
    Member(one, "a", &builtIn.mInt32);
    Member(two, "a", &builtIn.mInt32);
    Member(two, "b", &builtIn.mInt32);
    Instance small(&one), large(&two), other(&two);
    // `small` has one slot and `large` two, so the count decides before any member is looked at,
    // and the templates' names play no part.
    EXPECT_EQ(small.Compare(&large), -1);
    EXPECT_EQ(large.Compare(&small), 1);
    SetIntAt(other, "b", 4);
    // The counts are equal and so is a, untouched in both records; b decides, a new number against
    // 4.
    EXPECT_EQ(large.Compare(&other), -1);
    const BoolValue flag(&builtIn.mBool);
    // A value that is no record cannot be ordered against one, so this throws instead of returning
    // a number.
    EXPECT_THROW(large.Compare(&flag), BadTypeException);
}

TEST(AttributeInstanceCompare, ByTypeNamesThenByValues)
{
    BuiltInTypes builtIn;
    Template type("T", 1);
    AttributeProperty* a = Member(type, "a", &builtIn.mInt32);
    // Slots can stand alone, outside a record, given a property and a null first argument.
    AttributeInstance first(nullptr, a), second(nullptr, a);
    // The slot takes a value whose type differs from its property's, which is what lets the type
    // names decide below.
    second.SetValue(new NumericValue<short>(&builtIn.mInt16));
    EXPECT_EQ(first.Compare(&second), 1); // "INT32" after "INT16"
    EXPECT_EQ(second.Compare(&first), -1);
    AttributeInstance third(nullptr, a);
    dynamic_cast<INumericValue<int>*>(third.GetValue())->SetValue(1);
    // Both hold INT32 here, so the names tie and the numbers decide: a new value comes before 1.
    EXPECT_EQ(first.Compare(&third), -1);
}

TEST(FunctionValueEnds, AreMadeFromTheDeclaredTypesAndReachedByName)
{
    BuiltInTypes builtIn;
    Template argument("Argument", 1);
    Member(argument, "a", &builtIn.mInt32);
    Function function("F");
    function.SetInputType(&argument);
    function.SetOutputType(&builtIn.mInt32);
    // A member named like the input end, and of another type, to show which of the two the path
    // "input" reaches.
    Member(function, "input", &builtIn.mBool);

    const std::unique_ptr<IFunctionValue> value(function.NewValue());
    EXPECT_EQ(value->GetType(), &function);
    ASSERT_NE(value->GetInput(), nullptr);
    // The end wins over the member of the same name.
    EXPECT_EQ(value->Resolve(PropertyPath("input")), value->GetInput());
    EXPECT_EQ(value->Resolve(PropertyPath("input.a")), value->GetInput()->Resolve(PropertyPath("a")));
    EXPECT_EQ(value->Resolve(PropertyPath("output")), value->GetOutput());
    // One byte for the member of type bool, 4 for the record `Argument` as input and 4 for the
    // `int` output.
    EXPECT_EQ(value->GetSize(), 1u + 4u + 4u);

    const std::unique_ptr<IValue> other(function.NewValue(&builtIn.mBool));
    // Asked for a value of a type that is no function, it still makes one, but without a type.
    EXPECT_EQ(other->GetType(), nullptr);
}

TEST(FunctionValueEnds, RefuseValuesOfOtherTypes)
{
    BuiltInTypes builtIn;
    Function function("F");
    function.SetInputType(&builtIn.mInt32);
    FunctionValue value(&function);
    IValue* input = value.GetInput();

    // Stays owned by the test: a refused value is not taken over, so this pointer has to free it.
    const std::unique_ptr<IValue> wrong(builtIn.mInt16.NewValue());
    EXPECT_THROW(value.SetInput(wrong.get()), IncompatibleValueException);
    // The refusal comes before anything is changed, and the old input is still in place.
    EXPECT_EQ(value.GetInput(), input);
    value.SetInput(nullptr);
    // An end emptied by hand stays empty; asking for it does not make a new value, unlike a
    // record's slot.
    EXPECT_EQ(value.GetInput(), nullptr);
    EXPECT_EQ(value.Resolve(PropertyPath("input")), nullptr);

    // Without a declared output any value fits.
    value.SetOutput(builtIn.mString.NewValue());
    EXPECT_NE(value.GetOutput(), nullptr);
    const FunctionValue copy(value);
    EXPECT_NE(copy.GetOutput(), value.GetOutput());
    EXPECT_EQ(copy.GetOutput()->Compare(value.GetOutput()), 0);
}

// Makes a relation value between two named references. A null name leaves that end unset, which
// the comparison test uses to check missing ends.
std::unique_ptr<RelationValue> Link(const Relation& relation, const ReferenceType& type, const char* source,
                                    const char* target)
{
    auto value = std::make_unique<RelationValue>(&relation);
    for (const auto& [end, path] : {std::pair{true, source}, std::pair{false, target}})
        if (path)
        {
            auto* reference = new ReferenceValue(&type);
            reference->SetName(path);
            // The relation value takes over the reference, so nothing here frees it.
            end ? value->SetSource(reference) : value->SetTarget(reference);
        }
    return value;
}

TEST(RelationValueEnds, CompareBySourceThenByTarget)
{
    BuiltInTypes builtIn;
    const Relation relation("Owns");
    const ReferenceType type("INT32*", &builtIn.mInt32);
    EXPECT_EQ(Link(relation, type, "a", "b")->Compare(Link(relation, type, "a", "c").get()), -1);
    // The source decides alone: b comes after a, although the targets a and z would give the
    // opposite answer.
    EXPECT_EQ(Link(relation, type, "b", "a")->Compare(Link(relation, type, "a", "z").get()), 1);
    EXPECT_EQ(Link(relation, type, "a", "b")->Compare(Link(relation, type, "a", "b").get()), 0);
    // A missing end sorts before a present one, for the source here and for the target in the next
    // check.
    EXPECT_EQ(Link(relation, type, nullptr, "b")->Compare(Link(relation, type, "a", "b").get()), -1);
    EXPECT_EQ(Link(relation, type, "a", "b")->Compare(Link(relation, type, "a", nullptr).get()), 1);
}

TEST(RelationValueEnds, CopiesAndAssignmentsKeepBothEnds)
{
    BuiltInTypes builtIn;
    Relation relation("Owns");
    Member(relation, "weight", &builtIn.mInt32);
    const ReferenceType type("INT32*", &builtIn.mInt32);
    const auto original = Link(relation, type, "pkg.a", "pkg.b");

    const std::unique_ptr<RelationValue> clone(original->Clone());
    ASSERT_TRUE(clone->GetSource() && clone->GetTarget());
    EXPECT_STREQ(clone->GetSource()->GetName(), "pkg.a");
    EXPECT_STREQ(clone->GetTarget()->GetName(), "pkg.b");
    // The clone has references of its own, so destroying one relation value leaves the ends of the
    // other intact.
    EXPECT_NE(clone->GetSource(), original->GetSource());

    RelationValue assigned(&relation);
    assigned = *original;
    EXPECT_STREQ(assigned.GetTarget()->GetName(), "pkg.b");
    // The relation's own member "weight" comes along with the two ends.
    EXPECT_EQ(assigned.GetAttributeInstanceCount(), 1u);
    EXPECT_EQ(assigned.GetType(), &relation);

    IReferenceValue* source = assigned.GetSource();
    // Setting the end it already holds must change nothing. Freeing the old reference first would
    // leave the relation value with a dead pointer.
    assigned.SetSource(source);
    EXPECT_EQ(assigned.GetSource(), source);
    assigned.SetSource(nullptr);
    EXPECT_EQ(assigned.GetSource(), nullptr);
}

// The ends are not among a relation's members, so a holder that copied its values member by member
// would lose them. This goes through both holders, a slot and an array element.
TEST(RelationValueEnds, RecordsAndArraysHoldingOneKeepBothEndsInTheirCopies)
{
    BuiltInTypes builtIn;
    Relation relation("Owns");
    const ReferenceType type("INT32*", &builtIn.mInt32);
    ArrayType links("Owns[2]", &relation, 2);
    Template holder("Holder", 1);
    Member(holder, "link", &relation);
    Member(holder, "links", &links);

    Instance record(&holder);
    record.GetAttributeInstance("link")->SetValue(Link(relation, type, "pkg.a", "pkg.b").release());
    auto* array = dynamic_cast<IArrayValue*>(record.GetAttributeInstance("links")->GetValue());
    ASSERT_NE(array, nullptr);
    // Sets the second of two elements and leaves the first as the array made it, so the copies
    // have to keep the position as well.
    array->SetContentValue(1, Link(relation, type, "pkg.c", "pkg.d").release());

    const std::unique_ptr<Instance> clone(record.Clone());
    Instance assigned(&holder);
    assigned = record;
    for (const Instance* copy : {clone.get(), &assigned})
    {
        const auto* link = dynamic_cast<const IRelationValue*>(copy->Resolve(PropertyPath("link")));
        const auto* second = dynamic_cast<const IRelationValue*>(copy->Resolve(PropertyPath("links[1]")));
        ASSERT_TRUE(link && second);
        ASSERT_TRUE(link->GetSource() && link->GetTarget() && second->GetSource() && second->GetTarget());
        EXPECT_STREQ(link->GetTarget()->GetName(), "pkg.b");
        EXPECT_STREQ(second->GetSource()->GetName(), "pkg.c");
        // The ends are checked by name above; this compares the whole record, including the array
        // element that was not set.
        EXPECT_EQ(copy->Compare(&record), 0);
    }
}

// Neither a type of another kind nor a null type is an error here: the value has no slots, a size
// of 0 and no type.
TEST(RecordValues, ATypeThatIsNoTemplateGivesAnEmptyRecord)
{
    BuiltInTypes builtIn;
    const Instance instance(&builtIn.mInt32);
    const RelationValue relation(nullptr);
    EXPECT_EQ(instance.GetAttributeInstanceCount(), 0u);
    EXPECT_EQ(instance.GetSize(), 0u);
    EXPECT_EQ(instance.GetType(), nullptr);
    EXPECT_EQ(relation.GetType(), nullptr);
    EXPECT_EQ(relation.GetSize(), 0u);
}

TEST(RecordValues, OutliveTheTemplateTheyWereMadeFrom)
{
    BuiltInTypes builtIn;
    auto point = std::make_unique<Template>("Point", 1);
    Member(*point, "x", &builtIn.mInt32);
    Instance value(point.get());
    point.reset();
    // The record notices that its template is gone and gives null instead of a dead pointer.
    EXPECT_EQ(value.GetType(), nullptr);
    ASSERT_EQ(value.GetAttributeInstanceCount(), 1u);
    EXPECT_STREQ(value.GetAttributeInstanceAt(0)->GetName(), "Point.x");
    // The value of x is first asked for here, after the template was destroyed, so the slot must
    // be able to make it without the template. The member's type `INT32` is still alive.
    dynamic_cast<INumericValue<int>&>(*value.GetAttributeInstance("Point.x")->GetValue()).SetValue(5);

    const std::unique_ptr<Instance> copy(value.Clone());
    EXPECT_EQ(
        dynamic_cast<INumericValue<int>&>(*copy->GetAttributeInstance("Point.x")->GetValue()).GetValue(), 5);

    // Its members are found by their own names as well: the template's own one first, as before.
    Template shape("Shape", 1);
    // Shares its short name with a member of `Point` but has another type, so that the lookup of
    // "x" below has two candidates.
    Member(shape, "x", &builtIn.mInt8);
    Member(shape, "y", &builtIn.mInt8);
    point = std::make_unique<Template>("Point", 1);
    point->AddParent(&shape);
    Member(*point, "x", &builtIn.mInt32);
    // Has slots for "Point.x", "Shape.x" and "Shape.y"; the short name "x" must give the first and
    // "y" the last.
    Instance derived(point.get());
    point.reset();
    for (const char* name : {"x", "y"})
    {
        ASSERT_NE(derived.GetAttributeInstance(name), nullptr) << name;
        // Paths and direct lookup must agree on the member found, also without a template to ask.
        EXPECT_EQ(derived.Resolve(PropertyPath(name)), derived.GetAttributeInstance(name)->GetValue())
            << name;
    }
    EXPECT_STREQ(derived.GetAttributeInstance("x")->GetName(), "Point.x");
    EXPECT_STREQ(derived.GetAttributeInstance("y")->GetName(), "Shape.y");
    // The clone was made when the template was already gone, and still finds its member by the
    // short name.
    EXPECT_STREQ(copy->GetAttributeInstance("x")->GetName(), "Point.x");
}

TEST(InstanceCopies, KeepTheirSlotsWhenTheTemplateChangedSince)
{
    BuiltInTypes builtIn;
    Template point("Point", 1);
    Member(point, "x", &builtIn.mInt32);
    Instance value(&point);
    SetIntAt(value, "x", 5);
    // Comes after the record was made: a new record would now have two slots, a before x.
    Member(point, "a", &builtIn.mInt32);

    const std::unique_ptr<Instance> copy(value.Clone());
    // Cloning follows the slots of the record and not the template's present members. Otherwise
    // the copy would gain "Point.a", and x would move to another position.
    EXPECT_EQ(AttributeNames(*copy), (std::vector<std::string>{"Point.x"}));
    EXPECT_EQ(IntAt(*copy, "x"), 5);
    EXPECT_EQ(copy->GetAttributeInstanceAt(0)->GetProperty(), value.GetAttributeInstanceAt(0)->GetProperty());
}

// Adding a member leaves older records as they are, but renaming or deleting one reaches them:
// their slots are reordered or dropped while the remaining values stay with their properties.
TEST(InstanceAttributes, ARecordMadeBeforeFollowsAMovedAndADeletedPropertyKeepingTheOtherValues)
{
    BuiltInTypes builtIn;
    Template record("T", 1), other("A", 1);
    Member(record, "b", &builtIn.mInt32);
    AttributeProperty* gone = Member(record, "c", &builtIn.mInt32);
    AttributeProperty* moved = Member(record, "d", &builtIn.mInt32);
    // Made before the changes and given three different numbers, so a value that ended up under
    // the wrong name would show.
    Instance value(&record);
    SetIntAt(value, "b", 1);
    SetIntAt(value, "c", 2);
    SetIntAt(value, "d", 3);

    // Taken over by another template, the property is ordered by its new full name.
    moved->SetTemplate(&other);
    EXPECT_EQ(AttributeNames(value), (std::vector<std::string>{"A.d", "T.b", "T.c"}));
    ASSERT_TRUE(record.RemoveProperty(gone));
    // Taken out of the template first, so that the template does not keep a pointer to a deleted
    // property.
    delete gone;
    EXPECT_EQ(AttributeNames(value), (std::vector<std::string>{"A.d", "T.b"}));
    // This slot moved from the last place to the first and kept its 3.
    EXPECT_EQ(IntAt(value, "d"), 3);
    EXPECT_EQ(IntAt(value, "b"), 1);
    EXPECT_EQ(value.GetAttributeInstance("c"), nullptr);
    // A clone made after the changes has the two remaining slots in their new order.
    const std::unique_ptr<Instance> copy(value.Clone());
    EXPECT_EQ(AttributeNames(*copy), (std::vector<std::string>{"A.d", "T.b"}));
    EXPECT_EQ(IntAt(*copy, "d"), 3);
    // Back to the template that lists it before both templates are destroyed.
    moved->SetTemplate(&record);
}

} // namespace
} // namespace QuorAssets2009
