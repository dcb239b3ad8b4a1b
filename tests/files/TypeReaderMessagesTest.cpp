/*
 * Loads faulty, cut-off and circular template files and checks both what is reported and what
 * state the registry is left in. The first test is a table: a body is wrapped into a file, loaded,
 * and the complete message list and the returned flag are compared with the case. The second test
 * ignores the flag and walks the views, enumerations and types that remain, so half-built
 * definitions are really touched. Both make a new TypeReadersLibrary per body, and the bodies with
 * views and binding sets count on the template T and its properties speed and mass, which that
 * library creates before loading.
 */
#include "files/TypeReadersLibrary.h"

#include <QuorAssets/model/annotations/Group.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/values/IAsset.h>

#include <algorithm>

namespace QuorAssets2009
{
namespace
{

using Testing::Strings;

/// The messages of the type, enumeration, view, binding-set and level-of-detail readers. Each body stands
/// inside the root element from line 3 on; the element after it, which no reader knows, shows by its
/// warning whether the load went on to the end.
TEST(TypeReaderMessages, EachProblemIsReportedWithItsLevelAndLineAndStopsTheLoadOnlyWhereItShould)
{
    // A message reads as "level line: text", so "1 4: ..." is of level 1 and belongs to the second
    // line of the body. An ignored child element stops the load inside a refused <type>, <enum> or
    // <lod>, but not inside a refused <view> or <property>; the flags of the cases pin down that
    // difference.
    struct Case
    {
        const char* mBody;
        // Holds the messages in the order of reporting, without the warning about <after/>, which
        // the loop adds itself when the load is to go on.
        Strings mMessages;
        // Decides both whether the warning about <after/> is expected and what Load must return.
        // It does not follow from the level: the alias 'a.b' is refused at level 1, yet the load
        // goes on.
        bool mGoesOn;
    } cases[] = {
        // Aliases
        {"<type type='INT32'/>", {"2 3: <type> element must have a 'name' attribute"}, true},
        {"<type name='a.b' type='INT32'/>",
         {"1 3: Invalid type name: 'a.b'. Valid characters must be in the range [A-Z][a-z][0-9][_]. Ignoring "
          "type."},
         true},
        {"<type name='A' type=''/>", {"1 3: <type> element must have a 'type' attribute"}, true},
        {"<type name='A' type='INT32' dim='03'/>",
         {"2 3: Deprecated use of 'dim=\"03\"' for defining an array. Consider 'type=\"INT32[03]\"' instead."},
         true},
        {"<type name='A' type='INT32' dim='2.5'>\n<label/></type>",
         {"2 3: Deprecated use of 'dim=\"2.5\"' for defining an array. Consider 'type=\"INT32[2.5]\"' instead.",
          "1 3: Cannot convert '2.5' to type 'int'",
          "1 4: Ignoring </label> element inside an invalid <type> element"},
         false},
        {"<type name='A' type='INT32' align='-4'/>",
         {"1 3: Cannot convert '-4' to type 'unsigned int'"},
         true},
        {"<type type='INT32'>\n<description/></type>",
         {"2 3: <type> element must have a 'name' attribute",
          "1 4: Ignoring </description> element inside <type> element"},
         false},
        // The second alias of a name is refused by the registry, without a word of its own.
        {"<type name='A' type='INT32'/>\n<type name='A' type='FLOAT'>\n<label>x</label></type>",
         {"1 5: Ignoring </label> element inside an invalid <type> element"},
         false},
        // Enumerations
        {"<enum name='E' type='INT8'>\n<enum name='F' type='INT8'/></enum>",
         {"1 4: Unexpected nested <enum> element"},
         false},
        // An item ends the load at its end tag.
        {"<enum type='INT8'>\n<item name='A'\nvalue='1'>\n</item></enum>",
         {"1 3: <enum> element must have an 'name' attribute",
          "1 6: Ignoring </item> element inside invalid <enum> element"},
         false},
        {"<enum name='E.F' type='INT8'>\n<label/></enum>",
         {"1 3: Invalid enumeration name: 'E.F'. Valid characters must be in the range [A-Z][a-z][0-9][_]. "
          "Ignoring enumeration.",
          "1 4: Ignoring </label> element inside invalid <enum> element"},
         false},
        {"<enum name='E'>\n<description/></enum>",
         {"1 3: <enum> element must have a 'type' attribute",
          "1 4: Ignoring </description> element inside invalid <enum> element"},
         false},
        {"<enum name='E' type='INT8'>\n<item name='A' value='x'/>\n<item name='A' value='2'/></enum>",
         {"1 4: Cannot convert 'x' to type 'char'", "1 5: The asset named 'A' is already defined"},
         true},
        // Views
        {"<view template='T'>\n<label/></view>",
         {"1 3: <view> requires a 'name' attribute",
          "1 4: Ignoring </label> element inside invalid <view> element"},
         true},
        {"<view name='V-1' template='T'/>",
         {"1 3: Invalid view name: 'V-1'. Valid characters must be in the range [A-Z][a-z][0-9][_]. Ignoring "
          "view."},
         true},
        {"<view name='V'>\n<description/></view>",
         {"1 3: <view> requires a 'template' attribute",
          "1 4: Ignoring </description> element inside invalid <view> element"},
         true},
        {"<view name='V' template='T' version='-3'/>",
         {"1 3: Cannot convert '-3' to type 'unsigned int'"},
         true},
        {"<view name='V' template='Nowhere'>\n<group name='G'><property name='speed'/></group>\n"
         "<property name='speed'><label/></property></view>",
         {"1 3: View 'V' referring to unknown template 'Nowhere'",
          "1 5: Ignoring </label> element inside invalid <property> element"},
         true},
        {"<view name='V' template='T'>\n<group><property name='nope'/></group></view>",
         {"1 4: <group> element must have a 'name' attribute"},
         true},
        {"<view name='V' template='T'>\n<group name='G'>\n<group name='a b'/></group></view>",
         {"1 5: Invalid group name: 'a b'. Valid characters must be in the range [A-Z][a-z][0-9][_]. Ignoring "
          "group."},
         true},
        {"<view name='V' template='T'>\n<group name='G'>\n<property>\n<label/></property></group></view>",
         {"1 5: <property> element must have a 'name' attribute",
          "1 6: Ignoring </label> element inside invalid <property> element"},
         true},
        {"<view name='V' template='T'>\n<property name='nope'/></view>",
         {"1 4: Unknown property: 'nope'"},
         true},
        // Binding sets
        {"<bindingset template='T'/>", {"1 3: <bindingset> must have a 'name' attribute"}, false},
        {"<bindingset name='' template='T'/>",
         {"1 3: Invalid binding set name: ''. Valid characters must be in the range [A-Z][a-z][0-9][_]. Ignoring "
          "binding set."},
         false},
        {"<bindingset name='B'/>", {"1 3: <bindingset> must have a 'template' attribute"}, false},
        {"<bindingset name='B' template='Nowhere'/>", {"1 3: Template 'Nowhere' not found"}, false},
        {"<bindingset name='B' template='T'>\n<bindingset name='C' template='T'/></bindingset>",
         {"1 4: Unexpected nested <bindingset> elements"},
         false},
        {"<bindingset name='B' template='T'>\n<binding/>\n<binding property='nope'/>\n"
         "<binding property='speed'/>\n<binding property='mass' condition='[a'/></bindingset>",
         {"1 4: <binding> must have a 'property' attribute", "1 5: Property not found: 'nope'",
          "4 6: <binding> 'condition' is empty",
          "1 7: Invalid regular expression specified as binding condition"},
         true},
        // Levels of detail
        {"<lod threshold='3'/>", {"1 3: <lod> element must have an 'name' attribute"}, true},
        {"<lod>\n<label/></lod>",
         {"1 3: <lod> element must have an 'name' attribute",
          "1 4: Ignoring </label> element inside invalid <lod> element"},
         false},
        {"<lod name='high' threshold='5'/>\n<lod name='high' threshold='7'/>",
         {"2 4: <lod> named 'high' is already defined. Skipping redefinition"},
         true},
        {"<lod name='high'>\n<lod name='low'/></lod>",
         {"1 4: Unexpected nested <lod> elements. Replacing previous <lod> element named 'high'."},
         false},
        {"<lod name='high'>\n<labl/></lod>", {"2 4: Unknown XML tag 'labl', skipping element."}, true},
        {"<lod name='high' threshold='x'/>", {"1 3: Cannot convert 'x' to type 'int'"}, true},
    };
    // A new case needs only a row in the table, because the line of the closing warning is worked
    // out from the body.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mBody);
        // The registry must be new for each case: names such as 'A' and 'high' recur in the table
        // and would be met as duplicates, and the messages of earlier cases would still be listed.
        Testing::TypeReadersLibrary library;
        const std::string body = c.mBody;
        const bool loaded = library.Load(">\n" + body + "\n<after/>");
        Strings expected = c.mMessages;
        if (c.mGoesOn)
            expected.push_back("2 " + std::to_string(4 + std::count(body.begin(), body.end(), '\n')) +
                               ": Unknown XML tag 'after', skipping element.");
        // Comparing whole lists makes an extra, missing or reordered message fail the case, not
        // just a wrong text.
        EXPECT_EQ(library.Messages(), expected);
        EXPECT_EQ(loaded, c.mGoesOn);
    }
}

/// Visits every item below `group`; a dangling one would show under the sanitizers.
std::size_t CountItems(const Group& group)
{
    // Starts with the direct items, nested groups among them, and then adds only what lies below
    // each nested group, so a group counts once. A group holding a property and a group of two
    // properties gives 2 + 2 = 4. The dynamic_cast reads the object behind each pointer, which is
    // what makes a dangling item show.
    std::size_t count = group.GetViewItemCount();
    for (std::size_t i = 0; i < group.GetViewItemCount(); ++i)
        if (const auto* nested = dynamic_cast<const Group*>(group.GetViewItemAt(i)))
            count += CountItems(*nested);
    return count;
}

// The checks are about the state that is left, not about the messages: whatever the registry still
// lists after the load must be reachable and complete enough to be read.
TEST(TypeReaderMessages, AFileThatStopsAnywhereLeavesARegistryThatCanBeWalked)
{
    // Opens 240 groups inside one another and closes none. With one property in each, the view can
    // hold at most 240 + 240 = 480 items, well under the bound of 1000 checked below.
    std::string deep = "<view name='Deep' template='T'>";
    for (int i = 0; i < 240; ++i)
        deep += "<group name='G'><property name='speed'/>";
    // Some bodies break off inside an element or a tag, where the closing </templates> then
    // arrives unexpectedly. Others are well formed but lead back to themselves, such as E over F
    // over E, or C over D[2] with D over C, or name a type that is defined only further down.
    const std::string bodies[] = {
        "<view name='V' template='T'><group name='G'><group name='H'><property name='speed'>",
        "<bindingset name='B' template='T'><binding property='speed' condition='a'/>",
        "<lod name='fresh' threshold='3'><label>",
        "<enum name='E' type='Later'><item name='A' value='1'/><item name='B' value='2'",
        "<enum name='E' type='Later'><item name='A' value='1'/></enum><type name='Later' type='INT8'/><oops",
        "<enum name='E' type='F'><item name='A' value='1'/></enum><enum name='F' type='E'/>",
        "<type name='A' type='A*'/><type name='B' type='INT32[4000000000]'/><type name='C' type='D[2]'/>"
        "<type name='D' type='C'/>",
        "<enum name='Pair' type='Duo'><item name='X'><value value='1'/><value value='2'/></item></enum>"
        "<type name='Duo' type='INT8[2]'/>",
        deep,
    };
    for (const std::string& body : bodies)
    {
        // The deeply nested body is over nine thousand characters long, so only its beginning goes
        // into the trace.
        SCOPED_TRACE(body.substr(0, 80));
        Testing::TypeReadersLibrary library;
        // The result is left unchecked on purpose, since the bodies differ in whether they can be
        // loaded; only the registry afterwards matters here.
        library.Load(">" + body);
        TemplateManager& manager = library.mManager;
        for (std::size_t i = 0; i < manager.GetTemplateCount(); ++i)
        {
            Template* owner = manager.GetTemplateAt(i);
            for (std::size_t v = 0; v < manager.GetViewCount(owner); ++v)
            {
                // A view is itself passed as the group at the top of its tree. The bound also
                // catches a tree that holds more items than the files could have put there.
                EXPECT_LT(CountItems(*manager.GetViewAt(owner, v)), 1000u);
            }
        }
        for (std::size_t i = 0; i < manager.GetEnumerationCount(); ++i)
        {
            const Enumeration* enumeration = manager.GetEnumerationAt(i);
            // A base type is required even where the load stopped before 'Later' was defined, or
            // where two enumerations name each other as their type.
            EXPECT_NE(enumeration->GetBaseType(), nullptr);
            for (std::size_t item = 0; item < enumeration->GetItemCount(); ++item)
            {
                EXPECT_NE(enumeration->GetItemAt(item)->GetName(), nullptr);
            }
        }
        for (std::size_t i = 0; i < manager.GetTypeCount(); ++i)
        {
            if (const auto* alias = dynamic_cast<const Alias*>(manager.GetTypeAt(i)))
            {
                // Reading the alignment goes through the alias to its base, so it must also come
                // to an end, with at least 1, for aliases whose definitions form a circle.
                EXPECT_GE(alias->GetAlignment(), 1);
            }
        }
    }
}

} // namespace
} // namespace QuorAssets2009
