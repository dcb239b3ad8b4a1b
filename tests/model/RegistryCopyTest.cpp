/*
 * Checks that a TemplateManager copied by Clone, by assignment or by the copy constructor holds a
 * whole model of its own. Three tests copy the small registry of MakeSource, destroy the source
 * and only then examine the copy, so that nothing in it may still lean on the source.
 * ExpectSelfContained follows the links between types, and ExpectTypedBy follows values down to
 * their innermost parts. The last test builds a far larger model and measures the time of copying
 * against the time of building.
 */
#include "support/ProcessorClock.h"

#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/IValue.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

using namespace QuorAssets2009;

namespace
{

AttributeProperty* AddProperty(Template* owner, const char* name, Type* type)
{
    // The caller keeps only a borrowed pointer: once added, the property belongs to the template's
    // model, and the tests never delete it.
    auto* property = new AttributeProperty(name, 1);
    property->SetType(type);
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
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
    // The alias sits between DOUBLE and both the array and the enumeration below, so a copy has to
    // link chains of types and not just single ones.
    auto* real = new Alias("geo.Real", registry->GetType("DOUBLE"), 1);
    EXPECT_TRUE(registry->AddType(real));
    auto* coordinates = new ArrayType("geo.Real[3]", real, 3);
    EXPECT_TRUE(registry->AddType(coordinates));
    auto* kind = new Enumeration("geo.Kind", real, 1);
    EXPECT_TRUE(registry->AddEnumeration(kind));

    auto* point = new Template("geo.Point", 1);
    // The parent is added before registration, since a template registered without one is put
    // under the root.
    point->AddParent(base);
    EXPECT_TRUE(registry->AddTemplate(point));
    AddProperty(point, "xyz", coordinates);
    AddProperty(point, "kind", kind);
    // This type is never added to the registry, so it is missing from the type count and
    // ExpectSelfContained has to exempt it.
    AddProperty(point, "odd", new CustomType("Odd", 1));
    // Declared on the root itself, this property reaches geo.Point by inheritance, through
    // geo.Base.
    AddProperty(registry->GetRoot(), "tag", registry->GetType("STRING"));
    auto* segment = new Template("geo.Segment", 1);
    EXPECT_TRUE(registry->AddTemplate(segment));
    AddProperty(segment, "from", point);
    // From here on the bare name "geo.Point" finds version 2, while "from" was given the pointer
    // to version 1.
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
            // The unchecked cast relies on the model having attribute properties only, as
            // AddProperty makes them.
            const Type* used = static_cast<AttributeProperty*>(type->GetPropertyAt(p, true))->GetType();
            EXPECT_TRUE(dynamic_cast<const CustomType*>(used) || used->GetTemplateManager() == &registry)
                << type->GetKey();
        }
    }
    // These links run between registered types, not from templates, so the loop above does not
    // compare them. Pointers are compared because a type of the source would have the same key.
    // The names are those of MakeSource, so only copies of that model can be passed in.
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
    // Count and size are read now because the source is gone by the time they are compared.
    const std::size_t templates = source->GetTemplateCount();
    const std::size_t size = source->GetTemplate("geo.Segment")->GetValueSize();

    std::unique_ptr<TemplateManager> copy(source->Clone());
    // A source with an error manager gives its copy a separate one: neither the same object nor
    // none.
    EXPECT_NE(copy->GetErrorManager(), &errors);
    EXPECT_NE(copy->GetErrorManager(), nullptr);
    ASSERT_NE(copy->GetAssetManager(), nullptr);
    EXPECT_NE(copy->GetAssetManager(), source->GetAssetManager());
    EXPECT_EQ(copy->GetAssetManager()->GetTemplateManager(), copy.get());
    // Destroying the source here makes the checks below run on what the copy alone keeps alive.
    source.reset();

    EXPECT_EQ(copy->GetTemplateCount(), templates);
    // 13 built-in types plus geo.Real and geo.Real[3]; templates and enumerations are counted
    // apart.
    EXPECT_EQ(copy->GetTypeCount(), 15u);
    ExpectSelfContained(*copy);
    Template* point = copy->GetTemplate("geo.Point");
    ASSERT_NE(point, nullptr);
    EXPECT_STREQ(point->GetKey(), "geo.Point#2");
    EXPECT_EQ(point->GetParentAt(0), copy->GetTemplateVersion("geo.Base", 1));
    EXPECT_EQ(copy->GetTemplate("geo.Segment")->GetValueSize(), size);
    const auto* tag = dynamic_cast<AttributeProperty*>(copy->GetRoot()->GetProperty("tag", false));
    ASSERT_NE(tag, nullptr); // what the root declares
    EXPECT_EQ(tag->GetType(), copy->GetType("STRING"));
    EXPECT_EQ(point->GetProperty("tag", true), tag);
    // The caller owns the new value. Declared after the copy, it is destroyed before the registry
    // that holds its type.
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
    // This template is not in the source, so it must have vanished after the assignment.
    target.CreateTemplate("Gone");
    target = *source;
    // Assigning through this reference is a self-assignment, which must not empty the model before
    // reading it.
    TemplateManager& same = target;
    target = same;
    source.reset();

    EXPECT_EQ(target.GetTemplate("Gone"), nullptr);
    EXPECT_EQ(target.GetTemplateAt(0)->GetTemplateManager(), &target);
    ExpectSelfContained(target);
    // MakeSource sets no error manager, and the assignment must not invent one.
    EXPECT_EQ(target.GetErrorManager(), nullptr);
}

