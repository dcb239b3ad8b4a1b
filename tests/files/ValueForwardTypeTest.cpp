#include "files/TemplateFiles.h"

#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Testing::Reported;
using Testing::TemplateFiles;

int MemberOf(const IValue* value, const char* path)
{
    const IValue* member = value ? value->Resolve(PropertyPath(path)) : nullptr;
    const auto* number = dynamic_cast<const INumericValue<int>*>(member);
    return number ? number->GetValue() : -99;
}

const char* const kPoint = "<type name='Speed' type='FLOAT'/>\n"
                           "<template name='Point'>\n"
                           "  <attribute name='x' type='INT32'/>\n"
                           "  <attribute name='y' type='INT32'/>\n"
                           "</template>\n";
const char* const kHolder =
    "<template name='Holder'>\n"
    "  <attribute name='spot' type='Point'>\n"
    "    <defaultvalue><attribute property='x' value='3'/></defaultvalue>\n"
    "    <maxvalue><attribute property='y' value='4'/><attribute property='z' value='5'/></maxvalue>\n"
    "  </attribute>\n"
    "  <attribute name='inline' type='Point' defaultvalue='1'/>\n"
    "  <attribute name='speed' type='Speed' defaultvalue='2.5'/>\n"
    "</template>\n";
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
    EXPECT_EQ(MemberOf(spot->GetDefaultValue(), "y"), 0);
    EXPECT_EQ(MemberOf(spot->GetMaxValue(), "y"), 4);
    const AttributeProperty* speed = files.GetAttribute("Holder", "speed");
    ASSERT_NE(speed, nullptr);
    const auto* number = dynamic_cast<const INumericValue<float>*>(speed->GetDefaultValue());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetValue(), 2.5f);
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

} // namespace
} // namespace QuorAssets2009
