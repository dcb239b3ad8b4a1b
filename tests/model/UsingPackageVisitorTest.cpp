#include "model/registry/UsingPackageVisitor.h"

#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace QuorAssets2009;

TEST(UsingPackageVisitorTest, CollectsThePackagesOfPropertyTypesInByteOrder)
{
    TemplateManager registry;
    auto* b = new Alias("b.Count", registry.GetType("INT32"), 1);
    auto* a = new Alias("a.Size", registry.GetType("INT32"), 1);
    auto* again = new Alias("b.Total", registry.GetType("INT32"), 1);
    auto* shape = new Template("own.Shape", 1);
    for (Type* type : {static_cast<Type*>(b), static_cast<Type*>(a), static_cast<Type*>(again)})
    {
        ASSERT_TRUE(registry.AddType(type));
        auto* property = new AttributeProperty(type->GetName(), 1);
        property->SetType(type);
        shape->AddProperty(property, -1);
    }
    ASSERT_TRUE(registry.AddTemplate(shape));

    UsingPackageVisitor visitor;
    shape->Visit(&visitor);
    std::vector<std::string> packages;
    for (std::size_t i = 0; i < visitor.GetPackageCount(); ++i)
        packages.emplace_back(visitor.GetPackageAt(i).View());
    // The built-in base of each alias has no package; the template's own is not collected.
    EXPECT_EQ(packages, (std::vector<std::string>{"", "a", "b"}));
}

TEST(UsingPackageVisitorTest, WalksEachTemplateOnceHoweverManyPathsLeadToIt)
{
    // Each level holds two members of the level before: the paths to the first double with each level.
    TemplateManager registry;
    Template* below = registry.CreateTemplate("deep.T0");
    auto* leaf = new AttributeProperty("leaf", 1);
    leaf->SetType(registry.GetType("INT32"));
    ASSERT_TRUE(below->AddProperty(leaf, -1));
    for (int level = 1; level <= 40; ++level)
    {
        std::string name = "T";
        name += std::to_string(level);
        Template* next = registry.CreateTemplate(name.c_str());
        for (const char* name : {"left", "right"})
        {
            auto* member = new AttributeProperty(name, 1);
            member->SetType(below);
            ASSERT_TRUE(next->AddProperty(member, -1));
        }
        below = next;
    }

    UsingPackageVisitor visitor;
    below->Visit(&visitor);
    // A template used as a type is collected and walked into, down to the first level, whose package is
    // needed by the second.
    ASSERT_EQ(visitor.GetPackageCount(), 2u);
    EXPECT_STREQ(visitor.GetPackageAt(0), "");
    EXPECT_STREQ(visitor.GetPackageAt(1), "deep");
}
