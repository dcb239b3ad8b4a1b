/*
 * Loads template files and checks what the "attribute" and "override" elements in them become:
 * properties with type, version, values, labels and comments, or a message and no property at all.
 * TemplateFiles writes and loads the text and gives access to the registry and the messages. Much
 * of it turns on types that are defined further down in the file: such an attribute is settled
 * after the file has been read, and must end up as if the definition had come first. Several tests
 * therefore load the same attributes in both orders and expect equal results. The last two measure
 * that this settling grows in proportion to the file.
 */
#include "files/TemplateFiles.h"
#include "support/Proportion.h"

#include <QuorAssets/model/annotations/LOD.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/UnknownType.h>
#include <QuorAssets/model/values/ReferenceValue.h>
#include <QuorAssets/model/values/ScalarValues.h>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Testing::Reported;
using Testing::TemplateFiles;

// Without a version attribute the version is 1. A name may start with a digit, as '2x' does. The
// file has a single "template" element as its root.
TEST(AttributeElements, AttributeTakesItsNameVersionAndType)
{
    TemplateFiles files;
    ASSERT_TRUE(files.Load(R"(<template name='T'>
        <attribute name='speed' type='FLOAT'/>
        <attribute name='2x' type='INT32' version='3'/>
    </template>)"));

    const AttributeProperty* speed = files.GetAttribute("T", "speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->GetVersion(), 1);
    EXPECT_EQ(speed->GetType(), files.mManager.GetType("FLOAT"));
    EXPECT_STREQ(speed->GetFullName(), "T.speed");
    const AttributeProperty* twice = files.GetAttribute("T", "2x");
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->GetVersion(), 3);
    EXPECT_TRUE(files.Messages().empty());
}

// Counts what the registry's asset manager holds, to show that value elements with a name did not
// turn into assets.
std::size_t AssetCount(const TemplateFiles& files)
{
    Vector<String> names;
    files.mManager.GetAssetManager()->GetAssets(names);
    return names.GetCount();
}

// A value of another type, or none, gives 0, which some callers expect as their result; it is the
// EXPECT_NE that fails the test then.
template <class T>
T NumberOf(const IValue* value)
{
    const auto* number = dynamic_cast<const INumericValue<T>*>(value);
    EXPECT_NE(number, nullptr);
    return number ? number->GetValue() : T();
}

// An attribute that is not given leaves the value null, as with the maximum of "speed". Text that
// cannot be read still gives a value, 0, along with its message, and an empty text gives 0 without
// one.
TEST(AttributeElements, InlineValuesAreReadInTheTextFormOfTheType)
{
    TemplateFiles files;
    ASSERT_TRUE(files.Load(R"(<template name='T'>
        <attribute name='speed' type='FLOAT' defaultvalue='1.5'/>
        <attribute name='count' type='INT32' maxvalue='10' minvalue='x'/>
        <attribute name='empty' type='INT32' defaultvalue=''/>
    </template>)"));

    const AttributeProperty* speed = files.GetAttribute("T", "speed");
    EXPECT_EQ(NumberOf<float>(speed->GetDefaultValue()), 1.5f);
    EXPECT_EQ(speed->GetMaxValue(), nullptr);
    const AttributeProperty* count = files.GetAttribute("T", "count");
    EXPECT_EQ(NumberOf<int>(count->GetMaxValue()), 10);
    EXPECT_EQ(NumberOf<int>(count->GetMinValue()), 0);
    EXPECT_EQ(NumberOf<int>(files.GetAttribute("T", "empty")->GetDefaultValue()), 0);
    EXPECT_EQ(files.Messages(), (std::vector<Reported>{{1, 4, "Cannot convert 'x' to type 'int'"}}));
}

// In "a" the child element wins, 2 over 1. In "b" the STRING does not fit an INT32, so the inline
// 1 stays and the mismatch is reported. A value element without a type takes the type of the
// property.
TEST(AttributeElements, ValueElementOverridesTheInlineValueWhenItsTypeFits)
{
    TemplateFiles files;
    ASSERT_TRUE(files.Load(R"(<templates>
        <template name='T'>
            <attribute name='a' type='INT32' defaultvalue='1'><defaultvalue value='2'/></attribute>
            <attribute name='b' type='INT32' defaultvalue='1'>
                <defaultvalue type='STRING' value='text'/><maxvalue value='9'/>
            </attribute>
            <attribute name='c' type='INT32'><minvalue name='Named' value='4'/></attribute>
        </template>
    </templates>)"));

    EXPECT_EQ(NumberOf<int>(files.GetAttribute("T", "a")->GetDefaultValue()), 2);
    const AttributeProperty* b = files.GetAttribute("T", "b");
    EXPECT_EQ(NumberOf<int>(b->GetDefaultValue()), 1);
    EXPECT_EQ(NumberOf<int>(b->GetMaxValue()), 9);
    // A named value element gives the property its value and makes no asset.
    EXPECT_EQ(NumberOf<int>(files.GetAttribute("T", "c")->GetMinValue()), 4);
    EXPECT_EQ(AssetCount(files), 0u);
    EXPECT_EQ(files.Messages(),
              (std::vector<Reported>{
                  {1, 6, "The type of the Default value doesn't match the current property type"}}));
}

// The name 'a-b' is refused, and everything inside the element goes with it: the asset name 'Lost'
// is not registered, and the unknown type of the second child adds no message of its own, which
// leaves one message for the whole file.
TEST(AttributeElements, ValuesInsideARefusedAttributeReachNothing)
{
    TemplateFiles files;
    ASSERT_TRUE(files.Load(R"(<templates>
        <template name='T'>
            <attribute name='kept' type='INT32'/>
            <attribute name='a-b' type='INT32'><defaultvalue name='Lost' value='3'/><maxvalue type='Unknown.Thing'/></attribute>
        </template>
    </templates>)"));
    EXPECT_EQ(files.GetAttribute("T", "kept")->GetDefaultValue(), nullptr);
    EXPECT_EQ(files.GetTemplate("T")->GetPropertyCount(), 1u);
    EXPECT_EQ(AssetCount(files), 0u);
    EXPECT_EQ(files.Messages().size(), 1u);
}

// The name is completed with the package of the file, so 'Later' becomes "p.Later". The property
// must hold the template itself in the end, with nothing left of the placeholder.
TEST(AttributeElements, TypeDefinedFurtherDownIsSettledAfterTheFile)
{
    TemplateFiles files;
    ASSERT_TRUE(files.Load(R"(<templates package='p'>
        <template name='T'><attribute name='later' type='Later'/></template>
        <template name='Later'><attribute name='x' type='INT32'/></template>
    </templates>)"));
    const AttributeProperty* later = files.GetAttribute("p.T", "later");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->GetType(), files.GetTemplate("p.Later"));
    EXPECT_TRUE(files.Messages().empty());
}

// The values have to wait until the type is known, and the rules must not change by that: a child
// element still beats the inline text, inline text for a record gives no value and no message, and
// a value of the wrong type is reported and dropped.
TEST(AttributeElements, ValuesOfATypeDefinedFurtherDownAreReadAsWithTheDefinitionFirst)
{
    const char* attributes = R"(
        <template name='T'>
            <attribute name='inline' type='Later*' defaultvalue='some.thing'/>
            <attribute name='child' type='Later*' defaultvalue='lost'><defaultvalue value='other.thing'/></attribute>
            <attribute name='record' type='Later' defaultvalue='nothing'/>
            <attribute name='mismatch' type='Later*'><minvalue type='INT32' value='3'/></attribute>
        </template>)";
    for (const bool definitionFirst : {true, false})
    {
        TemplateFiles files;
        std::string xml = "<templates>";
        // The definition goes either on the line of the opening "templates" element or after the
        // last attribute. Both leave the attributes on the same lines, so one expected line, 7,
        // holds for both orders.
        if (definitionFirst)
            xml += "<template name='Later'/>";
        xml += attributes;
        if (!definitionFirst)
            xml += "<template name='Later'/>";
        xml += "</templates>";
        ASSERT_TRUE(files.Load(xml));

        // Gives "none" when there is no default or it is not a reference, so that a failure shows
        // as text and not as a crash.
        auto pathOf = [&](const char* name) {
            const auto* reference =
                dynamic_cast<const ReferenceValue*>(files.GetAttribute("T", name)->GetDefaultValue());
            return reference ? std::string(reference->GetName()) : std::string("none");
        };
        EXPECT_EQ(pathOf("inline"), "some.thing");
        EXPECT_EQ(pathOf("child"), "other.thing");
        EXPECT_EQ(files.GetAttribute("T", "record")->GetDefaultValue(), nullptr);
        EXPECT_EQ(files.GetAttribute("T", "mismatch")->GetMinValue(), nullptr);
        EXPECT_EQ(files.Messages(),
                  (std::vector<Reported>{
                      {1, 7, "The type of the Min value doesn't match the current property type"}}))
            << definitionFirst;
    }
}

// A record of T inside a property of T would contain itself. Both ways to get there are refused:
// through a property whose type is known, and through one whose type comes later and whose value
// is checked when that type is settled.
TEST(AttributeElements, AValueThatHoldsARecordOfItsOwnTemplateIsRefused)
{
    TemplateFiles files;
    ASSERT_TRUE(files.Load(R"(<templates>
        <template name='T'>
            <attribute name='n' type='INT32'>
                <maxvalue type='T'/>
            </attribute>
            <attribute name='later' type='Later'>
                <defaultvalue type='T'/>
            </attribute>
        </template>
        <template name='Later'/>
    </templates>)"));

    EXPECT_EQ(files.GetAttribute("T", "n")->GetMaxValue(), nullptr);
    EXPECT_EQ(files.GetAttribute("T", "later")->GetDefaultValue(), nullptr);
    // Compares the texts alone; the lines do not matter here.
    std::vector<std::string> texts;
    for (const Reported& message : files.Messages())
        texts.push_back(message.mText);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"The type of the Max value doesn't match the current property type",
                                        "The type of the Default value doesn't match the current property "
                                        "type"}));
    // Creating a record of T must still come to an end. The caller owns what NewValue returns,
    // hence the unique_ptr.
    const std::unique_ptr<IValue> record(files.GetTemplate("T")->NewValue());
    EXPECT_NE(record, nullptr);
}

// The value element has no type, so it is a Point by its property, and with Point defined last its
// members cannot be matched until then. The member x must arrive with its 3, and the unknown z
// must be reported on its own line.
TEST(AttributeElements, RecordValueOfATypeDefinedFurtherDownKeepsItsMembers)
{
    const char* attribute = R"(
        <template name='T'>
            <attribute name='corner' type='Point'>
                <defaultvalue>
                    <attribute property='x' value='3'/>
                    <attribute property='z' value='&amp;'/>
                </defaultvalue>
            </attribute>
        </template>)";
    for (const bool definitionFirst : {true, false})
    {
        TemplateFiles files;
        const char* point = "<template name='Point'><attribute name='x' type='INT32'/></template>";
        std::string xml = "<templates>";
        xml += definitionFirst ? point : "";
        xml += attribute;
        xml += definitionFirst ? "" : point;
        xml += "</templates>";
        ASSERT_TRUE(files.Load(xml));

        const auto* corner =
            dynamic_cast<const IInstance*>(files.GetAttribute("T", "corner")->GetDefaultValue());
        ASSERT_NE(corner, nullptr) << definitionFirst;
        EXPECT_EQ(corner->GetType(), files.GetTemplate("Point"));
        const IAttributeInstance* x = corner->GetAttributeInstance("x");
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(NumberOf<int>(x->GetValue()), 3);
        EXPECT_EQ(
            files.Messages(),
            (std::vector<Reported>{{1, 7, "Attribute instance named 'z' not found in the current instance"}}))
            << definitionFirst;
    }
}

