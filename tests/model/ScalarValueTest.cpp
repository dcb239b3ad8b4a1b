/*
 * Checks the values that hold a single number, truth or text: how they compare, copy, measure
 * themselves and resolve paths, and how their types make them. Two helpers wrap bare numbers so
 * that the comparison tests can work without a type object. The later tests start from a
 * BuiltInTypes set, ask a type for a new value and cast the result to its interface. In the last
 * test a factory that counts its calls takes over the construction, which shows whether a type
 * hands the work on.
 */
#include "support/BuiltInTypes.h"

#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/values/IValueFactory.h>
#include <QuorAssets/model/values/ScalarValues.h>

#include <gtest/gtest.h>

#include <limits>

namespace QuorAssets2009
{
namespace
{

using Testing::BuiltInTypes;

template <class T>
std::unique_ptr<NumericValue<T>> Number(T value)
{
    auto number = std::make_unique<NumericValue<T>>(nullptr);
    number->SetValue(value);
    return number;
}

template <class T>
int CompareNumbers(T a, T b)
{
    // Both temporaries live until the end of the full expression, so the raw pointer taken from
    // the second stays valid during Compare.
    return Number(a)->Compare(Number(b).get());
}

TEST(NumericValueCompare, IsExactForEveryElementType)
{
    constexpr auto intMax = std::numeric_limits<int>::max();
    constexpr auto int64Min = std::numeric_limits<std::int64_t>::min();
    constexpr std::uint64_t big = (std::uint64_t(1) << 63) + 5;
    // These pairs would go wrong with a subtraction or a detour through double: 3u - 5u wraps to a
    // large positive number, intMax - (-1) overflows, and big and big - 1 both round to 2^63 as
    // doubles.
    EXPECT_EQ(CompareNumbers(3u, 5u), -1);
    EXPECT_EQ(CompareNumbers(5u, 3u), 1);
    EXPECT_EQ(CompareNumbers(big, big - 1), 1);
    EXPECT_EQ(CompareNumbers(big - 1, big), -1);
    EXPECT_EQ(CompareNumbers(intMax, -1), 1);
    EXPECT_EQ(CompareNumbers(int64Min, std::int64_t(1)), -1);
    EXPECT_EQ(CompareNumbers<signed char>(-1, 1), -1);
    // Read as a signed byte, 255 would be -1 and order before 1.
    EXPECT_EQ(CompareNumbers<unsigned char>(255, 1), 1);
    EXPECT_EQ(CompareNumbers<short>(7, 7), 0);
    EXPECT_EQ(CompareNumbers(0.0f, -0.0f), 0);
    // Infinity minus infinity is not a number, so equal infinities have to be found by comparing,
    // not by their difference.
    EXPECT_EQ(
        CompareNumbers(std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(CompareNumbers(-std::numeric_limits<double>::infinity(), 1.0), -1);
}

TEST(NumericValueCompare, NotANumberOnEitherSideThrows)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(CompareNumbers(nan, 1.0f), BadValueException);
    // Negating a NaN changes its sign bit only; it stays a NaN, this time on the right-hand side.
    EXPECT_THROW(CompareNumbers(1.0f, -nan), BadValueException);
    EXPECT_THROW(CompareNumbers(std::numeric_limits<double>::quiet_NaN(), 0.0), BadValueException);
}

TEST(ValueCompare, OtherKindsThrowBadType)
{
    BuiltInTypes builtIn;
    const auto shortValue = Number<short>(1);
    const auto intValue = Number(1);
    const BoolValue flag(&builtIn.mBool);
    const StringValue text(&builtIn.mString);
    // Both hold 1, yet a short and an int do not compare: the element types must match, with no
    // widening.
    EXPECT_THROW(shortValue->Compare(intValue.get()), BadTypeException);
    EXPECT_THROW(intValue->Compare(&flag), BadTypeException);
    EXPECT_THROW(flag.Compare(&text), BadTypeException);
    EXPECT_THROW(text.Compare(&flag), BadTypeException);
    EXPECT_THROW(text.Compare(nullptr), BadTypeException);
}

TEST(BoolValueCompare, FalseOrdersBeforeTrue)
{
    BoolValue yes(nullptr), no(nullptr);
    yes.SetValue(true);
    EXPECT_EQ(yes.Compare(&no), 1);
    EXPECT_EQ(no.Compare(&yes), -1);
    EXPECT_EQ(yes.Compare(&yes), 0);
}

TEST(StringValueText, ComparesBytesAndMeasuresItsText)
{
    StringValue empty(nullptr), a(nullptr), b(nullptr), high(nullptr);
    a.SetValue("a");
    b.SetValue("b");
    // The byte 0xE9 is 233 unsigned but -23 as a signed char, so it orders after b (98) only when
    // bytes are compared unsigned.
    high.SetValue("\xE9");
    EXPECT_EQ(empty.Compare(&a), -1);
    EXPECT_EQ(b.Compare(&a), 1);
    EXPECT_EQ(high.Compare(&b), 1);

    b.SetValue("abc");
    EXPECT_EQ(b.GetSize(), 3u);
    EXPECT_EQ(b.GetLength(), 3u);
    // The new text lies inside the one b already holds, so it has to be copied before the old text
    // is let go.
    b.SetValue(b.GetValue() + 1); // a text of its own
    EXPECT_STREQ(b.GetValue(), "bc");
    b.SetValue(nullptr);
    EXPECT_STREQ(b.GetValue(), "");
    EXPECT_EQ(b.GetSize(), 0u);
}

TEST(ScalarValueCopies, AssignmentLeavesNoSharedData)
{
    StringValue first(nullptr), second(nullptr);
    first.SetValue("one");
    second = first;
    first.SetValue("two");
    EXPECT_STREQ(second.GetValue(), "one");

    BoolValue yes(nullptr), no(nullptr);
    yes.SetValue(true);
    no = yes;
    yes.SetValue(false);
    EXPECT_TRUE(no.GetValue());
}

TEST(ScalarValuePaths, OnlyTheEmptyPathResolvesAndNumbersThrowForOthers)
{
    BuiltInTypes builtIn;
    BoolValue flag(&builtIn.mBool);
    StringValue text(&builtIn.mString);
    NumericValue<double> number(&builtIn.mDouble);
    const PropertyPath empty, member("x");
    EXPECT_EQ(flag.Resolve(empty), &flag);
    EXPECT_EQ(flag.Resolve(member), nullptr);
    EXPECT_EQ(text.Resolve(member), nullptr);
    EXPECT_EQ(number.Resolve(empty), &number);
    // Written as try and catch because the path inside the exception is checked as well;
    // ADD_FAILURE covers the case in which Resolve returns.
    try
    {
        number.Resolve(member);
        ADD_FAILURE() << "no exception";
    }
    catch (const InvalidPathException& exception)
    {
        EXPECT_EQ(exception.GetPath(), member);
    }
}

TEST(ScalarTypeValues, SizesAndTypesOfNewValues)
{
    BuiltInTypes builtIn;
    const std::unique_ptr<IValue> text(builtIn.mString.NewValue());
    dynamic_cast<IStringValue&>(*text).SetValue("hello");
    // A text's size belongs to the value: the type reports 0, while the value holding hello
    // reports its 5 characters.
    EXPECT_EQ(builtIn.mString.GetValueSize(), 0u);
    EXPECT_EQ(text->GetSize(), 5u);
    EXPECT_EQ(text->GetType(), &builtIn.mString);

    // The type passed to NewValue is the one the new value reports, in place of the type that made
    // it.
    const std::unique_ptr<IValue> flag(builtIn.mBool.NewValue(&builtIn.mVoid));
    EXPECT_EQ(flag->GetType(), &builtIn.mVoid);
    EXPECT_EQ(flag->GetSize(), 1u);

    const Type* numbers[] = {&builtIn.mInt8,  &builtIn.mUInt8,  &builtIn.mInt16, &builtIn.mUInt16,
                             &builtIn.mInt32, &builtIn.mUInt32, &builtIn.mInt64, &builtIn.mUInt64,
                             &builtIn.mFloat, &builtIn.mDouble};
    // Entry i is the size of numbers[i], so both lists have to change together.
    const std::size_t sizes[] = {1, 1, 2, 2, 4, 4, 8, 8, 4, 8};
    for (std::size_t i = 0; i < std::size(numbers); ++i)
    {
        const std::unique_ptr<IValue> value(numbers[i]->NewValue());
        EXPECT_EQ(value->GetSize(), sizes[i]) << numbers[i]->GetName();
        EXPECT_EQ(numbers[i]->GetValueSize(), sizes[i]) << numbers[i]->GetName();
    }
}

/// Each numeric kind's value is reached through its own interface, here in a module other than the library.
TEST(ScalarValueInterfaces, CastsToEachInterfaceWorkAcrossTheLibrary)
{
    BuiltInTypes builtIn;
    // The kind argument is a null pointer that is not read: it only carries the interface type.
    // The cast is to a pointer, so a mismatch gives null, not an exception.
    const auto castsTo = [](const Type& type, auto* kind) {
        const std::unique_ptr<IValue> value(type.NewValue());
        return dynamic_cast<decltype(kind)>(value.get()) != nullptr;
    };
    EXPECT_TRUE(castsTo(builtIn.mInt8, static_cast<INumericValue<signed char>*>(nullptr)));
    EXPECT_TRUE(castsTo(builtIn.mUInt8, static_cast<INumericValue<unsigned char>*>(nullptr)));
    EXPECT_TRUE(castsTo(builtIn.mInt16, static_cast<INumericValue<short>*>(nullptr)));
    EXPECT_TRUE(castsTo(builtIn.mUInt16, static_cast<INumericValue<unsigned short>*>(nullptr)));
    EXPECT_TRUE(castsTo(builtIn.mInt32, static_cast<INumericValue<int>*>(nullptr)));
    EXPECT_TRUE(castsTo(builtIn.mUInt32, static_cast<INumericValue<unsigned int>*>(nullptr)));
    EXPECT_TRUE(castsTo(builtIn.mInt64, static_cast<INumericValue<std::int64_t>*>(nullptr)));
    EXPECT_TRUE(castsTo(builtIn.mUInt64, static_cast<INumericValue<std::uint64_t>*>(nullptr)));
    EXPECT_TRUE(castsTo(builtIn.mFloat, static_cast<INumericValue<float>*>(nullptr)));
    EXPECT_TRUE(castsTo(builtIn.mDouble, static_cast<INumericValue<double>*>(nullptr)));
    EXPECT_TRUE(castsTo(builtIn.mBool, static_cast<IBoolValue*>(nullptr)));
    EXPECT_TRUE(castsTo(builtIn.mString, static_cast<IStringValue*>(nullptr)));
    EXPECT_FALSE(castsTo(builtIn.mInt32, static_cast<INumericValue<unsigned int>*>(nullptr)));

    NumericValue<signed char> small(&builtIn.mInt8);
    // An unsigned byte with the same bits would read 200, so the sign has to survive the return
    // type.
    small.SetValue(-56);
    EXPECT_LT(small.GetValue(), 0);
}

/// Makes values of its own, and counts them.
struct CountingFactory : IValueFactory
{
    IArrayValue* NewArrayValue(const Type*) override { return nullptr; }
    // The comma expression counts the call, notes the type and then yields the new value, which
    // the caller owns.
    IBoolValue* NewBoolValue(const Type* type) override { return ++mMade, mType = type, new BoolValue(type); }
    IFunctionValue* NewFunctionValue(const Type*) override { return nullptr; }
    IStringValue* NewStringValue(const Type*) override { return nullptr; }
// The unnamed T pointer exists to tell the overloads apart, since the other parameter is the same
// for each number type.
#define MAKE(T)                                                                                              \
    INumericValue<T>* NewNumericValue(const Type* type, T*) override                                         \
    {                                                                                                        \
        return ++mMade, mType = type, new NumericValue<T>(type);                                             \
    }
    QUOR_ASSETS_FOR_EACH_NUMBER(MAKE)
#undef MAKE
    IReferenceValue* NewReferenceValue(const Type*) override
    {
        return nullptr;
    }
    IRelationValue* NewRelationValue(const Type*) override
    {
        return nullptr;
    }
    IInstance* NewInstance(const Type*) override
    {
        return nullptr;
    }

    int mMade = 0;
    const Type* mType = nullptr;
};

TEST(ScalarTypeValues, FactoryMakesTheValuesWhenGiven)
{
    BuiltInTypes builtIn;
    CountingFactory factory;
    const std::unique_ptr<IValue> flag(builtIn.mBool.NewValue(nullptr, &factory));
    EXPECT_EQ(factory.mType, &builtIn.mBool);
    const Alias count("Count", &builtIn.mInt16, 1);
    // The alias passes itself on as the type, even though a type was given: the factory sees
    // count, not mBool.
    const std::unique_ptr<IValue> number(count.NewValue(&builtIn.mBool, &factory));
    EXPECT_EQ(factory.mType, &count);
    EXPECT_NE(dynamic_cast<INumericValue<short>*>(number.get()), nullptr);
    EXPECT_EQ(factory.mMade, 2);
}

} // namespace
} // namespace QuorAssets2009
