/*
 * Checks how a property path resolves to a type when a visitor walks a template. The test builds a
 * Shape template with an array, an enumeration and a float property, makes it the parent of
 * Derived, and visits Derived once for each path. Names select properties, bracketed indices
 * select array elements, and a path that does not fit the type reached so far gives null.
 */
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/registry/TypeFromPathVisitor.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>

#include <gtest/gtest.h>

using namespace QuorAssets2009;

TEST(TypeFromPathVisitorTest, FollowsNamesIntoPropertiesAndIndicesIntoArrays)
{
    TemplateManager registry;
    Type* real = registry.GetType("FLOAT");
    auto* point = new Template("Point", 1);
    auto* x = new AttributeProperty("x", 1);
    x->SetType(real);
    point->AddProperty(x, -1);
    ASSERT_TRUE(registry.AddTemplate(point));
    auto* points = new ArrayType("Point[4]", point, 4);
    ASSERT_TRUE(registry.AddType(points));
    auto* kind = new Enumeration("Kind", registry.GetType("INT32"), 4);
    ASSERT_TRUE(registry.AddEnumeration(kind));

    auto* shape = new Template("Shape", 1);
    for (const auto& [name, type] :
         {std::pair<const char*, Type*>{"points", points}, {"kind", kind}, {"size", real}})
    {
        auto* property = new AttributeProperty(name, 1);
        property->SetType(type);
        shape->AddProperty(property, -1);
    }
    ASSERT_TRUE(registry.AddTemplate(shape));
    // Derived has no property of its own, so the named paths that resolve below show that
    // inherited properties are searched too.
    auto* derived = new Template("Derived", 1);
    derived->AddParent(shape);
    ASSERT_TRUE(registry.AddTemplate(derived));

    // The empty path stays at the visited type. "points[2].x" goes from the property to the array,
    // then to its element type Point, then to x, which is FLOAT. "points.x" gives null because an
    // array must be indexed before a name can follow.
    const struct
    {
        const char* path;
        Type* expected;
    } cases[] = {
        {"", derived},          {"size", real},        {"points", points},      {"points[2]", point},
        {"points[2].x", real},  {"kind", kind},        {"kind.value", nullptr}, {"missing", nullptr},
        {"size.more", nullptr}, {"points.x", nullptr}, {"[0]", nullptr},
    };
    for (const auto& [path, expected] : cases)
    {
        // The visitor holds both the path and the result, so each case gets a new one.
        TypeFromPathVisitor visitor{PropertyPath(path)};
        derived->Visit(&visitor);
        EXPECT_EQ(visitor.GetResult(), expected) << path;
    }
}
