/*
 * Checks that a value comes out the same whether its type is defined before or after the element
 * that gives it. Several tests load the same definitions in two orders and compare values and
 * messages. Others arrange packages that pull each other in, or versions of one template, so that
 * a type is still unfinished when something of it is read. MemberOf picks a single number out of a
 * record by its path, while Describe spells out a whole value, so that one string comparison
 * covers its type, members and elements.
 */
#include "files/TemplateFiles.h"

#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Testing::Reported;
using Testing::TemplateFiles;

// Follows a path from a record to a number: "first.y" is the member y of the record held in first.
// A null value, a null member and a member that is no int all give -99, which no test expects.
int MemberOf(const IValue* value, const char* path)
{
    const IValue* member = value ? value->Resolve(PropertyPath(path)) : nullptr;
    const auto* number = dynamic_cast<const INumericValue<int>*>(member);
    return number ? number->GetValue() : -99;
}

// Five lines, and the line numbers expected for the messages depend on that count.
const char* const kPoint = "<type name='Speed' type='FLOAT'/>\n"
                           "<template name='Point'>\n"
                           "  <attribute name='x' type='INT32'/>\n"
                           "  <attribute name='y' type='INT32'/>\n"
                           "</template>\n";
// Point has no member z, so the maxvalue of spot gives the one message of these texts, while the y
// beside it must still be set. The attribute named inline tries to give a record by plain text.
const char* const kHolder =
    "<template name='Holder'>\n"
    "  <attribute name='spot' type='Point'>\n"
    "    <defaultvalue><attribute property='x' value='3'/></defaultvalue>\n"
    "    <maxvalue><attribute property='y' value='4'/><attribute property='z' value='5'/></maxvalue>\n"
    "  </attribute>\n"
    "  <attribute name='inline' type='Point' defaultvalue='1'/>\n"
    "  <attribute name='speed' type='Speed' defaultvalue='2.5'/>\n"
    "</template>\n";
// The default of Box goes two records deep: the outer attribute element picks first in Pair, the
// inner one picks y in Point. With Point defined last, Pair is known by then but the type of its
// member is not.
const char* const kPair =
    "<template name='Pair'>\n"
    "  <attribute name='first' type='Point'/>\n"
    "</template>\n"
    "<template name='Box'>\n"
    "  <attribute name='pair' type='Pair'>\n"
    "    <defaultvalue><attribute property='first'><attribute property='y' value='6'/></attribute>"
    "</defaultvalue>\n"
    "  </attribute>\n"
    "</template>\n";

/// The values of the file, which must not depend on whether Point comes before or after its users.
void ExpectValuesOf(TemplateFiles& files)
{
    const AttributeProperty* spot = files.GetAttribute("Holder", "spot");
    ASSERT_NE(spot, nullptr);
    ASSERT_NE(spot->GetDefaultValue(), nullptr);
    EXPECT_EQ(spot->GetDefaultValue()->GetType(), files.GetTemplate("Point"));
    EXPECT_EQ(MemberOf(spot->GetDefaultValue(), "x"), 3);
    // No element gives y, so it keeps the 0 of a new record.
    EXPECT_EQ(MemberOf(spot->GetDefaultValue(), "y"), 0);
    // The unknown z on the same element does not cost the record its y.
    EXPECT_EQ(MemberOf(spot->GetMaxValue(), "y"), 4);
    const AttributeProperty* speed = files.GetAttribute("Holder", "speed");
    ASSERT_NE(speed, nullptr);
    const auto* number = dynamic_cast<const INumericValue<float>*>(speed->GetDefaultValue());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetValue(), 2.5f);
    // The value is held as a float but carries the alias Speed as its type, not FLOAT.
    EXPECT_EQ(speed->GetDefaultValue()->GetType(), files.mManager.GetType("Speed"));
    // Inline text gives no record value.
    ASSERT_NE(files.GetAttribute("Holder", "inline"), nullptr);
    EXPECT_EQ(files.GetAttribute("Holder", "inline")->GetDefaultValue(), nullptr);

    const AttributeProperty* pair = files.GetAttribute("Box", "pair");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(MemberOf(pair->GetDefaultValue(), "first.y"), 6);
}

