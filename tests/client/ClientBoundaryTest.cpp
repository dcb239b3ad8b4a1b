// What code outside the library relies on when it links the shared library, as generated headers do:
// default arguments, the result type of a template's values, casts to every value interface and
// exceptions thrown inside the library. This file is compiled with an unsigned plain `char`.
#include <QuorAssets/QuorAssets.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>

// Stops the build when the compiler option is lost: with a signed plain char, the INT8 test below
// would no longer show that the sign is independent of plain char.
static_assert(!std::is_signed_v<char>, "the client must be built with an unsigned plain char");

namespace QuorAssets2009
{
namespace
{

// Checked at compile time without creating anything: a caller that holds a template gets the
// record interface from the call and needs no cast.
static_assert(std::is_same_v<decltype(std::declval<const Template&>().NewValue()), IInstance*>);

// Creates one value of the named type and asks whether it can be cast to the interface. The cast
// starts from IValue and relies on run-time type information that the client and the shared
// library must agree on.
template <class Interface>
bool MadeAs(TemplateManager& registry, const char* typeName)
{
    // The caller owns a new value, so it is deleted on return and only the answer leaves. The type
    // is used unchecked: the name must be one that the registry knows.
    const std::unique_ptr<IValue> value(registry.GetType(typeName)->NewValue());
    return dynamic_cast<Interface*>(value.get()) != nullptr;
}

TEST(ClientBoundary, ScalarValuesCastToTheirInterfaces)
{
    TemplateManager registry;
    EXPECT_TRUE(MadeAs<IBoolValue>(registry, "BOOL"));
    EXPECT_TRUE(MadeAs<IStringValue>(registry, "STRING"));
    EXPECT_TRUE(MadeAs<INumericValue<signed char>>(registry, "INT8"));
    EXPECT_TRUE(MadeAs<INumericValue<unsigned char>>(registry, "UINT8"));
    EXPECT_TRUE(MadeAs<INumericValue<short>>(registry, "INT16"));
    EXPECT_TRUE(MadeAs<INumericValue<unsigned short>>(registry, "UINT16"));
    EXPECT_TRUE(MadeAs<INumericValue<int>>(registry, "INT32"));
    EXPECT_TRUE(MadeAs<INumericValue<unsigned int>>(registry, "UINT32"));
    EXPECT_TRUE(MadeAs<INumericValue<std::int64_t>>(registry, "INT64"));
    EXPECT_TRUE(MadeAs<INumericValue<std::uint64_t>>(registry, "UINT64"));
    EXPECT_TRUE(MadeAs<INumericValue<float>>(registry, "FLOAT"));
    EXPECT_TRUE(MadeAs<INumericValue<double>>(registry, "DOUBLE"));
    // The counter-check: a cast that succeeded for any 8-bit type would make the lines above
    // worthless. The signed and unsigned variants are separate interfaces.
    EXPECT_FALSE(MadeAs<INumericValue<unsigned char>>(registry, "INT8"));
}

TEST(ClientBoundary, Int8ValuesAreSignedWhateverPlainCharIs)
{
    TemplateManager registry;
    const std::unique_ptr<IValue> value(registry.GetType("INT8")->NewValue());
    auto* number = dynamic_cast<INumericValue<signed char>*>(value.get());
    ASSERT_NE(number, nullptr);
    // In an unsigned byte, -1 would read back as 255 and the comparison with 0 would fail.
    number->SetValue(-1);
    EXPECT_LT(number->GetValue(), 0);
}

TEST(ClientBoundary, CompositeValuesCastToTheirInterfaces)
{
    TemplateManager registry;
    Type* int32 = registry.GetType("INT32");
    // These types are built outside the registry but borrow its INT32 type. Locals are destroyed
    // in reverse order, so the values go first, then their types, then the registry.
    const ArrayType array("INT32[3]", int32, 3);
    const ReferenceType reference("INT32*", int32);
    Template* point = registry.CreateTemplate("Point");
    auto* x = new AttributeProperty("x", 1);
    x->SetType(int32);
    // The test stops here on failure, because slot 0 of the instance is read below and x is the
    // only property that can fill it.
    ASSERT_TRUE(point->AddProperty(x, -1));
    const Function function("Call");
    const Relation relation("Owns");

    const std::unique_ptr<IValue> arrayValue(array.NewValue());
    EXPECT_NE(dynamic_cast<IArrayValue*>(arrayValue.get()), nullptr);
    const std::unique_ptr<IValue> referenceValue(reference.NewValue());
    EXPECT_NE(dynamic_cast<IReferenceValue*>(referenceValue.get()), nullptr);

    // Through the base class the result is only an IValue, so the cast on the next line has to
    // find the record interface at run time.
    const std::unique_ptr<IValue> instance(static_cast<const Type*>(point)->NewValue());
    auto* record = dynamic_cast<IInstance*>(instance.get());
    ASSERT_NE(record, nullptr);
    // A plain record must not pass for a call; the function's value below must.
    EXPECT_EQ(dynamic_cast<IFunctionValue*>(record), nullptr);
    IPathElement* slot = record->GetAttributeInstanceAt(0);
    EXPECT_NE(dynamic_cast<IAttributeInstance*>(slot), nullptr);
    // A slot can be a step of a path without being a value itself.
    EXPECT_EQ(dynamic_cast<IValue*>(slot), nullptr);

    const std::unique_ptr<IValue> call(static_cast<const Type&>(function).NewValue());
    EXPECT_NE(dynamic_cast<IFunctionValue*>(call.get()), nullptr);
    const std::unique_ptr<IValue> link(static_cast<const Type&>(relation).NewValue());
    EXPECT_NE(dynamic_cast<IRelationValue*>(link.get()), nullptr);
    // The concrete class is tested besides the interface, as clients can name both.
    EXPECT_NE(dynamic_cast<RelationValue*>(link.get()), nullptr);

    Asset asset("pkg.point", point->NewValue());
    // Going up to the path element first makes the following casts start from the base, with
    // nothing known statically about the asset.
    IPathElement* element = static_cast<IAsset*>(&asset);
    EXPECT_NE(dynamic_cast<IAsset*>(element), nullptr);
    EXPECT_EQ(dynamic_cast<IValue*>(element), nullptr);
}

TEST(ClientBoundary, EveryExceptionOfTheValuesIsCaught)
{
    TemplateManager registry;
    const std::unique_ptr<IValue> flag(registry.GetType("BOOL")->NewValue());
    const std::unique_ptr<IValue> text(registry.GetType("STRING")->NewValue());
    // A BOOL is compared with a STRING, and the exception must be recognised by its type on this
    // side of the library boundary.
    EXPECT_THROW(flag->Compare(text.get()), BadTypeException);

    const std::unique_ptr<IValue> number(registry.GetType("FLOAT")->NewValue());
    dynamic_cast<INumericValue<float>*>(number.get())->SetValue(std::nanf(""));
    // NaN is unordered even with itself, so comparing the value with itself also shows that
    // identity is not taken for equality.
    EXPECT_THROW(number->Compare(number.get()), BadValueException);

    try
    {
        // Written as try and catch because the path carried by the exception is examined too. The
        // failure line is reached only when the call returns normally; an exception of another
        // type also fails the test.
        number->Resolve(PropertyPath("x"));
        ADD_FAILURE() << "no exception";
    }
    catch (const InvalidPathException& exception)
    {
        EXPECT_EQ(exception.GetPath().GetPath(), "x");
    }

    const ArrayType array("INT32[3]", registry.GetType("INT32"), 3);
    const std::unique_ptr<IValue> numbers(array.NewValue());
    // With three elements the valid indices are 0 to 2, so 3 is the first one outside.
    EXPECT_THROW(dynamic_cast<IArrayValue*>(numbers.get())->GetContentValue(3), IndexOutOfRangeException);

    Function function("Call");
    function.SetInputType(registry.GetType("INT32"));
    const std::unique_ptr<IFunctionValue> call(function.NewValue());
    // The function declares an INT32 input and is offered the STRING value made above.
    EXPECT_THROW(call->SetInput(text.get()), IncompatibleValueException);
}

} // namespace
} // namespace QuorAssets2009
