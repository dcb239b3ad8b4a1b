/*
 * Shows which visitor operations a type or property passes through when a visitor overrides only
 * some of them. Unhandled operations hand on to a more general one, so types end in VisitType and
 * properties in VisitProperty. The counting visitors check that nothing is lost on the way, and
 * the trail visitors write down the steps in the order they are reached. The const and non-const
 * visitors are tested side by side because their routes are not the same.
 */
#include "support/BuiltInTypes.h"

#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/ITypeVisitor.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Relation.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Testing::BuiltInTypes;

/// Every kind of type, once.
struct AllKinds : BuiltInTypes
{
    // The base class is constructed first, so the addresses of its built-in types can be used in
    // these initialisers.
    Alias mAlias{"Alias", &mInt32, 1};
    Enumeration mEnumeration{"Enum", &mUInt8, 1};
    ArrayType mArray{"Array", &mInt32, 2};
    ReferenceType mReference{"Ref", &mInt32};
    CustomType mCustom{"Custom", 1};
    Template mTemplate{"Template", 1};
    Function mFunction{"Function"};
    Relation mRelation{"Relation"};

    // There are 13 built-in types and the 8 declared above, 21 in all, the number that the
    // counting test expects. A kind added here changes that number.
    std::vector<Type*> All()
    {
        return {&mBool,        &mInt8,   &mUInt8,     &mInt16,  &mUInt16,   &mInt32,    &mUInt32,
                &mInt64,       &mUInt64, &mFloat,     &mDouble, &mVoid,     &mString,   &mAlias,
                &mEnumeration, &mArray,  &mReference, &mCustom, &mTemplate, &mFunction, &mRelation};
    }
};

/// Counts what reaches `VisitType`.
struct TypeCounter : ITypeVisitor
{
    // Counts first and then answers true, while the const counter answers false. With opposite
    // answers the test can see that Visit returns what the visitor said.
    bool VisitType(Type*) override { return ++mCount, true; }
    int mCount = 0;
};

struct ConstTypeCounter : ITypeConstVisitor
{
    bool VisitType(const Type*) override { return ++mCount, false; }
    int mCount = 0;
};

TEST(TypeVisitorDefaults, EveryKindEndsInVisitType)
{
    AllKinds kinds;
    TypeCounter visitor;
    ConstTypeCounter constVisitor;
    for (Type* type : kinds.All())
    {
        EXPECT_TRUE(type->Visit(&visitor)) << type->GetName();
        EXPECT_FALSE(static_cast<const Type*>(type)->Visit(&constVisitor)) << type->GetName();
        // A null visitor is refused with false. The cast is needed because a bare nullptr would
        // fit both overloads of Visit.
        EXPECT_FALSE(type->Visit(static_cast<ITypeVisitor*>(nullptr))) << type->GetName();
        EXPECT_FALSE(static_cast<const Type*>(type)->Visit(static_cast<ITypeConstVisitor*>(nullptr)));
    }
    AttributeProperty attribute("a", 1);
    PropertyOverride override("o", 1);
    // The casts give both elements the same pointer type, without which the braced list has no
    // single element type.
    for (Property* property : {static_cast<Property*>(&attribute), static_cast<Property*>(&override)})
        EXPECT_FALSE(property->Visit(nullptr)) << "a null visitor";
    // One count for each of the 21 types; the visits with a null visitor add nothing.
    EXPECT_EQ(visitor.mCount, 21);
    EXPECT_EQ(constVisitor.mCount, 21);

    // A visitor that overrides nothing can be used as it is and answers true at the end of the
    // chain.
    ITypeConstVisitor plain;
    EXPECT_TRUE(static_cast<const Type&>(kinds.mFunction).Visit(&plain));
}

/// Notes the operations that a type passes through.
struct Trail : ITypeVisitor
{
    // The step is noted before the default is called, so the text reads in the order of the calls.
    // Calling the default by its qualified name continues the chain without coming back to this
    // override.
    bool VisitTemplate(Template* type) override
    {
        return mSteps += "template ", ITypeVisitor::VisitTemplate(type);
    }
    bool VisitAlias(Alias* type) override { return mSteps += "alias ", ITypeVisitor::VisitAlias(type); }
    bool VisitType(Type*) override { return mSteps += "type", true; }
    std::string mSteps;
};