TEST(ValueForwardType, ValuesOfTypesDefinedFurtherDownComeOutAsWithTheDefinitionFirst)
{
    TemplateFiles first;
    ASSERT_TRUE(first.Load(std::string("<templates>\n") + kPoint + kHolder + kPair + "</templates>\n"));
    ExpectValuesOf(first);

    TemplateFiles later;
    ASSERT_TRUE(later.Load(std::string("<templates>\n") + kHolder + kPair + kPoint + "</templates>\n"));
    ExpectValuesOf(later);
    // The same message, on the line of the element that gives it.
    const std::string missing = "Attribute instance named 'z' not found in the current instance";
    EXPECT_EQ(first.Messages(), (std::vector<Reported>{{1, 11, missing}}));
    EXPECT_EQ(later.Messages(), (std::vector<Reported>{{1, 6, missing}}));
}

/// What a value holds, as text: its type and its numbers, members and elements in order.
std::string Describe(const IValue* value)
{
    // Covers empty members and array slots too, since the calls below pass on whatever pointer
    // they find.
    if (!value)
        return "none";
    // A Point with x 7 and y 0 reads "Point (INT32 7) (INT32 0)". Floats go through std::to_string
    // and so have six decimals: 3 reads "3.000000". A scalar that is neither float nor int shows
    // its type alone, so its number would not take part in a comparison.
    std::string text = value->GetType() ? value->GetType()->GetFullName() : "?";
    if (const auto* number = dynamic_cast<const INumericValue<float>*>(value))
        text.append(" ").append(std::to_string(number->GetValue()));
    else if (const auto* whole = dynamic_cast<const INumericValue<int>*>(value))
        text.append(" ").append(std::to_string(whole->GetValue()));
    else if (const auto* record = dynamic_cast<const IInstance*>(value))
        for (std::size_t i = 0; i < record->GetAttributeInstanceCount(); ++i)
            text.append(" (").append(Describe(record->GetAttributeInstanceAt(i)->GetValue())).append(")");
    else if (const auto* array = dynamic_cast<const IArrayValue*>(value))
        for (std::size_t i = 0; i < array->GetDimension(); ++i)
            text.append(" [").append(Describe(array->GetContentValue(i))).append("]");
    return text;
}

// One text for each listed attribute of Limits, with the default, the maximum and the minimum in
// that order. An attribute that is not there gives a text of its own instead of stopping, so a
// failed comparison shows the other attributes as well.
std::vector<std::string> ValuesOf(const TemplateFiles& files)
{
    std::vector<std::string> values;
    for (const char* name : {"speed", "where", "trio", "wrong", "later"})
    {
        const AttributeProperty* property = files.GetAttribute("Limits", name);
        std::string text(name);
        if (!property)
            text.append(" missing");
        else
            text.append(": ")
                .append(Describe(property->GetDefaultValue()))
                .append(" / ")
                .append(Describe(property->GetMaxValue()))
                .append(" / ")
                .append(Describe(property->GetMinValue()));
        values.push_back(text);
    }
    return values;
}

// The two load orders may report the same messages in a different sequence, so they are put in
// line order before they are compared. Messages on one line could still change places, as
// std::sort keeps no order among equals; the three expected here come from elements on different
// lines.
std::vector<Reported> Sorted(std::vector<Reported> messages)
{
    std::sort(messages.begin(), messages.end(),
              [](const Reported& a, const Reported& b) { return a.mLine < b.mLine; });
    return messages;
}

