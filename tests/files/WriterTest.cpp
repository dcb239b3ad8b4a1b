/*
 * Checks the text that the writers for types, views and binding sets produce, and that the view
 * writer copes with groups nested to a great depth. Types are built in memory and visited through
 * WrittenType, which lets the type itself pick the matching method of TypeXmlWriter; views and
 * binding sets are visited with their own writers inside Written. The expected strings fix the
 * order of elements and attributes as well as the indentation. For the deep view,
 * CountingXMLWriter replaces the real XML writer and records only element counts, depth and
 * comments.
 */
#include <QuorAssets/files/writers/BindingXMLWriter.h>
#include <QuorAssets/files/writers/TypeXmlWriter.h>
#include <QuorAssets/files/writers/ViewXmlWriter.h>
#include <QuorAssets/model/annotations/Binding.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/annotations/ViewProperty.h>
#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/ValueInterfaces.h>
#include <QuorAssets/xml/XMLWriter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace QuorAssets2009
{
namespace
{

/// What `write` puts out, without a header.
std::string Written(const std::function<void(IXMLWriter&)>& write)
{
    std::ostringstream stream;
    XMLWriter xml;
    xml.Open(&stream, false);
    // There is no enclosing element here, so what `write` puts out stands at the top level and its
    // first element begins without a tab.
    write(xml);
    xml.Close();
    return stream.str();
}

std::string WrittenType(Type& type)
{
    return Written([&](IXMLWriter& xml) {
        TypeXmlWriter writer(&xml);
        type.Visit(&writer);
    });
}

// The position -1 appends, so members are written in the order of these calls. A failed
// AddProperty is reported with EXPECT_TRUE because the fatal ASSERT macros cannot be used in a
// function that returns a value.
AttributeProperty* Member(Template& owner, const char* name, Type* type, int version = 1)
{
    auto* property = new AttributeProperty(name, version);
    property->SetType(type);
    EXPECT_TRUE(owner.AddProperty(property, -1));
    return property;
}

// Returns a raw pointer, which the callers pass straight on to an Asset or to a setter of a
// property. T has to match the type exactly, or the cast throws std::bad_cast.
template <class T>
IValue* Number(Type& type, T number)
{
    IValue* value = type.NewValue();
    dynamic_cast<INumericValue<T>&>(*value).SetValue(number);
    return value;
}

TEST(WriterAliases, WriteTheAlignmentOnlyWhereItDiffersFromTheBase)
{
    TemplateManager types;
    // INT32 is aligned to 4 bytes, so 16 has to be written, while the 4 of `plain` repeats the
    // base and is left out.
    Alias wide("A", types.GetType("INT32"), 16);
    Alias plain("B", types.GetType("INT32"), 4);
    EXPECT_EQ(WrittenType(wide), "\n<type name='A' type='INT32' align='16'/>");
    EXPECT_EQ(WrittenType(plain), "\n<type name='B' type='INT32'/>");
}

TEST(WriterTypes, WriteArraysWithTheirDimensionAndReferencesAsReferences)
{
    TemplateManager types;
    ArrayType fixed("V", types.GetType("FLOAT"), 3);
    // Dimension 0 stands for an array of variable length. It is still written, as [0], since
    // without it the type would read as a single FLOAT.
    ArrayType dynamic("D", types.GetType("FLOAT"), 0);
    ReferenceType pointer("P", types.GetType("INT32"));
    EXPECT_EQ(WrittenType(fixed), "\n<type name='V' type='FLOAT[3]'/>");
    EXPECT_EQ(WrittenType(dynamic), "\n<type name='D' type='FLOAT[0]'/>");
    EXPECT_EQ(WrittenType(pointer), "\n<type name='P' type='INT32*'/>");
}

TEST(WriterEnumerations, WriteItemsByTheirNameInThePackage)
{
    TemplateManager types;
    Type* byte = types.GetType("UINT8");
    // The prefix "gfx." is dropped from the name of the enumeration and from those of its items.
    Enumeration color("gfx.Color", byte, 1);
    Asset red("gfx.Red", Number<unsigned char>(*byte, 0));
    Asset green("gfx.Green", Number<unsigned char>(*byte, 1));
    color.AddItem(&red);
    color.AddItem(&green);
    // Green comes first although Red was added before it and has the smaller value: items follow
    // neither the order of adding nor ascending values.
    EXPECT_EQ(WrittenType(color), "\n<enum name='Color' type='UINT8'>"
                                  "\n\t<item name='Green' type='UINT8' value='1'/>"
                                  "\n\t<item name='Red' type='UINT8' value='0'/>\n</enum>");
}

TEST(WriterTemplates, FrameWithCommentFirstAndLabelsAndDescriptionsLast)
{
    TemplateManager types;
    auto* base = new Template("B", 1);
    auto* shape = new Template("Shape", 1);
    ASSERT_TRUE(types.AddTemplate(base) && types.AddTemplate(shape));
    shape->AddParent(base);
    shape->SetComment("A shape");
    // The labels are set as "en", then "de", but written the other way round, so the order of the
    // calls does not decide the order in the file.
    shape->SetLabel("en", "Shape");
    shape->SetLabel("de", "Form");
    shape->SetDescription("en", "Any <shape>");
    AttributeProperty* size = Member(*shape, "size", types.GetType("INT32"));
    size->SetComment("How big");
    // A comment stands in front of its element and gets an extra line break, indented like its
    // surroundings: "\n\n" at the top level, "\n\t\n\t" inside the template.
    EXPECT_EQ(WrittenType(*shape),
              "\n\n<!--A shape-->\n<template name='Shape'>\n\t<extends template='B'/>"
              "\n\t\n\t<!--How big-->\n\t<attribute name='size' type='INT32'/>"
              "\n\t<label language='de'>Form</label>\n\t<label language='en'>Shape</label>"
              "\n\t<description language='en'>Any &lt;shape&gt;</description>\n</template>");
}

TEST(WriterTemplates, WriteEachParentAndPropertyOfAllVersionsOnce)
{
    TemplateManager types;
    auto* base = new Template("B", 1);
    auto* other = new Template("C", 1);
    ASSERT_TRUE(types.AddTemplate(base) && types.AddTemplate(other) && types.CreateTemplate("T"));
    Type* int32 = types.GetType("INT32");
    types.AddTemplateParent("T", 1, base);
    auto* x = new AttributeProperty("x", 1);
    x->SetType(int32);
    types.AddTemplateProperty("T", x);
    // Version 2 is a copy of version 1: it has B and a copy of x, then gets C and y.
    types.AddTemplateParent("T", 2, other);
    auto* y = new AttributeProperty("y", 2);
    y->SetType(int32);
    types.AddTemplateProperty("T", y);
    // Gives "x" another type in version 2. It does not replace the INT32 one of version 1 in the
    // output, but is written as a further attribute with version='2', after "y".
    auto* x2 = new AttributeProperty("x", 2);
    x2->SetType(types.GetType("DOUBLE"));
    types.AddTemplateProperty("T", x2);

    // Visiting the latest version writes the earlier one too: first B and "x" without a version
    // attribute, then what version 2 added. The B and the INT32 "x" that version 2 got by copying
    // are not repeated.
    Template* latest = types.GetTemplateVersion("T", 2);
    ASSERT_NE(latest, nullptr);
    // The copy is made again where version 2 begins, after x.
    EXPECT_EQ(WrittenType(*latest), "\n<template name='T'>\n\t<extends template='B'/>"
                                    "\n\t<attribute name='x' type='INT32'/>"
                                    "\n\t<extends version='2' template='C'/>"
                                    "\n\t<attribute name='y' type='INT32' version='2'/>"
                                    "\n\t<attribute name='x' type='DOUBLE' version='2'/>\n</template>");
}

TEST(WriterProperties, WriteScalarValuesInlineAndOthersAsElements)
{
    TemplateManager types;
    Type* int32 = types.GetType("INT32");
    auto* owner = new Template("Box", 1);
    ASSERT_TRUE(types.AddTemplate(owner));
    AttributeProperty* count = Member(*owner, "count", int32);
    // The three limits are scalars, so each fits into an attribute of the "attribute" element.
    count->SetDefaultValue(Number(*int32, 7));
    count->SetMaxValue(Number(*int32, 10));
    count->SetMinValue(Number(*int32, -1));

    ArrayType pair("INT32[2]", int32, 2);
    // The property has version 3 although its template has version 1; the number is written
    // because it differs from 1, as with "y" in the test above.
    AttributeProperty* corners = Member(*owner, "corners", &pair, 3);
    // An array does not fit into an attribute, so its default becomes a child element
    // "defaultvalue" with one "value" element for each slot, both 0 here.
    corners->SetDefaultValue(pair.NewValue());
    // The reference type is itself named "Box", like the template it points to. The expected text
    // is 'Box*', so the writer builds the name from the target and adds the star instead of using
    // the reference type's own name.
    ReferenceType declared("Box", owner);
    Member(*owner, "next", &declared);

    EXPECT_EQ(
        WrittenType(*owner),
        "\n<template name='Box'>"
        "\n\t<attribute name='count' type='INT32' defaultvalue='7' maxvalue='10' minvalue='-1'/>"
        "\n\t<attribute name='corners' type='INT32[2]' version='3'>"
        "\n\t\t<defaultvalue>\n\t\t\t<value type='INT32' value='0'/>\n\t\t\t<value type='INT32' value='0'/>"
        "\n\t\t</defaultvalue>\n\t</attribute>"
        "\n\t<attribute name='next' type='Box*'/>\n</template>");
}

TEST(WriterFunctions, WriteTheEndsThatTheFunctionHas)
{
    TemplateManager types;
    Function scale("Scale");
    scale.SetInputType(types.GetType("FLOAT"));
    // No output type has been set, so the element "output" is missing altogether.
    EXPECT_EQ(WrittenType(scale), "\n<function name='Scale'>\n\t<input type='FLOAT'/>\n</function>");
    scale.SetOutputType(types.GetType("DOUBLE"));
    EXPECT_EQ(WrittenType(scale),
              "\n<function name='Scale'>\n\t<input type='FLOAT'/>\n\t<output type='DOUBLE'/>\n</function>");
}

TEST(WriterAnnotations, WriteViewsAndBindingSetsWithTheirItems)
{
    TemplateManager types;
    auto* body = new Template("geo.Body", 1);
    ASSERT_TRUE(types.AddTemplate(body));
    AttributeProperty* mass = Member(*body, "mass", types.GetType("FLOAT"));

    View view("Main", body);
    auto* group = new Group("Physics");
    // Set before the property is added, yet written after it: the texts of a group follow its
    // items.
    group->SetLabel("en", "Physics");
    group->AddViewItemAt(new ViewProperty("mass", mass), -1);
    view.AddViewItemAt(group, -1);
    EXPECT_EQ(
        Written([&](IXMLWriter& xml) {
            ViewXmlWriter writer(&xml);
            view.Visit(&writer);
        }),
        "\n<view name='Main' template='geo.Body'>\n\t<group name='Physics'>\n\t\t<property name='mass'/>"
        "\n\t\t<label language='en'>Physics</label>\n\t</group>\n</view>");

    BindingSet rig("Rig", body);
    // The binding is written by the name of its property, 'mass', and its condition is copied as
    // plain text.
    auto* binding = new Binding(mass);
    binding->SetCondition("^arm.*");
    rig.AddBinding(binding);
    EXPECT_EQ(Written([&](IXMLWriter& xml) {
                  BindingXMLWriter writer(&xml);
                  rig.Visit(&writer);
              }),
              "\n<bindingset name='Rig' template='geo.Body'>\n\t<binding property='mass' condition='^arm.*'/>"
              "\n</bindingset>");

    // A file has no place for a binding's own texts: a reader gives labels inside "binding" to the set.
    binding->SetComment("pose");
    // Neither "pose" nor "Arm" may appear in the text below. Of the texts set here, only the label
    // of the set itself, "Gelenk", is written.
    binding->SetLabel("en", "Arm");
    rig.SetLabel("de", "Gelenk");
    EXPECT_EQ(Written([&](IXMLWriter& xml) {
                  BindingXMLWriter writer(&xml);
                  rig.Visit(&writer);
              }),
              "\n<bindingset name='Rig' template='geo.Body'>\n\t<binding property='mass' condition='^arm.*'/>"
              "\n\t<label language='de'>Gelenk</label>\n</bindingset>");
}

/// Counts what it is asked to write and keeps no text, so that a tree of any depth costs nothing per level.
class CountingXMLWriter : public IXMLWriter
{
public:
    // Depth goes up before the maximum is taken, so mDeepest includes the element being opened.
    void WriteOpeningElement(const char* name) override
    {
        ++mOpened[name];
        mDeepest = std::max(mDeepest, ++mDepth);
    }
    void WriteClosingElement() override { --mDepth; }
    void WriteAttribute(const char*, double) override {}
    void WriteAttribute(const char*, int) override {}
    void WriteAttribute(const char*, const char*) override {}
    void WriteText(const char*) override {}
    // A comment comes before its element is opened, so the recorded depth is the number of
    // elements around it, not counting its own.
    void WriteComment(const char* text) override { mComments.emplace_back(text, mDepth); }
    void NewLine() override {}

    std::map<std::string, int> mOpened;
    // Back at 0 after a visit when each opened element has been closed again.
    int mDepth = 0;
    int mDeepest = 0;
    /// Each comment with the number of elements open when it was written.
    std::vector<std::pair<std::string, int>> mComments;
};

TEST(WriterAnnotations, WriteAViewOfAnyDepthAndVisitTheGroupsOfAWriterOfItsOwn)
{
    // Large enough that a walk with a nested call for each level would need 200000 stack frames at
    // once. The groups are therefore also built in a loop here.
    constexpr int kDepth = 200000;
    View view("Main", nullptr);
    // A View is itself a Group, so the first round adds to the view and the later ones to the
    // group made just before.
    Group* deepest = &view;
    for (int i = 0; i < kDepth; ++i)
    {
        auto* inner = new Group("g");
        deepest->AddViewItemAt(inner, -1);
        deepest = inner;
    }
    // Only the outermost group's comment is written: a reader gives a comment in front of a group inside
    // a group to the next property of the enclosing group.
    view.GetViewItemAt(0)->SetComment("outermost");
    // Must not turn up in mComments, because this group lies inside another one.
    deepest->SetComment("deepest group");
    auto* shown = new ViewProperty("p", nullptr);
    shown->SetComment("deepest property");
    deepest->AddViewItemAt(shown, -1);

    CountingXMLWriter xml;
    ViewXmlWriter writer(&xml);
    EXPECT_TRUE(view.Visit(&writer));
    EXPECT_EQ(xml.mOpened, (std::map<std::string, int>{{"group", kDepth}, {"property", 1}, {"view", 1}}));
    // The view, 200000 groups and the property are open at once at the deepest point: 1 + 200000 +
    // 1 = kDepth + 2.
    EXPECT_EQ(xml.mDeepest, kDepth + 2);
    EXPECT_EQ(xml.mDepth, 0);
    // Only the view is open when "outermost" is written, hence depth 1. Around the property there
    // are the view and all the groups, hence kDepth + 1.
    EXPECT_EQ(xml.mComments,
              (std::vector<std::pair<std::string, int>>{{"outermost", 1}, {"deepest property", kDepth + 1}}));

    // A writer of a class of its own is still visited for every group, and leaves out the same comments.
    struct GroupCounter : ViewXmlWriter
    {
        using ViewXmlWriter::ViewXmlWriter;
        bool VisitGroup(Group* group) override
        {
            ++mGroups;
            // The base method does the writing. Without this call the groups would be counted, but
            // mOpened below would have no "group".
            return ViewXmlWriter::VisitGroup(group);
        }
        int mGroups = 0;
    };
    View small("Small", nullptr);
    auto* outer = new Group("outer");
    outer->SetComment("outer");
    auto* inner = new Group("inner");
    inner->SetComment("inner");
    outer->AddViewItemAt(inner, -1);
    small.AddViewItemAt(outer, -1);
    CountingXMLWriter counted;
    GroupCounter counter(&counted);
    small.Visit(&counter);
    // Two visits mean that the nested group also went through the override. If the base handled
    // inner groups by itself, the count would stop at 1.
    EXPECT_EQ(counter.mGroups, 2);
    EXPECT_EQ(counted.mOpened["group"], 2);
    // "inner" is dropped just as in the deep view, so both ways of walking the groups follow the
    // same rule for comments.
    EXPECT_EQ(counted.mComments, (std::vector<std::pair<std::string, int>>{{"outer", 1}}));
}

} // namespace
} // namespace QuorAssets2009
