#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/IValue.h>

#include <gtest/gtest.h>

#include <memory>

using namespace QuorAssets2009;

namespace
{

AttributeProperty* AddProperty(Template* owner, const char* name, Type* type)
{
    auto* property = new AttributeProperty(name, 1);
    property->SetType(type);
    EXPECT_TRUE(owner->AddProperty(property, -1));
    return property;
}

/// Base <- Point, with properties of an array of an alias, of a custom type and of a template.
std::unique_ptr<TemplateManager> MakeSource()
{
    auto registry = std::make_unique<TemplateManager>();
    auto* base = new Template("geo.Base", 1);
    EXPECT_TRUE(registry->AddTemplate(base));
    AddProperty(base, "id", registry->GetType("INT32"));
    auto* real = new Alias("geo.Real", registry->GetType("DOUBLE"), 1);
    EXPECT_TRUE(registry->AddType(real));
    auto* coordinates = new ArrayType("geo.Real[3]", real, 3);
    EXPECT_TRUE(registry->AddType(coordinates));
    auto* kind = new Enumeration("geo.Kind", real, 1);
    EXPECT_TRUE(registry->AddEnumeration(kind));

    auto* point = new Template("geo.Point", 1);
    point->AddParent(base);
    EXPECT_TRUE(registry->AddTemplate(point));
    AddProperty(point, "xyz", coordinates);
    AddProperty(point, "kind", kind);
    AddProperty(point, "odd", new CustomType("Odd", 1));
    auto* segment = new Template("geo.Segment", 1);
    EXPECT_TRUE(registry->AddTemplate(segment));
    AddProperty(segment, "from", point);
    registry->CreateTemplateVersion("geo.Point", 2);
    return registry;
}

/// Every type that `registry` reaches from its templates is its own.
void ExpectSelfContained(TemplateManager& registry)
{
    for (std::size_t i = 0; i < registry.GetTemplateCount(); ++i)
    {
        Template* type = registry.GetTemplateAt(i);
        for (std::size_t p = 0; p < type->GetParentCount(); ++p)
            EXPECT_EQ(type->GetParentAt(p)->GetTemplateManager(), &registry) << type->GetKey();
        for (std::size_t p = 0; p < type->GetPropertyCount(); ++p)
        {
            const Type* used = static_cast<AttributeProperty*>(type->GetPropertyAt(p, true))->GetType();
            EXPECT_TRUE(dynamic_cast<const CustomType*>(used) || used->GetTemplateManager() == &registry)
                << type->GetKey();
        }
    }
    auto* coordinates = static_cast<ArrayType*>(registry.GetType("geo.Real[3]"));
    EXPECT_EQ(coordinates->GetContentType(), registry.GetType("geo.Real"));
    EXPECT_EQ(static_cast<Alias*>(registry.GetType("geo.Real"))->GetBaseType(), registry.GetType("DOUBLE"));
    EXPECT_EQ(registry.GetEnumeration("geo.Kind")->GetBaseType(), registry.GetType("geo.Real"));
}

} // namespace

TEST(RegistryCopyTest, ACopyOwnsEverythingItsTemplatesUseAndOutlivesItsSource)
{
    auto source = MakeSource();
    ErrorManager errors;
    source->SetErrorManager(&errors);
    const std::size_t templates = source->GetTemplateCount();
    const std::size_t size = source->GetTemplate("geo.Segment")->GetValueSize();

    std::unique_ptr<TemplateManager> copy(source->Clone());
    EXPECT_NE(copy->GetErrorManager(), &errors);
    EXPECT_NE(copy->GetErrorManager(), nullptr);
    ASSERT_NE(copy->GetAssetManager(), nullptr);
    EXPECT_NE(copy->GetAssetManager(), source->GetAssetManager());
    EXPECT_EQ(copy->GetAssetManager()->GetTemplateManager(), copy.get());
    source.reset();

    EXPECT_EQ(copy->GetTemplateCount(), templates);
    EXPECT_EQ(copy->GetTypeCount(), 15u);
    ExpectSelfContained(*copy);
    Template* point = copy->GetTemplate("geo.Point");
    ASSERT_NE(point, nullptr);
    EXPECT_STREQ(point->GetKey(), "geo.Point#2");
    EXPECT_EQ(point->GetParentAt(0), copy->GetTemplateVersion("geo.Base", 1));
    EXPECT_EQ(copy->GetTemplate("geo.Segment")->GetValueSize(), size);
    std::unique_ptr<IValue> value(copy->GetTemplate("geo.Segment")->NewValue());
    EXPECT_EQ(value->GetType(), copy->GetTemplate("geo.Segment"));

    // A template without parents goes under the copy's own root.
    auto* loose = new Template("Loose", 1);
    ASSERT_TRUE(copy->AddTemplate(loose));
    EXPECT_EQ(loose->GetParentAt(0), copy->GetRoot());
}

TEST(RegistryCopyTest, AssignmentReplacesTheWholeModel)
{
    auto source = MakeSource();
    TemplateManager target;
    target.CreateTemplate("Gone");
    target = *source;
    TemplateManager& same = target;
    target = same;
    source.reset();

    EXPECT_EQ(target.GetTemplate("Gone"), nullptr);
    EXPECT_EQ(target.GetTemplateAt(0)->GetTemplateManager(), &target);
    ExpectSelfContained(target);
    EXPECT_EQ(target.GetErrorManager(), nullptr);
}