TEST(ValueForwardType, AValueElementNamingATypeFurtherDownReadsAsWithTheDefinitionFirst)
{
    // Each on one line, so that the users have the same lines in both files.
    const std::string definitions = "<type name='Speed' type='FLOAT'/><type name='Trio' type='INT32[3]'/>"
                                    "<template name='Point'><attribute name='x' type='INT32'/>"
                                    "<attribute name='y' type='INT32'/></template>";
    // Later is defined at the end of both files, so the attribute later has a type still to come
    // even where Speed is known. As Later is an alias of Speed, a maximum of type Speed suits it.
    // The attribute wrong is an INT32 and gets a Point and a Speed, neither of which suits it.
    const std::string users =
        "<template name='Limits'>\n"
        "  <attribute name='speed' type='Speed'>\n"
        "    <maxvalue type='Speed' value='3'/>\n"
        "    <minvalue type='Speed' value='x'/>\n"
        "  </attribute>\n"
        "  <attribute name='where' type='Point'>\n"
        "    <defaultvalue type='Point'><attribute property='x' value='7'/></defaultvalue>\n"
        "  </attribute>\n"
        "  <attribute name='trio' type='Trio'>\n"
        "    <defaultvalue type='Trio'>\n"
        "      <value type='INT32' value='1'/><value type='INT32' value='2'/>\n"
        "    </defaultvalue>\n"
        "  </attribute>\n"
        "  <attribute name='wrong' type='INT32'>\n"
        "    <defaultvalue type='Point'>\n"
        "    </defaultvalue>\n"
        "    <maxvalue type='Speed' value='1'/>\n"
        "  </attribute>\n"
        "  <attribute name='later' type='Later'><maxvalue type='Speed' value='2'/></attribute>\n"
        "</template>\n"
        "<type name='Later' type='Speed'/>\n";
    TemplateFiles first, later;
    // The definitions share the line of the opening tag here and that of the closing tag in the
    // other file. The users therefore start on the second line in both, and the messages can be
    // compared together with their line numbers.
    ASSERT_TRUE(first.Load("<templates>" + definitions + "\n" + users + "</templates>\n"));
    ASSERT_TRUE(later.Load("<templates>\n" + users + definitions + "</templates>\n"));

    // The text x is no number, yet it leaves speed a minimum of 0 rather than none. Two elements
    // for the three slots of trio leave the third at 0. The two mismatched elements of wrong leave
    // no value at all, while the maximum of later survives the wait for its type.
    EXPECT_EQ(ValuesOf(first), (std::vector<std::string>{
                                   "speed: none / Speed 3.000000 / Speed 0.000000",
                                   "where: Point (INT32 7) (INT32 0) / none / none",
                                   "trio: Trio [INT32 1] [INT32 2] [INT32 0] / none / none",
                                   "wrong: none / none / none",
                                   "later: none / Speed 2.000000 / none",
                               }));
    EXPECT_EQ(ValuesOf(later), ValuesOf(first));
    EXPECT_EQ(Sorted(later.Messages()), Sorted(first.Messages()));
    EXPECT_EQ(first.Messages().size(), 3u); // the text that is no number, and the two mismatches
}

TEST(ValueForwardType, ARecordWhoseAncestorIsDefinedFurtherDownHoldsWhatTheAncestorGives)
{
    // C names its parent B before B is defined, D has B only through C, and E has a later version of B
    // that exists only as a copy of the empty B: records of each, alone and in arrays (also those that
    // a fixed array makes where no element gives them), are built once B is, and hold its members as
    // with B first.
    const std::string parent = "<template name='B'><attribute name='x' type='INT32'/>"
                               "<attribute name='y' type='INT32'/></template>\n";
    const std::string users =
        "<template name='C'><extends template='B'/></template>\n"
        "<template name='D'><extends template='C'/></template>\n"
        "<template name='E'><extends template='B' templateVersion='2'/></template>\n"
        "<template name='Limits'>\n"
        "  <attribute name='where' type='C'><defaultvalue><attribute property='x' value='7'/></defaultvalue>"
        "</attribute>\n"
        "  <attribute name='trio' type='D[0]'><defaultvalue>"
        "<value type='D'><attribute property='y' value='2'/></value><value type='D'/></defaultvalue></attribute>\n"
        "  <attribute name='pair' type='B[2]'><defaultvalue>"
        "<value type='B'><attribute property='x' value='1'/></value></defaultvalue></attribute>\n"
        "  <attribute name='late' type='E'><defaultvalue><attribute property='y' value='5'/></defaultvalue>"
        "</attribute>\n"
        "</template>\n";
    TemplateFiles first, later;
    ASSERT_TRUE(first.Load("<templates>\n" + parent + users + "</templates>\n"));
    ASSERT_TRUE(later.Load("<templates>\n" + users + parent + "</templates>\n"));
    for (const TemplateFiles* files : {&first, &later})
    {
        const AttributeProperty* where = files->GetAttribute("Limits", "where");
        const AttributeProperty* trio = files->GetAttribute("Limits", "trio");
        const AttributeProperty* pair = files->GetAttribute("Limits", "pair");
        const AttributeProperty* late = files->GetAttribute("Limits", "late");
        ASSERT_NE(where, nullptr);
        ASSERT_NE(trio, nullptr);
        ASSERT_NE(pair, nullptr);
        ASSERT_NE(late, nullptr);
        // Both members reach C from B, and only x is given, so y is 0.
        EXPECT_EQ(Describe(where->GetDefaultValue()), "C (INT32 7) (INT32 0)");
        // An array of dimension 0 takes its size from the elements, here two. The first gives y
        // alone, and the second gives nothing but is still a full record of zeros.
        EXPECT_EQ(Describe(trio->GetDefaultValue()), "D[0] [D (INT32 0) (INT32 2)] [D (INT32 0) (INT32 0)]");
        // One element is given for two slots; the second record is made to fill the array and must
        // have both members of B too.
        EXPECT_EQ(Describe(pair->GetDefaultValue()), "B[2] [B (INT32 1) (INT32 0)] [B (INT32 0) (INT32 0)]");
        // The 5 lands in second place because y is the second member of B.
        EXPECT_EQ(Describe(late->GetDefaultValue()), "E (INT32 0) (INT32 5)");
    }
    EXPECT_EQ(later.Messages(), first.Messages());
    // Equal lists alone would also pass if both orders reported the same error, so the list must
    // be empty as well.
    EXPECT_EQ(first.Messages(), std::vector<Reported>{});
}

