/*
 * Checks the exact text that ValueXMLWriter puts out for scalars, references, assets, arrays,
 * records and relations. Cases make values with NewValue, fill them through the interface that a
 * dynamic_cast finds, and visit them with a writer over a stream in memory. WrittenValue does the
 * writing for a value inside an element "e"; cases that need another attribute name, a package
 * name or the result of the visit call Written and set up the ValueXMLWriter themselves. The
 * expected strings contain the line breaks and tabs, so a change of layout fails here just like a
 * change of content.
 */
#include <QuorAssets/files/writers/ValueXMLWriter.h>
#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Relation.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/ReferenceValue.h>
#include <QuorAssets/model/values/ValueInterfaces.h>
#include <QuorAssets/xml/XMLWriter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

namespace QuorAssets2009
{
namespace
{

/// What `write` puts out inside an open element "e".
std::string Written(const std::function<void(IXMLWriter&)>& write)
{
    // Declared before the XML writer, which gets its address, so that the stream outlives it.
    std::ostringstream stream;
    XMLWriter xml;
    xml.Open(&stream, false);
    xml.WriteOpeningElement("e");
    write(xml);
    // Nothing closes "e" explicitly. Close ends it, as "/>" when `write` put no element inside and
    // as "</e>" otherwise, so the text may be fetched only after this call.
    xml.Close();
    return stream.str();
}

/// `value` visited in attribute mode inside "e", under the value attribute "v".
std::string WrittenValue(IValue& value)
{
    return Written([&](IXMLWriter& xml) {
        // "v" renames only the attribute that holds a value. The elements of an array are still
        // called "value", as in <value type='INT32' v='0'/>.
        ValueXMLWriter writer(&xml, "v", "asset");
        value.Visit(&writer);
    });
}

// T must be the exact number type behind `type`, because the cast to INumericValue<T>& throws
// std::bad_cast for another one. A plain literal is an int, hence the explicit <unsigned char> for
// UINT8 and <signed char> for INT8.
template <class T>
std::unique_ptr<IValue> Number(TemplateManager& types, const char* type, T number)
{
    std::unique_ptr<IValue> value(types.GetType(type)->NewValue());
    dynamic_cast<INumericValue<T>&>(*value).SetValue(number);
    return value;
}

AttributeProperty* Member(Template& owner, const char* name, Type* type)
{
    auto* property = new AttributeProperty(name, 1);
    property->SetType(type);
    owner.AddProperty(property, -1);
    return property;
}

TEST(ValueXMLWriterScalars, AreExactDecimalTextInTheValueAttribute)
{
    TemplateManager types;
    using Limits = std::numeric_limits<double>;
    // The byte 0xC8 is 200 as UINT8 and 200 - 256 = -56 as INT8, and both must come out as
    // numbers, not as a character. The 64-bit limits show that integers take no detour through
    // double, which would round 2^64 - 1 up to 18446744073709551616. FLOAT gets 9 significant
    // digits and DOUBLE 17, enough to read back the same number, and a NaN keeps its sign.
    const struct
    {
        std::unique_ptr<IValue> mValue;
        const char* mText;
    } cases[] = {
        {Number(types, "INT32", 5), "5"},
        {Number<unsigned char>(types, "UINT8", 200), "200"},
        {Number<signed char>(types, "INT8", -56), "-56"},
        {Number(types, "INT64", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {Number(types, "UINT64", std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        {Number(types, "FLOAT", 0.1f), "0.100000001"},
        {Number(types, "DOUBLE", 0.1), "0.10000000000000001"},
        {Number(types, "DOUBLE", Limits::max()), "1.7976931348623157e+308"},
        {Number(types, "DOUBLE", Limits::denorm_min()), "4.9406564584124654e-324"},
        {Number(types, "DOUBLE", -Limits::infinity()), "-inf"},
        {Number(types, "FLOAT", std::numeric_limits<float>::infinity()), "inf"},
        {Number(types, "DOUBLE", -Limits::quiet_NaN()), "-nan"},
    };
    // The const of a case ends at the unique_ptr: `*value` is still a non-const IValue, as
    // WrittenValue requires.
    for (const auto& [value, text] : cases)
        EXPECT_EQ(WrittenValue(*value), std::string("\n<e v='") + text + "'/>") << text;
}

TEST(ValueXMLWriterScalars, WriteBooleansStringsAndReferencesAsText)
{
    TemplateManager types;
    std::unique_ptr<IValue> flag(types.GetType("BOOL")->NewValue());
    dynamic_cast<IBoolValue&>(*flag).SetValue(true);
    EXPECT_EQ(WrittenValue(*flag), "\n<e v='1'/>");

    std::unique_ptr<IValue> text(types.GetType("STRING")->NewValue());
    // Holds the five characters that XML has predefined entities for. The apostrophe matters most
    // here, since the writer puts attribute values between apostrophes.
    dynamic_cast<IStringValue&>(*text).SetValue("a<b>&'\"");
    EXPECT_EQ(WrittenValue(*text), "\n<e v='a&lt;b&gt;&amp;&apos;&quot;'/>");

    ReferenceType pointer("INT32*", types.GetType("INT32"));
    std::unique_ptr<IValue> reference(pointer.NewValue());
    // No asset of this name exists in the test: the reference is written by its name alone, index
    // included, without being resolved.
    dynamic_cast<IReferenceValue&>(*reference).SetName("pkg.asset.x[2]");
    const std::string defaultText = Written([&](IXMLWriter& xml) {
        ValueXMLWriter writer(&xml, "value", "asset");
        // Overrides the "value" given to the constructor, so the text lands in the attribute
        // "defaultvalue".
        writer.SetValueTagName("defaultvalue");
        reference->Visit(&writer);
    });
    EXPECT_EQ(defaultText, "\n<e defaultvalue='pkg.asset.x[2]'/>");
}

TEST(ValueXMLWriterAssets, NameTheAssetFullyUnlessItsPackageIsTheFilesOwn)
{
    TemplateManager types;
    ArrayType pair("INT16[2]", types.GetType("INT16"), 2);
    auto* array = dynamic_cast<IArrayValue*>(pair.NewValue());
    Asset asset("a.b.x", array);
    // The array is filled after the asset was made from it. That 7 and 8 appear in the output
    // shows that the asset holds this very array and not a copy. A fixed array has its elements
    // from NewValue on, so they can be set in place.
    for (short i = 0; i < 2; ++i)
        dynamic_cast<INumericValue<short>&>(*array->GetContentValue(i)).SetValue(short(i + 7));

    const auto write = [&](const char* package) {
        return Written([&](IXMLWriter& xml) {
            ValueXMLWriter writer(&xml, "value", "asset");
            writer.SetPackageName(package);
            asset.Visit(&writer);
        });
    };
    const char* values =
        ">\n\t\t<value type='INT16' value='7'/>\n\t\t<value type='INT16' value='8'/>\n\t</asset>\n</e>";
    // With no package set, the full name is kept. The package "a.b" then takes "a.b." off "a.b.x"
    // and leaves "x", while "a" takes off only "a." and leaves "b.x".
    EXPECT_EQ(write(""), std::string("\n<e>\n\t<asset name='a.b.x' type='INT16[2]'") + values);
    EXPECT_EQ(write("a.b"), std::string("\n<e>\n\t<asset name='x' type='INT16[2]'") + values);
    EXPECT_EQ(write("a"), std::string("\n<e>\n\t<asset name='b.x' type='INT16[2]'") + values);
    // The package equals the whole name, so no dot follows it and nothing is cut off; otherwise
    // the asset would be left without a name.
    EXPECT_EQ(write("a.b.x"), std::string("\n<e>\n\t<asset name='a.b.x' type='INT16[2]'") + values);
}

TEST(ValueXMLWriterAssets, WriteNothingForAnAssetWithoutValue)
{
    Asset asset("x");
    const std::string text = Written([&](IXMLWriter& xml) {
        ValueXMLWriter writer(&xml, "value", "asset");
        // The visit reports false before an "asset" element is begun, which is why "e" stays empty
        // below.
        EXPECT_FALSE(asset.Visit(&writer));
    });
    EXPECT_EQ(text, "\n<e/>");
}

TEST(ValueXMLWriterArrays, NestAnArrayOfArraysElementByElement)
{
    TemplateManager types;
    ArrayType inner("INT32[2]", types.GetType("INT32"), 2);
    ArrayType outer("INT32[2][0]", &inner, 0);
    std::unique_ptr<IArrayValue> value(dynamic_cast<IArrayValue*>(outer.NewValue()));
    // The outer array has dimension 0 and starts empty; setting index 0 makes it grow to one
    // element.
    value->SetContentValue(0, inner.NewValue());
    // Each element names its own type, but the type of the outermost array appears nowhere: naming
    // that is left to whoever wrote the enclosing element.
    EXPECT_EQ(WrittenValue(*value), "\n<e>\n\t<value type='INT32[2]'>\n\t\t<value type='INT32' v='0'/>"
                                    "\n\t\t<value type='INT32' v='0'/>\n\t</value>\n</e>");
}

TEST(ValueXMLWriterArrays, WriteAnEmptySlotAsANewValueSoThatTheOthersKeepTheirIndex)
{
    // A reader puts the n-th "value" element at index n: a gap left out would move the elements after it.
    TemplateManager types;
    ArrayType fixed("INT32[3]", types.GetType("INT32"), 3);
    std::unique_ptr<IArrayValue> three(dynamic_cast<IArrayValue*>(fixed.NewValue()));
    three->SetContentValue(0, Number(types, "INT32", 1).release());
    // Clears the slot that NewValue had filled, so the 0 written for index 1 comes from the
    // writer's replacement value.
    three->SetContentValue(1, nullptr);
    three->SetContentValue(2, Number(types, "INT32", 3).release());
    EXPECT_EQ(WrittenValue(*three), "\n<e>\n\t<value type='INT32' v='1'/>\n\t<value type='INT32' v='0'/>"
                                    "\n\t<value type='INT32' v='3'/>\n</e>");

    ArrayType dynamic("INT32[0]", types.GetType("INT32"), 0);
    std::unique_ptr<IArrayValue> sparse(dynamic_cast<IArrayValue*>(dynamic.NewValue()));
    // Setting index 1 of an empty dynamic array also creates slot 0, which holds no value. Two
    // elements must come out, or the 5 would be read back at index 0.
    sparse->SetContentValue(1, Number(types, "INT32", 5).release());
    EXPECT_EQ(WrittenValue(*sparse),
              "\n<e>\n\t<value type='INT32' v='0'/>\n\t<value type='INT32' v='5'/>\n</e>");

    // A content that makes no value has nothing to write for its slots. The array owns the custom type.
    ArrayType nothing("Later[2]", new CustomType("Later", 1), 2);
    const std::unique_ptr<IValue> empty(nothing.NewValue());
    EXPECT_EQ(WrittenValue(*empty), "\n<e/>");
}

TEST(ValueXMLWriterArrays, NameAnElementByTheAliasOfTheContentWhereThatReadsAsItsType)
{
    // A value of a chain of aliases has the last alias as its type; named by the content's alias, it reads
    // back the same, also where the chain's end is not known yet. Any other element keeps its own type.
    TemplateManager types;
    Alias last("p.Last", types.GetType("INT16"), 1);
    Alias first("p.First", &last, 1);
    // Slot 0 keeps the value made from the content type and is written as p.First. Slot 1 gets a
    // plain INT16 and slot 2 a p.Other, and neither may be renamed to p.First.
    ArrayType array("p.First[3]", &first, 3);
    std::unique_ptr<IArrayValue> value(dynamic_cast<IArrayValue*>(array.NewValue()));
    value->SetContentValue(1, Number(types, "INT16", std::int16_t{2}).release());
    Alias other("p.Other", types.GetType("INT16"), 1);
    value->SetContentValue(2, other.NewValue());
    EXPECT_EQ(WrittenValue(*value), "\n<e>\n\t<value type='p.First' v='0'/>\n\t<value type='INT16' v='2'/>"
                                    "\n\t<value type='p.Other' v='0'/>\n</e>");
}

TEST(ValueXMLWriterRecords, WriteEachInheritedMemberOnceParentsFirst)
{
    TemplateManager types;
    Type* int32 = types.GetType("INT32");
    auto* base = new Template("Base", 1);
    Member(*base, "z", int32);
    auto* left = new Template("Left", 1);
    auto* right = new Template("Right", 1);
    auto* leaf = new Template("Leaf", 1);
    ASSERT_TRUE(types.AddTemplate(base) && types.AddTemplate(left) && types.AddTemplate(right) &&
                types.AddTemplate(leaf));
    // Leaf reaches Base by two paths, through Left and through Right, yet the expected text has
    // "z" once, ahead of Leaf's own "a".
    left->AddParent(base);
    right->AddParent(base);
    leaf->AddParent(left);
    leaf->AddParent(right);
    Member(*leaf, "a", types.GetType("STRING"));

    std::unique_ptr<IValue> value(leaf->NewValue());
    EXPECT_EQ(WrittenValue(*value), "\n<e>\n\t<attribute property='z' type='INT32' v='0'/>"
                                    "\n\t<attribute property='a' type='STRING' v=''/>\n</e>");
}

TEST(ValueXMLWriterRelations, WriteEachEndThatIsSet)
{
    TemplateManager types;
    auto* link = new Relation("Link");
    ASSERT_TRUE(types.AddTemplate(link));
    ReferenceType pointer("INT32*", types.GetType("INT32"));
    std::unique_ptr<IRelationValue> value(dynamic_cast<IRelationValue*>(link->NewValue()));

    auto* target = dynamic_cast<IReferenceValue*>(pointer.NewValue());
    target->SetName("p.b");
    // Neither end is set yet, so there is no attribute at all, not an empty one.
    EXPECT_EQ(WrittenValue(*value), "\n<e/>");
    value->SetTarget(target);
    EXPECT_EQ(WrittenValue(*value), "\n<e target='p.b'/>");

    // The source is set after the target but written before it: the order of the attributes does
    // not depend on the order of the calls.
    auto* source = dynamic_cast<IReferenceValue*>(pointer.NewValue());
    source->SetName("p.a");
    value->SetSource(source);
    EXPECT_EQ(WrittenValue(*value), "\n<e source='p.a' target='p.b'/>");
}

} // namespace
} // namespace QuorAssets2009
