/*
 * Feeds single value elements straight to the parsers that read them, each acting as the root
 * reader of a small document, and checks the values that come out. ReadWith takes one parser
 * through a whole document and hands the value on, and NumberOf turns that value into a plain int
 * to compare. The tests use a parser and one error manager for several reads, so what a reset
 * parser still knows and how many errors have piled up are part of what they check.
 */
#include "support/FileTree.h"

#include <QuorAssets/files/readers/DefaultValueXMLContextParser.h>
#include <QuorAssets/files/readers/MaxValueXMLContextParser.h>
#include <QuorAssets/files/readers/MinValueXMLContextParser.h>
#include <QuorAssets/foundation/ErrorItem.h>
#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/ValueInterfaces.h>
#include <QuorAssets/xml/XMLParser.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace QuorAssets2009
{
namespace
{

/// Reads `text` with `reader` as the root reader and answers the value it built, which the caller owns.
std::unique_ptr<IValue> ReadWith(AssetXMLContextParser& reader, ErrorManager& errors, const char* text)
{
    reader.Activate();
    reader.GetParser()->SetErrorListener(&errors);
    EXPECT_TRUE(reader.GetParser()->Parse("values.template", text));
    std::unique_ptr<IValue> value(reader.GetValue());
    // The value is taken out first; the reset then readies the parser for the next document.
    reader.Reset(true);
    return value;
}

int NumberOf(const std::unique_ptr<IValue>& value)
{
    const auto* number = dynamic_cast<const INumericValue<int>*>(value.get());
    // A null value and a value that is no int both give -99, which no test expects, so either
    // fails the comparison.
    return number ? number->GetValue() : -99;
}

TEST(ValueElements, LimitsAndDefaultsGiveAValueAndMakeNoAsset)
{
    TemplateManager registry;
    ErrorManager errors;
    errors.SetVerbose(false);
    DefaultValueXMLContextParser defaults(&registry, static_cast<XMLParser*>(nullptr));
    MaxValueXMLContextParser maxima(&registry, static_cast<XMLParser*>(nullptr));
    MinValueXMLContextParser minima(&registry, static_cast<XMLParser*>(nullptr));

    EXPECT_EQ(NumberOf(ReadWith(defaults, errors,
                                "<?xml version='1.0'?><defaultvalue name='d' type='INT32' value='1'/>")),
              1);
    EXPECT_EQ(NumberOf(ReadWith(maxima, errors,
                                "<?xml version='1.0'?><maxvalue name='m' type='INT32' value='2'/>")),
              2);
    EXPECT_EQ(NumberOf(ReadWith(minima, errors, "<?xml version='1.0'?><minvalue type='INT32' value='3'/>")),
              3);
    // The type carries over to the next element.
    EXPECT_EQ(NumberOf(ReadWith(defaults, errors, "<?xml version='1.0'?><defaultvalue value='4'/>")), 4);
    EXPECT_EQ(errors.GetErrorItemCount(0xF), 0u);
    Vector<String> names;
    registry.GetAssetManager()->GetAssets(names);
    EXPECT_EQ(names.GetCount(), 0u);
}

TEST(ValueElements, ADefaultFindsOnlyLoadedTypesWhileLimitsLoadTheirTemplates)
{
    Testing::FileTree files;
    files.Write("geo/Point.template", "<?xml version='1.0'?>\n<templates package='geo'>\n"
                                      "<template name='Point'/>\n</templates>\n");
    TemplateManager registry;
    registry.AddSearchPath(files.Path().c_str(), false);
    ErrorManager errors;
    errors.SetVerbose(false);
    DefaultValueXMLContextParser defaults(&registry, static_cast<XMLParser*>(nullptr));
    MaxValueXMLContextParser maxima(&registry, static_cast<XMLParser*>(nullptr));

    // This read must come before the one with maxima, which brings geo.Point into the registry.
    EXPECT_EQ(ReadWith(defaults, errors, "<?xml version='1.0'?>\n<defaultvalue type='geo.Point'/>"), nullptr);
    // Stops here on any other count, since the next lines look at item 0.
    ASSERT_EQ(errors.GetErrorItemCount(0xF), 1u);
    EXPECT_STREQ(errors.GetErrorItemAt(0)->GetErrorMessage(), "Type 'geo.Point' cannot be resolved");
    EXPECT_EQ(errors.GetErrorItemAt(0)->GetLineNumber(), 2);
    const std::unique_ptr<IValue> point =
        ReadWith(maxima, errors, "<?xml version='1.0'?>\n<maxvalue type='geo.Point'/>");
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetType(), registry.GetTemplate("geo.Point"));
    // Still the one error of the default; reading the limit added none.
    EXPECT_EQ(errors.GetErrorItemCount(0xF), 1u);
}

} // namespace
} // namespace QuorAssets2009