TEST(ValueForwardType, AnArrayElementNamingTheArraysTemplateIsARecordOfTheVersionTheArrayHolds)
{
    // R's array was read while P was only named, so it holds version 1 of P; S's element, read once P
    // has its second version, names P all the same, and is a record of version 1.
    TemplateFiles files;
    // Z names P as its parent before P is defined, which brings the name into being; R then builds
    // its array on that early P. The definition of P has x in its first version and adds w in its
    // second. S comes last, when both versions exist, so the type name in its value element could
    // mean either.
    ASSERT_TRUE(
        files.Load("<templates package='geo'>\n"
                   "<template name='Z'><extends template='P'/></template>\n"
                   "<template name='R'><attribute name='q' type='P[0]'/></template>\n"
                   "<template name='P'><extends version='2' template='Object'/>"
                   "<attribute name='x' type='INT32'/><attribute name='w' type='INT32' version='2'/>"
                   "</template>\n"
                   "<template name='S'><attribute name='r' type='R'><defaultvalue><attribute property='q'>"
                   "<value type='geo.P'><attribute property='x' value='4'/></value></attribute>"
                   "</defaultvalue></attribute></template>\n"
                   "</templates>\n"));
    EXPECT_EQ(files.Messages(), std::vector<Reported>{});
    const AttributeProperty* r = files.GetAttribute("geo.S", "r");
    ASSERT_NE(r, nullptr);
    // One member shows that the element is a record of version 1: with version 2 there would be a
    // second one for w.
    EXPECT_EQ(Describe(r->GetDefaultValue()), "geo.R (geo.P[0] [geo.P (INT32 4)])");
    const IValue* element = r->GetDefaultValue()->Resolve(PropertyPath("q[0]"));
    ASSERT_NE(element, nullptr);
    // Compares the type itself, as the text above shows only the name of the template and not its
    // version.
    EXPECT_EQ(element->GetType(), files.mManager.GetTemplateVersion("geo.P", 1));
}

TEST(ValueForwardType, ARecordMadeWhileAMemberTypeIsUnresolvedLeavesThatMemberEmpty)
{
    // The file of pa.T1 waits, with its placeholder for zz.Missing, for the files of pb that use it;
    // meanwhile the default of pa.sub.T2's y is made, a record of pa.T1. The placeholder then becomes a
    // custom type, which makes no value, and nor does the placeholder: next stays empty, not a record of
    // a type that is gone.
    TemplateFiles files;
    // The packages form a ring: pb uses pa and pa.sub, and pa.sub uses pb and pa in turn. All
    // these files are written before Load is called, so that they are there when a "using" asks
    // for their package.
    files.Write("<templates package='pb'><using package='pa'/><using package='pa.sub'/><using package='pb'/>"
                "</templates>\n",
                "pb/f1.template");
    files.Write("<templates package='pa'/>\n", "pa/f2.template");
    // None of the files defines zz.Missing, so the placeholder for it never gets a real
    // definition.
    files.Write("<templates package='pa'><template name='T1'><attribute name='next' type='zz.Missing'/>"
                "</template></templates>\n",
                "pa/f3.template");
    files.Write("<templates package='pa.sub'><using package='pb'/><using package='pa'/><template name='T2'>"
                "<attribute name='y' type='pa.T1'><defaultvalue/></attribute></template></templates>\n",
                "pa/sub/f4.template");
    files.Write("<templates package='pa.sub'><using package='pa.sub'/><template name='T7'>"
                "<attribute name='label' type='pa.sub.T2'><minvalue/></attribute></template></templates>\n",
                "pa/sub/f5.template");
    // This file defines nothing; its "using" of its own package is what sets off the reading of
    // the others.
    ASSERT_TRUE(files.Load("<templates package='pb'><using package='pb'/></templates>\n", "pb/f0.template"));
    // Passes for any number of messages, none included, as long as each has this text.
    for (const Reported& message : files.Messages())
        EXPECT_EQ(message.mText, "Unknown type 'zz.Missing', creating custom type dynamically");
    const AttributeProperty* y = files.GetAttribute("pa.sub.T2", "y");
    const AttributeProperty* label = files.GetAttribute("pa.sub.T7", "label");
    ASSERT_NE(y, nullptr);
    ASSERT_NE(label, nullptr);
    // The record of T1 is there, with its one member, and that member holds no value.
    EXPECT_EQ(Describe(y->GetDefaultValue()), "pa.T1 (none)");
    // The same one level further down: the minimum of label is a record of T2, its y holds a
    // record of T1, and next in that one is empty.
    EXPECT_EQ(Describe(label->GetMinValue()), "pa.sub.T2 (pa.T1 (none))");
}

