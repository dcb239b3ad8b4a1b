/*
 * Tests the values that types make and the visitors that walk them. A shared fixture creates one
 * value for each kind of type that has one, and the tests check the interfaces of those values and
 * the visitor operations they reach. Further tests follow the iterator through an instance's
 * attributes, watch which type a factory is asked for, and check that functions and relations keep
 * their types and sizes when copied. Const visitors and iterators differ in how they treat
 * function and relation values, so both are tried.
 */
#include "support/BuiltInTypes.h"

#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Relation.h>
#include <QuorAssets/model/values/IValueFactory.h>
#include <QuorAssets/model/values/IValueVisitor.h>
#include <QuorAssets/model/values/Instance.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Testing::BuiltInTypes;

/// One value of every kind.
struct AllValues : BuiltInTypes
{
    ArrayType mArray{"INT32[2]", &mInt32, 2};
    ReferenceType mReference{"INT32*", &mInt32};
    Template mTemplate{"T", 1};
    Function mFunction{"F"};
    Relation mRelation{"R"};

    // The position in this list matters: the cast test reads the array value at 12, the reference
    // at 13, the template at 14, the function at 15 and the relation at 16. New kinds therefore
    // belong at the end. The void type is left out.
    std::vector<std::unique_ptr<IValue>> Make() const
    {
        std::vector<std::unique_ptr<IValue>> values;
        for (const Type* type : std::initializer_list<const Type*>{
                 &mBool, &mInt8, &mUInt8, &mInt16, &mUInt16, &mInt32, &mUInt32, &mInt64, &mUInt64, &mFloat,
                 &mDouble, &mString, &mArray, &mReference, &mTemplate, &mFunction, &mRelation})
            values.emplace_back(type->NewValue());
        return values;
    }
};

struct ValueCounter : IValueConstVisitor
{
    // Answering false shows that Visit returns the visitor's answer and not a fixed one.
    bool VisitValue(const IValue*) override { return ++mCount, false; }
    int mCount = 0;
};

TEST(ValueConstVisitorDefaults, EveryKindEndsInVisitValue)
{
    const AllValues kinds;
    ValueCounter visitor;
    // The cast to const selects the overload of Visit that takes a const visitor.
    for (const auto& value : kinds.Make())
        EXPECT_FALSE(static_cast<const IValue&>(*value).Visit(&visitor));
    EXPECT_EQ(visitor.mCount, 17);
}

TEST(ValueInterfaces, EachKindCastsToItsInterfaceAcrossTheLibrary)
{
    const AllValues kinds;
    // Declared after the fixture, so the values are gone before the types they were made from.
    const auto values = kinds.Make();
    EXPECT_NE(dynamic_cast<IArrayValue*>(values[12].get()), nullptr);
    EXPECT_NE(dynamic_cast<IReferenceValue*>(values[13].get()), nullptr);
    EXPECT_NE(dynamic_cast<IInstance*>(values[14].get()), nullptr);
    EXPECT_NE(dynamic_cast<IFunctionValue*>(values[15].get()), nullptr);
    EXPECT_NE(dynamic_cast<IRelationValue*>(values[16].get()), nullptr);
    // The counterexample: an instance of a plain template must not pass for a function value.
    EXPECT_EQ(dynamic_cast<IFunctionValue*>(values[14].get()), nullptr);
}

struct RecordCounter : IValueConstVisitor
{
    bool VisitInstance(const IInstance*) override { return ++mCount, true; }
    int mCount = 0;
};

// Counts the same operation as the const counter above, so that the two totals can be compared
// directly.
struct RecordIterator : IValueIterator
{
    bool VisitInstance(IInstance*) override { return ++mCount, true; }
    int mCount = 0;
};

TEST(ValueVisitorDefaults, FunctionAndRelationValuesReachVisitInstanceOnlyWhenConst)
{
    const AllValues kinds;
    RecordCounter constVisitor;
    RecordIterator iterator;
    for (const auto& value : kinds.Make())
    {
        static_cast<const IValue&>(*value).Visit(&constVisitor);
        value->Visit(&iterator);
    }
    // The const visitor receives the template, function and relation values, which makes 3. The
    // iterator receives only the template's value, because function and relation values do not
    // reach VisitInstance there.
    EXPECT_EQ(constVisitor.mCount, 3);
    EXPECT_EQ(iterator.mCount, 1);
}

/// Stops at the attribute instance named `mStop`.
struct StoppingIterator : IValueIterator
{
    bool VisitAttributeInstance(IAttributeInstance* attribute) override
    {
        // The name is recorded before the comparison, so the attribute that stops the walk appears
        // in the list too.
        mSeen.push_back(attribute->GetName());
        return mSeen.back() != mStop;
    }
    std::string mStop;
    std::vector<std::string> mSeen;
};