struct ConstTrail : ITypeConstVisitor
{
    bool VisitTemplate(const Template* type) override
    {
        return mSteps += "template ", ITypeConstVisitor::VisitTemplate(type);
    }
    bool VisitAlias(const Alias* type) override
    {
        return mSteps += "alias ", ITypeConstVisitor::VisitAlias(type);
    }
    bool VisitType(const Type*) override { return mSteps += "type", true; }
    std::string mSteps;
};

TEST(TypeVisitorDefaults, FunctionsAndEnumerationsTakeDifferentWaysWhenConst)
{
    AllKinds kinds;
    // A new visitor for each call, since the steps pile up in the visitor.
    const auto trail = [](Type& type) {
        Trail visitor;
        type.Visit(&visitor);
        return visitor.mSteps;
    };
    const auto constTrail = [](const Type& type) {
        ConstTrail visitor;
        type.Visit(&visitor);
        return visitor.mSteps;
    };
    // A function or relation goes directly to VisitType in the non-const visitor but by way of
    // VisitTemplate in the const one. A visitor that handles templates thus sees functions only
    // when const. Enumerations pass through VisitAlias in both.
    EXPECT_EQ(trail(kinds.mFunction), "type");
    EXPECT_EQ(constTrail(kinds.mFunction), "template type");
    EXPECT_EQ(trail(kinds.mRelation), "type");
    EXPECT_EQ(constTrail(kinds.mRelation), "template type");
    EXPECT_EQ(trail(kinds.mEnumeration), "alias type");
    EXPECT_EQ(constTrail(kinds.mEnumeration), "alias type");
    EXPECT_EQ(trail(kinds.mTemplate), "template type");
}

/// Treats the ten numeric kinds in one function template.
struct NumericSizes : ITypeConstVisitor
{
    // A virtual function cannot be a template, so the overrides made by the macro below all
    // forward here and T is deduced from the argument. A size that differs from the type's own
    // value size is written as 0.
    template <class T>
    bool Numeric(const NumericType<T>* type)
    {
        mSizes += std::to_string(sizeof(T) == type->GetValueSize() ? sizeof(T) : 0);
        return true;
    }
#define VISIT(T)                                                                                             \
    bool VisitNumericType(const NumericType<T>* type) override                                               \
    {                                                                                                        \
        return Numeric(type);                                                                                \
    }
    // Expands to one override for each numeric type, so no kind is left to the default.
    QUOR_ASSETS_FOR_EACH_NUMBER(VISIT)
#undef VISIT
    std::string mSizes;
};

TEST(TypeVisitorDispatch, EachNumericKindReachesItsOwnOverload)
{
    BuiltInTypes builtIn;
    NumericSizes visitor;
    for (const Type* type :
         std::initializer_list<const Type*>{&builtIn.mInt8, &builtIn.mUInt16, &builtIn.mInt32,
                                            &builtIn.mUInt64, &builtIn.mFloat, &builtIn.mDouble})
        type->Visit(&visitor);
    // One digit for each visited type in order: 1, 2, 4 and 8 bytes for the integers, then 4 for
    // float and 8 for double. A kind that missed its override would leave its digit out.
    EXPECT_EQ(visitor.mSizes, "124848");
}

/// Notes which property operation was reached.
struct PropertyTrail : ITypeVisitor
{
    // Ends the chain by not calling the default.
    bool VisitProperty(Property*) override { return mSteps += "property", true; }
    bool VisitAttributeProperty(AttributeProperty* property) override
    {
        return mSteps += "attribute ", ITypeVisitor::VisitAttributeProperty(property);
    }
    std::string mSteps;
};

TEST(TypeVisitorDispatch, OverridesPassThroughAttributeProperties)
{
    PropertyOverride override_("x", 1);
    AttributeProperty attribute("y", 1);
    PropertyTrail first, second;
    override_.Visit(&first);
    attribute.Visit(&second);
    // An override leaves the same trail as a plain attribute property, so a visitor that handles
    // attribute properties receives both.
    EXPECT_EQ(first.mSteps, "attribute property");
    EXPECT_EQ(second.mSteps, "attribute property");
}

} // namespace
} // namespace QuorAssets2009
