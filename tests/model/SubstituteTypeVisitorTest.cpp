/*
 * Checks that a visitor replaces one type by another wherever a registry refers to it. Model sets
 * up a registry whose property, alias, array and reference type lead to a placeholder; the tests
 * that use it run Substitute and then delete the placeholder, so that a use left behind would
 * point at freed memory. The remaining test gives the visitor a template with parents and
 * children. Where the new type would end up inside itself, the visitor puts a CustomType there and
 * lists the place as a refusal.
 */
#include <QuorAssets/model/registry/SubstituteTypeVisitor.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/types/UnknownType.h>

#include <gtest/gtest.h>

#include <memory>

using namespace QuorAssets2009;

namespace
{

/// A registry in which a placeholder stands for a type that is defined later, as while a file is read.
struct Model
{
    Model()
    {
        // The placeholder knows the registry but is not added to it, so the model keeps owning it
        // and a test can delete it.
        placeholder->SetTemplateManager(&registry);
        registry.AddTemplate(holder);
        registry.AddTemplate(deep);
        deep->AddParent(holder);
        property->SetType(placeholder.get());
        deep->AddProperty(property, -1);
        registry.AddType(alias);
        registry.AddType(array);
        registry.AddType(reference);
    }

    // Makes a property of the given type and appends it (-1) to owner, which takes it over when
    // AddProperty succeeds.
    AttributeProperty* Property(const char* name, Template* owner, Type* type)
    {
        auto* added = new AttributeProperty(name, 1);
        added->SetType(type);
        EXPECT_TRUE(owner->AddProperty(added, -1));
        return added;
    }

    TemplateManager registry;
    // The order matters: members are initialised from top to bottom, and the alias, array and
    // reference below take the placeholder's pointer.
    std::unique_ptr<UnknownType> placeholder = std::make_unique<UnknownType>("Point");
    Template* holder = new Template("Holder", 1);
    Template* deep = new Template("Deep", 1); // below the root, through Holder
    AttributeProperty* property = new AttributeProperty("where", 1);
    Alias* alias = new Alias("Where", placeholder.get(), 1);
    ArrayType* array = new ArrayType("Point[4]", placeholder.get(), 4);
    ReferenceType* reference = new ReferenceType("Point*", placeholder.get());
};

} // namespace

TEST(SubstituteTypeVisitorTest, ReplacesThePlaceholderEverywhere)
{
    Model model;
    auto* point = new Template("Point", 1);
    auto* x = new AttributeProperty("x", 1);
    x->SetType(model.registry.GetType("DOUBLE"));
    point->AddProperty(x, -1);
    ASSERT_TRUE(model.registry.AddTemplate(point));

    SubstituteTypeVisitor visitor(model.placeholder.get(), point);
    EXPECT_TRUE(visitor.Substitute());
    model.placeholder.reset(); // nothing refers to it any longer

    EXPECT_EQ(model.property->GetType(), point);
    EXPECT_EQ(model.alias->GetBaseType(), point);
    EXPECT_EQ(model.array->GetContentType(), point);
    EXPECT_EQ(model.array->GetAlignment(), 8); // the content's alignment comes with it
    EXPECT_EQ(model.reference->GetReferencedType(), point);
    EXPECT_EQ(visitor.GetRefusalCount(), 0u);
    // The 8 bytes are the single DOUBLE in Point, reached through the property where.
    EXPECT_EQ(model.deep->GetValueSize(), 8u);
}