TEST(ValueIteratorWalk, VisitsAttributeInstancesInOrderUntilOneAnswersFalse)
{
    BuiltInTypes builtIn;
    Template point("Point", 1);
    // Added as c, a, b on purpose: the walk goes by name and not by the order of adding.
    for (const char* name : {"c", "a", "b"})
    {
        auto* property = new AttributeProperty(name, 1);
        property->SetType(&builtIn.mInt32);
        point.AddProperty(property, -1);
    }
    Instance value(&point);
    StoppingIterator iterator;
    // Attribute instances carry the template's name in front of their own. The walk sees Point.a,
    // stops at Point.b and does not reach c, and Visit passes the false answer on.
    iterator.mStop = "Point.b";
    EXPECT_FALSE(value.Visit(&iterator));
    EXPECT_EQ(iterator.mSeen, (std::vector<std::string>{"Point.a", "Point.b"}));

    Template empty("Empty", 1);
    Instance nothing(&empty);
    // Without attributes there is nothing that could stop the walk, so it counts as completed.
    EXPECT_TRUE(nothing.Visit(&iterator));
}

/// Makes instances and records the type that it was asked for.
struct InstanceFactory : IValueFactory
{
    IArrayValue* NewArrayValue(const Type*) override { return nullptr; }
    IBoolValue* NewBoolValue(const Type*) override { return nullptr; }
    IFunctionValue* NewFunctionValue(const Type*) override { return nullptr; }
    IStringValue* NewStringValue(const Type*) override { return nullptr; }
#define MAKE(T)                                                                                              \
    INumericValue<T>* NewNumericValue(const Type*, T*) override                                              \
    {                                                                                                        \
        return nullptr;                                                                                      \
    }
    QUOR_ASSETS_FOR_EACH_NUMBER(MAKE)
#undef MAKE
    IReferenceValue* NewReferenceValue(const Type*) override
    {
        return nullptr;
    }
    // Records the request but makes nothing, so the test can also see what a relation does when
    // its factory gives null.
    IRelationValue* NewRelationValue(const Type* type) override
    {
        return mAsked = type, nullptr;
    }
    IInstance* NewInstance(const Type* type) override
    {
        // Returns a real instance, which the caller owns, after noting the requested type.
        return mAsked = type, new Instance(type);
    }
    const Type* mAsked = nullptr;
};

TEST(TemplateValues, NewValueAlwaysMakesAValueOfTheTemplateItself)
{
    BuiltInTypes builtIn;
    const Template point("Point", 1);
    // The type passed in is ignored: a template makes a value of itself, with or without a
    // factory.
    const std::unique_ptr<IInstance> plain(point.NewValue(&builtIn.mInt32));
    EXPECT_EQ(plain->GetType(), &point);

    InstanceFactory factory;
    const std::unique_ptr<IInstance> made(point.NewValue(&builtIn.mInt32, &factory));
    EXPECT_EQ(factory.mAsked, &point);

    const Relation relation("R");
    // A relation behaves differently with a factory: it hands on the type it was given, here
    // INT32, and returns the factory's null as it is.
    EXPECT_EQ(relation.NewValue(&builtIn.mInt32, &factory), nullptr);
    EXPECT_EQ(factory.mAsked, &builtIn.mInt32);
}

TEST(FunctionAndRelationTypes, CopiesKeepTheirTypesAndSizesAreThoseOfATemplate)
{
    BuiltInTypes builtIn;
    Function function("F");
    function.SetInputType(&builtIn.mInt32);
    function.SetOutputType(&builtIn.mBool);
    auto* weight = new AttributeProperty("weight", 1);
    weight->SetType(&builtIn.mInt16);
    function.AddProperty(weight, -1);
    const std::unique_ptr<Function> copy(function.Clone());
    EXPECT_EQ(copy->GetInputType(), &builtIn.mInt32);
    EXPECT_EQ(copy->GetOutputType(), &builtIn.mBool);
    // Only the properties count: weight is an INT16 and takes 2 bytes. The INT32 input and the
    // BOOL output add nothing, though both are reported as used types.
    EXPECT_EQ(function.GetValueSize(), 2u);
    EXPECT_TRUE(function.UsesType(&builtIn.mInt32, nullptr));
    EXPECT_TRUE(function.UsesType(&builtIn.mBool, nullptr));

    // A function cannot take or give its own values: they would have no end.
    Function recursive("Recursive");
    // The request is dropped without an error and the input stays null, so the value made below
    // has no input either.
    recursive.SetInputType(&recursive);
    EXPECT_EQ(recursive.GetInputType(), nullptr);
    const std::unique_ptr<IFunctionValue> value(recursive.NewValue());
    EXPECT_EQ(value->GetInput(), nullptr);

    Relation relation("R");
    auto* strength = new AttributeProperty("strength", 1);
    strength->SetType(&builtIn.mInt64);
    relation.AddProperty(strength, -1);
    // The one INT64 property gives 8 bytes; the same size in the clone shows that the property was
    // copied with the relation.
    EXPECT_EQ(relation.GetValueSize(), 8u);
    const std::unique_ptr<Relation> relationCopy(relation.Clone());
    EXPECT_EQ(relationCopy->GetValueSize(), 8u);
}

} // namespace
} // namespace QuorAssets2009