namespace
{

/// The value and every value inside it are of types that `registry` holds.
void ExpectTypedBy(const IValue* value, const TemplateManager& registry, const std::string& where)
{
    // A fatal failure leaves only this call; the callers up the recursion go on with their other
    // elements. `where` grows into a path on the way down, such as "from default.xyz[2]".
    ASSERT_NE(value, nullptr) << where;
    ASSERT_NE(value->GetType(), nullptr) << where;
    EXPECT_EQ(value->GetType()->GetTemplateManager(), &registry) << where;
    if (const auto* array = dynamic_cast<const IArrayValue*>(value))
        for (std::size_t i = 0; i < array->GetDimension(); ++i)
            ExpectTypedBy(array->GetContentValue(i), registry, where + "[" + std::to_string(i) + "]");
    if (const auto* record = dynamic_cast<const IInstance*>(value))
        for (std::size_t i = 0; i < record->GetAttributeInstanceCount(); ++i)
            if (const IValue* member =
                    record->GetAttributeInstanceAt(i)->GetValue()) // a custom type has none
                ExpectTypedBy(member, registry, where + "." + record->GetAttributeInstanceAt(i)->GetName());
}

double RealAt(const IValue* array, std::size_t index)
{
    // An element that is missing or not a double gives -1, which differs from the expected 2.5. A
    // value that is no array throws std::bad_cast, and the test fails.
    const auto* element = dynamic_cast<const INumericValue<double>*>(
        dynamic_cast<const IArrayValue&>(*array).GetContentValue(index));
    return element ? element->GetValue() : -1;
}

} // namespace

TEST(RegistryCopyTest, TheValuesOfACopyAreOfItsOwnTypes)
{
    auto source = MakeSource();
    Template* point = source->GetTemplate("geo.Point");
    // The limit goes on version 2, which has its own "xyz", found here without searching the
    // parents.
    auto* xyz = static_cast<AttributeProperty*>(point->GetProperty("xyz", false));
    IValue* corner = xyz->GetType()->NewValue();
    // Index 2 is the last of the three elements, so the copy has to carry the array to its end.
    dynamic_cast<INumericValue<double>&>(*dynamic_cast<IArrayValue&>(*corner).GetContentValue(2))
        .SetValue(2.5);
    xyz->SetMaxValue(corner);
    auto* from =
        static_cast<AttributeProperty*>(source->GetTemplate("geo.Segment")->GetProperty("from", false));
    IInstance* origin = point->NewValue();
    // "id" is declared by geo.Base, so this covers an inherited member of a record.
    dynamic_cast<INumericValue<int>&>(*origin->GetAttributeInstance("id")->GetValue()).SetValue(7);
    from->SetDefaultValue(origin);
    auto* self = new ReferenceType("geo.Point*", point);
    ASSERT_TRUE(source->AddType(self));
    auto* link = AddProperty(source->GetTemplate("geo.Segment"), "link", self);
    IValue* target = self->NewValue();
    // No asset of this name is made here: the reference must survive the copy as a name alone.
    dynamic_cast<IReferenceValue&>(*target).SetName("lib.start");
    // With the maximum of "xyz" and the default of "from", each of the three values a property can
    // be given here is tried once.
    link->SetMinValue(target);
    Enumeration* kind = source->GetEnumeration("geo.Kind");
    auto* round = new Asset("geo.Kind.Round", kind->NewValue());
    dynamic_cast<INumericValue<double>&>(*round->GetValue()).SetValue(1.5);
    ASSERT_TRUE(kind->AddItem(round));

    std::unique_ptr<TemplateManager> copy(source->Clone());
    // The item is taken off the list before it is deleted, or the source's enumeration would be
    // left pointing at freed memory. The copy must have an item of its own by now.
    kind->RemoveItem(round);
    delete round;
    source.reset();

    Template* copiedPoint = copy->GetTemplate("geo.Point");
    auto* copiedXyz = static_cast<AttributeProperty*>(copiedPoint->GetProperty("xyz", false));
    ExpectTypedBy(copiedXyz->GetMaxValue(), *copy, "xyz max");
    EXPECT_EQ(copiedXyz->GetMaxValue()->GetType(), copy->GetType("geo.Real[3]"));
    // Exact comparison is fine: 2.5 has an exact binary form and is copied, not computed.
    EXPECT_EQ(RealAt(copiedXyz->GetMaxValue(), 2), 2.5);

    Template* segment = copy->GetTemplate("geo.Segment");
    const IValue* copiedOrigin =
        static_cast<AttributeProperty*>(segment->GetProperty("from", false))->GetDefaultValue();
    ExpectTypedBy(copiedOrigin, *copy, "from default");
    // The default was made from version 2, so its type must be the copy's version 2, although
    // "from" was declared with version 1.
    EXPECT_EQ(copiedOrigin->GetType(), copiedPoint);
    const auto& record = dynamic_cast<const IInstance&>(*copiedOrigin);
    EXPECT_EQ(
        dynamic_cast<const INumericValue<int>&>(*record.GetAttributeInstance("id")->GetValue()).GetValue(),
        7);

    const IValue* copiedTarget =
        static_cast<AttributeProperty*>(segment->GetProperty("link", false))->GetMinValue();
    ExpectTypedBy(copiedTarget, *copy, "link min");
    EXPECT_STREQ(dynamic_cast<const IReferenceValue&>(*copiedTarget).GetName(), "lib.start");

    const IAsset* copiedRound = copy->GetEnumeration("geo.Kind")->GetItem("geo.Kind.Round");
    ASSERT_NE(copiedRound, nullptr);
    ExpectTypedBy(copiedRound->GetValue(), *copy, "item");
    EXPECT_EQ(copiedRound->GetValue()->GetType(), copy->GetType("geo.Real")); // the innermost alias
    EXPECT_EQ(dynamic_cast<const INumericValue<double>&>(*copiedRound->GetValue()).GetValue(), 1.5);
}