TEST(SubstituteTypeVisitorTest, MovesTheParentsAndChildrenOfATemplate)
{
    TemplateManager registry;
    Template* types[5];
    const char* names[] = {"P1", "P2", "Old", "C1", "C2"};
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(registry.AddTemplate(types[i] = new Template(names[i], 1)));
    Template* old = types[2];
    // P1 and P2 are the parents and C1 and C2 the children that have to move to New in this order.
    old->AddParent(types[0]);
    old->AddParent(types[1]);
    types[3]->AddParent(old);
    types[4]->AddParent(old);
    auto* replacement = new Template("New", 1);
    ASSERT_TRUE(registry.AddTemplate(replacement));

    SubstituteTypeVisitor(old, replacement).Substitute();
    // Exactly two: the root is not among the parents of the replacement once it has taken over P1
    // and P2.
    ASSERT_EQ(replacement->GetParentCount(), 2u);
    EXPECT_EQ(replacement->GetParentAt(0), types[0]);
    EXPECT_EQ(replacement->GetParentAt(1), types[1]);
    ASSERT_EQ(replacement->GetChildCount(), 2u);
    EXPECT_EQ(types[3]->GetParentAt(0), replacement);
    EXPECT_EQ(types[4]->GetParentAt(0), replacement);
    EXPECT_EQ(old->GetChildCount(), 0u);
    EXPECT_EQ(old->GetParentAt(0), registry.GetRoot()); // a registered template keeps a parent
}

TEST(SubstituteTypeVisitorTest, AUseThatWouldContainItselfGetsACustomTypeAndIsListed)
{
    // The new type leads back to the user: Deep through its own property, Loop to the alias Where that
    // is its base, Inner to the array that is its content.
    enum Case
    {
        kDeep,
        kLoop,
        kInner
    };
    for (const Case kase : {kDeep, kLoop, kInner})
    {
        Model model;
        auto* loop = new Alias("Loop", model.alias, 1);
        ASSERT_TRUE(model.registry.AddType(loop));
        auto* inner = new ArrayType("Inner", model.array, 2);
        ASSERT_TRUE(model.registry.AddType(inner));
        // Both arrays are indexed by the case: the replacement, and the one object whose use of it
        // would close a loop.
        Type* const replacements[] = {model.deep, loop, inner};
        NamedObject* const refused[] = {model.property, model.alias, model.array};

        SubstituteTypeVisitor visitor(model.placeholder.get(), replacements[kase]);
        visitor.Substitute();
        model.placeholder.reset();
        ASSERT_EQ(visitor.GetRefusalCount(), 1u) << kase;
        EXPECT_EQ(visitor.GetRefusalAt(0), refused[kase]);

        Type* const uses[] = {model.property->GetType(), model.alias->GetBaseType(),
                              model.array->GetContentType()};
        auto* custom = dynamic_cast<CustomType*>(uses[kase]);
        ASSERT_NE(custom, nullptr) << kase;
        // The custom type takes over the placeholder's name, so the use still tells which type was
        // meant.
        EXPECT_STREQ(custom->GetFullName(), "Point");
        for (int other = kDeep; other <= kInner; ++other)
            EXPECT_TRUE(other == kase || uses[other] == replacements[kase]) << kase << " " << other;
        // Sizes and uses end.
        EXPECT_EQ(inner->GetValueSize(), 0u);
        // An alias counts only its direct base as used, and the base of Loop is Where.
        EXPECT_FALSE(loop->UsesType(model.deep, nullptr));
        EXPECT_EQ(model.deep->GetAlignment(), 1); // the custom type's, or what leads to it
    }
}

TEST(SubstituteTypeVisitorTest, ReachesFunctionsAndTemplatesWithoutParents)
{
    Model model;
    auto* call = new Function("Call");
    call->SetInputType(model.placeholder.get());
    call->SetOutputType(model.placeholder.get());
    ASSERT_TRUE(model.registry.AddTemplate(call));
    auto* loose = new Template("Loose", 1);
    ASSERT_TRUE(model.registry.AddTemplate(loose));
    // Without the root as parent this template is out of reach for a walk that goes down from the
    // root.
    loose->RemoveParent(model.registry.GetRoot());
    ASSERT_EQ(loose->GetParentCount(), 0u);
    AttributeProperty* there = model.Property("there", loose, model.placeholder.get());

    Type* point = model.registry.GetType("INT32");
    SubstituteTypeVisitor(model.placeholder.get(), point).Substitute();
    model.placeholder.reset();
    EXPECT_EQ(call->GetInputType(), point);
    EXPECT_EQ(call->GetOutputType(), point);
    EXPECT_EQ(there->GetType(), point);
}