TEST(ValueForwardType, AValueTypeThatTheLoadedFilesDoNotDefineIsReportedAtTheElementOnly)
{
    // A default takes only types loaded already: the package of geo.Point is not read for it.
    const struct
    {
        const char* mElement;
        const char* mMessage;
    } cases[] = {
        {"<maxvalue type='Nowhere' value='1'/>", "Type 'Nowhere' cannot be resolved"},
        {"<defaultvalue type='geo.Point'/>", "Type 'geo.Point' cannot be resolved"},
    };
    for (const auto& [element, message] : cases)
    {
        // Each case gets its own files and registry, so neither types nor messages carry over from
        // the one before.
        TemplateFiles files;
        // The file lies on disk in both cases, so the last check of the loop shows that it was
        // left unread, not that it was absent.
        files.Write("<templates package='geo'><template name='Point'/></templates>", "geo/Point.template");
        ASSERT_TRUE(
            files.Load(std::string("<templates>\n<template name='T'>\n<attribute name='a' type='INT32'>\n") +
                       element + "\n</attribute>\n</template>\n</templates>\n"));
        const AttributeProperty* a = files.GetAttribute("T", "a");
        ASSERT_NE(a, nullptr);
        // The case gives only one of the two; the other is null because no element sets it.
        EXPECT_EQ(a->GetMaxValue(), nullptr);
        EXPECT_EQ(a->GetDefaultValue(), nullptr);
        // The element is on the fourth line of the text, and reported lines are one ahead of that
        // count. The list must hold this message alone, so nothing is reported again for the
        // attribute or the template.
        EXPECT_EQ(files.Messages(), (std::vector<Reported>{{1, 5, message}})) << element;
        // Holds after the failed default as well: looking for the type must not have loaded it.
        EXPECT_EQ(files.GetTemplate("geo.Point"), nullptr);
    }
}

TEST(ValueForwardType, AnElementValueOfAnEnumerationWhoseBaseIsStillToComeIsKept)
{
    // The file of pc is read inside pb's, at its "using", before pb defines the alias that E is based on:
    // while T is read, E's base is still a placeholder.
    TemplateFiles files;
    files.Write("<templates package='pc'><using package='pb'/><enum name='E' type='pb.Small'/></templates>",
                "pc/e.template");
    // The "using" comes first and Small last, with T between them. T therefore gives values of
    // pc.E at a point where nothing yet says that they are signed 8-bit numbers.
    ASSERT_TRUE(files.Load("<templates package='pb'>\n<using package='pc'/>\n<template name='T'>\n"
                           "<attribute name='n' type='pc.E' minvalue='-2'>\n"
                           "<defaultvalue value='-5'/><maxvalue value='-64'/>\n"
                           "</attribute>\n</template>\n<type name='Small' type='INT8'/>\n</templates>\n",
                           "pb/t.template"));
    EXPECT_EQ(files.Messages(), std::vector<Reported>{});
    const AttributeProperty* n = files.GetAttribute("pb.T", "n");
    ASSERT_NE(n, nullptr);
    // The minimum is given inline on the attribute and the other two by elements, so both ways of
    // giving a value are compared. The limits need not be in order: a maximum of -64 below a
    // minimum of -2 loads without a message.
    for (const auto& [value, expected] : {std::pair(n->GetDefaultValue(), -5),
                                          std::pair(n->GetMaxValue(), -64), std::pair(n->GetMinValue(), -2)})
    {
        // INT8 numbers are held as signed char, so this cast fails unless the value was built on
        // the base that Small finally gave.
        const auto* number = dynamic_cast<const INumericValue<signed char>*>(value);
        ASSERT_NE(number, nullptr) << expected;
        EXPECT_EQ(number->GetValue(), expected);
        // As the inline form reads it.
        EXPECT_EQ(value->GetType(), n->GetMinValue()->GetType()) << value->GetType()->GetFullName();
    }
}

} // namespace
} // namespace QuorAssets2009