TEST(RegistryCopyTest, ACopyTakesTimeInProportionToTheModel)
{
    // Every template here is a child of the root, whose list of children the clones join and leave while
    // the copy is made; aliases and enumerations make a chain, each based on the one before, which the
    // copy links anew; and a line of templates each holds an array of the one before, so that the type
    // of each member leads down the whole line below it.
    TemplateManager source;
    // Building is timed too, as the yardstick for the copy.
    const auto start = Testing::ProcessorClock::now();
    for (int index = 0; index < 40000; ++index)
    {
        std::string name = "T";
        name += std::to_string(index);
        source.CreateTemplate(name.c_str());
    }
    Type* below = source.GetType("INT32");
    for (int index = 0; index < 10000; ++index)
    {
        std::string name = "A";
        name += std::to_string(index);
        // Even numbers become aliases and odd ones enumerations: A0 rests on INT32, A1 on A0, and
        // so on up to A9999. Keys sort as text, so A10 comes before the A9 it is based on, and key
        // order is no guide to which type must exist first.
        if (index % 2)
        {
            auto* enumeration = new Enumeration(name.c_str(), below, 1);
            ASSERT_TRUE(source.AddEnumeration(enumeration));
            below = enumeration;
        }
        else
        {
            below = new Alias(name.c_str(), below, 1);
            ASSERT_TRUE(source.AddType(below));
        }
    }
    const auto line = [](int index, const char* suffix) {
        std::string name = "L";
        name.append(std::to_string(index)).append(suffix);
        return name;
    };
    for (int index = 0; index < 3000; ++index)
    {
        auto* type = new Template(line(index, "").c_str(), 1);
        auto* member = new AttributeProperty("below", 1);
        // "L4[1]", for example, is the one-element array of L4 that L5 holds. The name can be
        // resolved only because L4 was registered in the round before.
        member->SetType(index == 0 ? source.GetType("INT32")
                                   : source.ResolveLoadedType(line(index - 1, "[1]").c_str()));
        ASSERT_TRUE(type->AddProperty(member, -1));
        ASSERT_TRUE(source.AddTemplate(type));
    }
    const auto built = Testing::ProcessorClock::now();
    TemplateManager copy(source);
    const auto copied = Testing::ProcessorClock::now();
    EXPECT_EQ(copy.GetTemplateCount(), source.GetTemplateCount());
    const Enumeration* top = copy.GetEnumeration("A9999");
    ASSERT_NE(top, nullptr);
    // The 4 bytes are those of INT32, at the far end of 10000 links.
    EXPECT_EQ(top->GetValueSize(), 4u);
    EXPECT_TRUE(top->IsA(copy.GetType("INT32")));
    EXPECT_EQ(top->GetBaseType(), copy.GetType("A9998"));
    const auto* member =
        dynamic_cast<const AttributeProperty*>(copy.GetTemplate("L2999")->GetProperty("below", false));
    ASSERT_NE(member, nullptr);
    const auto* array = dynamic_cast<const ArrayType*>(member->GetType());
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->GetContentType(), copy.GetTemplate("L2998"));
    EXPECT_EQ(copy.GetTemplate("L2999")->GetValueSize(), source.GetTemplate("L2999")->GetValueSize());
    // The limit scales with the machine: a build of 400 ms allows the copy just under 900 ms. The
    // fixed 100 ms keeps a very short build from making the test fail by chance.
    EXPECT_LT(copied - built, 2 * (built - start) + std::chrono::milliseconds(100));
}