// The entry in T is an override of its own and not the property of B, but its type comes from B:
// INT16.
TEST(AttributeElements, OverrideWithoutTypeTakesTheInheritedType)
{
    TemplateFiles files;
    ASSERT_TRUE(files.Load(R"(<templates>
        <template name='B'><attribute name='size' type='INT16'/></template>
        <template name='T'><extends template='B'/><override name='size'/></template>
    </templates>)"));
    const Template* type = files.GetTemplate("T");
    const auto* size = dynamic_cast<const PropertyOverride*>(type->GetProperty("size", false));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->GetType(), files.mManager.GetType("INT16"));
}

// No file defines 'high'; naming it in an attribute is enough to register it, with a threshold of
// 0.
TEST(AttributeElements, LevelOfDetailIsRegisteredWhenTheAttributeNamesIt)
{
    TemplateFiles files;
    ASSERT_TRUE(files.Load("<template name='T'><attribute name='a' type='INT32' lod='high'/></template>"));
    const LOD* high = files.mManager.GetLOD("high");
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(high->GetThreshold(), 0);
}

// The older spelling must give the same reference type whether Target is defined after the use, as
// in T, or before it, as in U. The value '1' counts as true, too.
TEST(AttributeElements, DeprecatedReferenceIsTheReferenceTypeOfTheName)
{
    TemplateFiles files;
    ASSERT_TRUE(files.Load(R"(<templates>
        <template name='T'><attribute name='ahead' type='Target' reference='true'/></template>
        <template name='Target'/>
        <template name='U'><attribute name='behind' type='Target' reference='1'/></template>
    </templates>)"));

    for (const auto& [owner, name] : {std::pair{"T", "ahead"}, std::pair{"U", "behind"}})
    {
        const AttributeProperty* property = files.GetAttribute(owner, name);
        ASSERT_NE(property, nullptr) << name;
        const auto* reference = dynamic_cast<const ReferenceType*>(property->GetType());
        ASSERT_NE(reference, nullptr) << name;
        EXPECT_STREQ(reference->GetFullName(), "Target*");
        EXPECT_EQ(reference->GetReferencedType(), files.GetTemplate("Target"));
    }
    EXPECT_EQ(
        files.Messages(),
        (std::vector<Reported>{
            {2, 3,
             "Deprecated use of 'reference='true'' for defining a reference. Consider 'type='Target*'' instead."},
            {2, 5,
             "Deprecated use of 'reference='true'' for defining a reference. Consider 'type='Target*'' instead."},
        }));
}

// With no definition in the file, the name becomes a custom type, and the reference, or the chain
// of references, is built on top of it.
TEST(AttributeElements, ReferenceToANameNothingDefinesRefersToACustomTypeOfThatName)
{
    TemplateFiles files;
    ASSERT_TRUE(files.Load(R"(<template name='T'>
        <attribute name='old' type='Nowhere' reference='true'/>
        <attribute name='twice' type='Void**'/>
    </template>)"));

    for (const auto& [name, written, stem] :
         {std::tuple{"old", "Nowhere*", "Nowhere"}, {"twice", "Void**", "Void"}})
    {
        const Type* type = files.GetAttribute("T", name)->GetType();
        std::string expected = written;
        // Takes off one reference at a time, and one star from the expected name with it:
        // "Void**", then "Void*", and then "Void", which is no reference and ends the loop.
        while (const auto* reference = dynamic_cast<const ReferenceType*>(type))
        {
            EXPECT_STREQ(reference->GetFullName(), expected.c_str());
            expected.pop_back();
            type = reference->GetReferencedType();
        }
        EXPECT_EQ(expected, stem);
        ASSERT_NE(dynamic_cast<const CustomType*>(type), nullptr) << name;
        EXPECT_STREQ(type->GetFullName(), stem);
    }
    // Nothing is registered under the names, so that a later definition is found by them.
    EXPECT_EQ(files.mManager.GetType("Nowhere*"), nullptr);
    EXPECT_EQ(
        files.Messages(),
        (std::vector<Reported>{
            {2, 3,
             "Deprecated use of 'reference='true'' for defining a reference. Consider 'type='Nowhere*'' "
             "instead."},
            {2, 5, "Unknown type 'Nowhere', creating custom type dynamically"},
            {2, 5, "Unknown type 'Void', creating custom type dynamically"},
        }));
}

// A comment waits for the next property, even across the end of its template: 'dangling' stands at
// the end of A and lands on y of B.
TEST(AttributeElements, CommentsGoToTheNextPropertyThatTakesOne)
{
    TemplateFiles files;
    ASSERT_TRUE(files.Load(R"(<templates>
        <template name='A'><!--first--><attribute name='x' type='INT32'/><!--dangling--></template>
        <template name='B'><attribute name='y' type='INT32'/></template>
    </templates>)"));
    EXPECT_STREQ(files.GetAttribute("A", "x")->GetComment(), "first");
    EXPECT_STREQ(files.GetAttribute("B", "y")->GetComment(), "dangling");
}

// Labels and levels of detail inside a refused attribute must not slip to the next attribute, to
// the template or into the registry. The refusals are of different kinds: a bad name, a type that
// contains itself, and a template without a name.
TEST(AttributeElements, RefusedAttributeReachesNoObjectAndNoRegistry)
{
    TemplateFiles files;
    // The attribute of the template without a name ends the load.
    EXPECT_FALSE(files.Load(R"(<templates>
        <template name='T'>
            <attribute name='a-b' type='INT32' lod='one'><label>lost</label></attribute>
            <attribute name='self' type='T' lod='two'><label>lost</label></attribute>
            <attribute name='a' type='INT32'><label>kept</label></attribute>
        </template>
        <template><attribute name='b' type='INT32' lod='three'/></template>
    </templates>)"));
    EXPECT_STREQ(files.GetAttribute("T", "a")->GetLabel(""), "kept");
    EXPECT_EQ(files.GetTemplate("T")->GetLabel(""), nullptr);
    EXPECT_EQ(files.mManager.GetLODCount(), 0u);
}

// Each input stands inside a template "T" and is followed by a template "After", which exists when the
// load went on.
struct MessageCase
{
    // Left open on purpose: the test adds the matching closing tag.
    const char* mInput;
    std::vector<Reported> mMessages;
    // Stands both for the result of the load and for whether "After" exists; in these cases the
    // two agree.
    bool mGoesOn;
    /// The properties that "T" has afterwards.
    std::size_t mProperties;
};

// Of the cases that go on, the last one alone keeps its property: an unknown element inside an
// attribute is skipped with a message of level 2. The others lose the attribute and carry level 1.
TEST(AttributeElements, ReportsEachFaultWithLevelAndLine)
{
    const MessageCase cases[] = {
        {"<attribute name='a' type='INT32'>\n<attribute name='b' type='INT32'/>",
         {{1, 4,
           "Unexpected nested <attribute> elements. Previous attribute named 'a' will not be taken in "
           "consideration."}},
         false,
         0},
        {"<attribute name='a-b' type='INT32'>",
         {{1, 3, "<attribute> elements must have a 'name' attribute"}},
         true,
         0},
        {"<attribute type='INT32'>", {{1, 3, "<attribute> elements must have a 'name' attribute"}}, true, 0},
        {"<attribute name='a'>",
         {{1, 3,
           "Invalid attribute name: 'a'. Valid characters must be in the range [A-Z][a-z][0-9][_]. Ignoring "
           "attribute."}},
         true,
         0},
        {"<override name='nothing'>",
         {{1, 3,
           "Invalid attribute name: 'nothing'. Valid characters must be in the range [A-Z][a-z][0-9][_]. "
           "Ignoring attribute."}},
         true,
         0},
        {"<attribute name='self' type='T'>",
         {{1, 3,
           "Assigning type 'T' to attribute 'T.self' would cause circular reference. Ignoring attribute."}},
         true,
         0},
        {"<attribute name='a' type='INT32' version='-3'>",
         {{1, 3, "Cannot convert '-3' to type 'unsigned int'"}},
         true,
         0},
        {"<attribute name='a' type='INT32'><other/>",
         {{2, 3, "Unknown XML tag 'other', skipping element."}},
         true,
         1},
    };
    for (const MessageCase& c : cases)
    {
        TemplateFiles files;
        std::string xml = "<templates>\n<template name='T'>";
        xml += c.mInput;
        // An "override" input needs its own closing tag; the wrong one would make the XML
        // malformed and hide the message under test.
        xml += std::string_view(c.mInput).starts_with("<override") ? "</override>" : "</attribute>";
        xml += "</template><template name='After'/></templates>";
        const bool loaded = files.Load(xml);
        EXPECT_EQ(files.Messages(), c.mMessages) << c.mInput;
        EXPECT_EQ(files.GetTemplate("After") != nullptr, c.mGoesOn) << c.mInput;
        EXPECT_EQ(loaded, c.mGoesOn) << c.mInput;
        // A load that stopped early may leave no T, so its properties are counted when it exists.
        if (const Template* type = files.GetTemplate("T"))
        {
            EXPECT_EQ(type->GetPropertyCount(), c.mProperties) << c.mInput;
        }
    }
}

// When A is read, B is still unknown, so the circle shows first when the type of b is settled: B
// then contains A. The property is taken out of A, with one message.
TEST(AttributeElements, ForwardTypeThatContainsItsOwnTemplateIsDropped)
{
    TemplateFiles files;
    files.Load(R"(<templates>
        <template name='A'><attribute name='b' type='B'/></template>
        <template name='B'><attribute name='a' type='A'/></template>
    </templates>)");
    const Template* a = files.GetTemplate("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetProperty("b", false), nullptr);
    ASSERT_EQ(files.Messages().size(), 1u);
    EXPECT_EQ(files.Messages()[0].mLevel, 1);
    EXPECT_TRUE(files.Messages()[0].mText.starts_with("Assigning type 'B' to attribute"))
        << files.Messages()[0];
}

/// The processor seconds that loading the file `name`, with `text` behind the XML header, takes: other
/// work on a busy machine does not count.
double TimeLoading(TemplateFiles& files, const std::string& text, std::string_view name)
{
    // Writing the file comes before the clock starts, so the time covers the load alone.
    const std::string path = files.Write(text, name);
    const std::clock_t start = std::clock();
    EXPECT_TRUE(files.mManager.LoadTemplateFile(path.c_str()));
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// Neither settling a placeholder nor looking for a name on disk may grow with the file.
TEST(AttributeElements, ManyForwardTypesLoadInProportionToTheFile)
{
    const auto load = [](int templates) {
        std::string xml = "<templates package='bench'>\n";
        for (int t = 0; t < templates; ++t)
        {
            xml += "<template name='T" + std::to_string(t) + "'>\n";
            for (int a = 0; a < 11; ++a)
            {
                // Five of the eleven attributes, those with an odd number, take the next template
                // as their type. The last template has no next one and uses INT32 throughout. With
                // 200 templates that makes 199 * 5 = 995 uses ahead of a definition.
                const bool forward = a % 2 == 1 && t + 1 < templates;
                xml += "  <attribute name='a" + std::to_string(a) + "' type='";
                xml += forward ? 'T' + std::to_string(t + 1) : std::string("INT32");
                xml += "'/>\n";
            }
            xml += "</template>\n";
        }
        TemplateFiles files;
        const double seconds = TimeLoading(files, xml + "</templates>\n", "bench.template");
        EXPECT_EQ(files.GetAttribute("bench.T0", "a1")->GetType(), files.GetTemplate("bench.T1"));
        // Needs at least 200 templates, so the size passed below cannot be made smaller without
        // changing this line.
        EXPECT_EQ(files.GetAttribute("bench.T198", "a9")->GetType(), files.GetTemplate("bench.T199"));
        EXPECT_TRUE(files.Messages().empty());
        return seconds;
    };
    Testing::ExpectTenTimesTheItemsToCostInProportion(load, 200);
}

// The templates that a file adds attributes to are another file's, so the file's own types do not lead
// to the uses of its placeholders.
TEST(AttributeElements, ForwardTypesInAnotherFilesTemplatesLoadInProportionToTheFile)
{
    // Builds two files: the first defines the templates empty, the second adds to each an
    // attribute "u" whose type is defined further down in that second file.
    const auto load = [](int templates) {
        std::string defined = "<templates package='bench'>\n";
        std::string added = defined;
        for (int t = 0; t < templates; ++t)
        {
            defined += "<template name='T" + std::to_string(t) + "'/>\n";
            added += "<template name='T" + std::to_string(t) + "'><attribute name='u' type='U" +
                     std::to_string(t) + "'/></template>\n";
        }
        // A loop of its own puts the definitions behind all the uses, so that each type is still
        // unknown when its attribute is read.
        for (int t = 0; t < templates; ++t)
            added += "<template name='U" + std::to_string(t) + "'/>\n";
        TemplateFiles files;
        // Loaded first and outside the measured time; the second file then adds to templates that
        // exist already.
        EXPECT_TRUE(files.Load(defined + "</templates>\n", "defined.template"));
        const double seconds = TimeLoading(files, added + "</templates>\n", "added.template");
        // A sample that shows the types were really settled, so that a load that skipped the work
        // could not pass as a fast one.
        EXPECT_EQ(files.GetAttribute("bench.T7", "u")->GetType(), files.GetTemplate("bench.U7"));
        EXPECT_TRUE(files.Messages().empty());
        return seconds;
    };
    Testing::ExpectTenTimesTheItemsToCostInProportion(load, 100);
}

} // namespace
} // namespace QuorAssets2009
