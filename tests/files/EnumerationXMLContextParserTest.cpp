#include "files/TypeReadersLibrary.h"

#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/UnknownType.h>
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

namespace QuorAssets2009
{
namespace
{

using Testing::Strings;
using Testing::TypeReadersLibrary;

/// One line per item of the enumeration `name`: "name = value : value type", or "missing".
Strings Items(TypeReadersLibrary& library, const char* name)
{
    // Looks the enumeration up by its full name, so the package has to be included, as in
    // "gfx.Color".
    const Enumeration* enumeration = library.mManager.GetEnumeration(name);
    if (!enumeration)
        return {"missing"};
    Strings items;
    for (std::size_t i = 0; i < enumeration->GetItemCount(); ++i)
    {
        const IAsset* item = enumeration->GetItemAt(i);
        std::string line = item->GetName();
        line += " =";
        const IValue* value = item->GetValue();
        // Tries the value's number types one after another; a value of another kind, or none,
        // leaves the line at "A =". `std::to_string` prints the small types as numbers, where
        // appending them directly would add a character.
        if (const auto* small = dynamic_cast<const INumericValue<unsigned char>*>(value))
            line += ' ' + std::to_string(small->GetValue());
        else if (const auto* signedSmall = dynamic_cast<const INumericValue<signed char>*>(value))
            line += ' ' + std::to_string(signedSmall->GetValue());
        else if (const auto* medium = dynamic_cast<const INumericValue<short>*>(value))
            line += ' ' + std::to_string(medium->GetValue());
        else if (const auto* large = dynamic_cast<const INumericValue<int>*>(value))
            line += ' ' + std::to_string(large->GetValue());
        if (value && value->GetType())
        {
            line += " : ";
            line += value->GetType()->GetFullName();
        }
        // Also checks that every listed item is the very object the asset manager finds under that
        // name, so each call of this function tests the registration as well.
        EXPECT_EQ(library.mManager.GetAssetManager()->GetAsset(item->GetName()), item);
        items.push_back(line);
    }
    return items;
}

TEST(EnumerationXMLContextParser, ItemsAreAssetsOfTheFilesPackageListedByTheEnumeration)
{
    TypeReadersLibrary library;
    ASSERT_TRUE(library.Load(" package='gfx'>\n<enum name='Color' type='UINT8'><label>Farbe</label>\n"
                             "<item name='Red' value='0'/>\n<item name='gfx.Green' value='1'/>\n"
                             "<item value='7'/>\n</enum>\n"
                             "<enum name='Shade' type='UINT8'>\n<item name='Red' value='2'/>\n"
                             "<item name='Dark' value='3'/></enum>"));
    Enumeration* color = library.mManager.GetEnumeration("gfx.Color");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->GetBaseType(), library.mManager.GetType("UINT8"));
    EXPECT_STREQ(color->GetLabel(""), "Farbe");
    // "gfx.Red" and "gfx.Green" get the same package whether or not the file spells it out. The
    // item without a name is not listed, and Green comes before Red although the file has them the
    // other way round.
    EXPECT_EQ(Items(library, "gfx.Color"), (Strings{"gfx.Green = 1 : UINT8", "gfx.Red = 0 : UINT8"}));
    // Items share one name space with every asset of the package.
    EXPECT_EQ(Items(library, "gfx.Shade"), (Strings{"gfx.Dark = 3 : UINT8"}));
    // The "Red" of the second enumeration collides with the first one's asset: it is reported on
    // its own line and left out, while "Dark" after it is still read.
    EXPECT_EQ(library.Messages(), Strings{"1 9: The asset named 'gfx.Red' is already defined"});
}

TEST(EnumerationXMLContextParser, ARefusedEnumerationLetsNoItemReachTheAssetManager)
{
    struct Case
    {
        const char* mBody;
        // What "Color" must hold after loading. The refused enumeration is in turn a second
        // "Color", one without a name and one nested in another.
        Strings mColor;
    } cases[] = {
        {"><enum name='Color' type='UINT8'><item name='Red' value='1'/></enum>"
         "<enum name='Color' type='INT32'><label>Zweite</label><item name='Blue' value='2'/></enum>",
         {"Red = 1 : UINT8"}},
        {"><enum type='UINT8'><item name='Blue' value='2'/></enum>", {"missing"}},
        {"><enum name='Color' type='UINT8'><item name='Red' value='1'/><enum name='Inner' type='UINT8'>"
         "<item name='Blue' value='2'/></enum></enum>",
         {"Red = 1 : UINT8"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mBody);
        TypeReadersLibrary library;
        library.Load(c.mBody);
        EXPECT_EQ(Items(library, "Color"), c.mColor);
        EXPECT_EQ(library.mManager.GetAssetManager()->GetAsset("Blue"), nullptr);
        EXPECT_EQ(library.mManager.GetEnumeration("Inner"), nullptr);
        if (Enumeration* color = library.mManager.GetEnumeration("Color"))
        {
            // The label "Zweite" belongs to the refused second "Color" and must not land on the
            // first one, which has none.
            EXPECT_EQ(color->GetLabel(""), nullptr);
        }
    }
}

TEST(EnumerationXMLContextParser, ItemsWhoseTypesComeFurtherDownReadAsWithTheDefinitionsFirst)
{
    // The definitions are themselves in the awkward order: "Later" refers to "Mid" before that is
    // defined, and only "Mid" leads to INT16.
    const char* definitions = "<type name='Later' type='Mid'/>\n<type name='Mid' type='INT16'/>\n"
                              "<type name='Small' type='UINT8'/>\n";
    const char* items = "<enum name='E' type='Later'>\n<item name='A' value='5'/>\n<item value='6'/>\n"
                        "<item name='B' value='x'/>\n</enum>\n"
                        "<enum name='F' type='INT32'>\n<item name='C' type='Small' value='9'/>\n"
                        "<item name='D' value='4'/>\n</enum>\n";
    // Two separate libraries read the same elements in opposite order, so that the results can be
    // compared with each other.
    TypeReadersLibrary later, first;
    ASSERT_TRUE(later.Load(std::string(">\n") + items + definitions));
    ASSERT_TRUE(first.Load(std::string(">\n") + definitions + items));
    // An item without "type" takes the type of the item before it.
    EXPECT_EQ(Items(first, "F"), (Strings{"C = 9 : Small", "D = 4 : Small"}));
    EXPECT_EQ(Items(later, "F"), Items(first, "F"));
    // Of the three items, the nameless one is not listed, while "B" is, although its value does
    // not convert.
    ASSERT_EQ(Items(first, "E").size(), 2u);
    EXPECT_EQ(Items(first, "E")[0].substr(0, 5), "A = 5");
    EXPECT_EQ(Items(later, "E"), Items(first, "E"));
    for (TypeReadersLibrary* library : {&later, &first})
    {
        const Enumeration* e = library->mManager.GetEnumeration("E");
        // The base stays the type named in the file, "Later", and is not replaced by the INT16 at
        // the end of the chain. The alignment of 2 does come from there, and one more byte takes
        // position 1 to the next multiple of 2.
        EXPECT_EQ(e->GetBaseType(), library->mManager.GetType("Later"));
        EXPECT_EQ(e->GetAlignment(), 2);
        EXPECT_EQ(e->GetBinaryAlignmentSize(1), 1);
    }
    // The waiting items are read after the rest of the file, with their own lines.
    EXPECT_EQ(later.Messages(), Strings{"1 6: Cannot convert 'x' to type 'short'"});
    EXPECT_EQ(first.Messages(), Strings{"1 9: Cannot convert 'x' to type 'short'"});
}

TEST(EnumerationXMLContextParser, ItemsOfAChainOfEnumerationsFollowAChangeOfABaseBelow)
{
    TypeReadersLibrary library;
    ASSERT_TRUE(library.Load(">\n<enum name='E0' type='UINT8'><item name='A' value='1'/></enum>\n"
                             "<enum name='E1' type='E0'><item name='B' value='2'/></enum>\n"
                             "<enum name='E2' type='E1'><item name='C' value='300'/></enum>\n"));
    // The value passes through E1 and E0 down to UINT8, which keeps 300 - 256 = 44. The check for
    // messages at the end shows that this happens silently.
    EXPECT_EQ(Items(library, "E2"), (Strings{"C = 44 : UINT8"}));
    // The items read so far went down to the first base; a link in the middle now leads elsewhere.
    Enumeration* middle = library.mManager.GetEnumeration("E1");
    ASSERT_NE(middle, nullptr);
    // From here the chain runs E3, E2, E1, INT16 and no longer reaches E0. If the base found for
    // earlier items were reused, D would come out as 44 and not as 300.
    middle->SetBaseType(library.mManager.GetType("INT16"));
    ASSERT_TRUE(library.mManager.LoadTemplateFile(
        library.Write("u.template", ">\n<enum name='E3' type='E2'><item name='D' value='300'/></enum>\n")
            .c_str()));
    EXPECT_EQ(Items(library, "E3"), (Strings{"D = 300 : INT16"}));
    EXPECT_EQ(library.Messages(), Strings{});
}

TEST(EnumerationXMLContextParser, AnItemTypeThatTheWholeFileDoesNotDefineIsReportedAtTheItem)
{
    TypeReadersLibrary library;
    ASSERT_TRUE(library.Load(">\n<enum name='E' type='INT8'>\n<item name='A' type='Nowhere' value='1'/>\n"
                             "<item name='B' value='2'/>\n<item name='C' type='INT8' value='3'/></enum>\n"));
    // "B" names no type and takes over the unresolved one from "A", so both stay without a value
    // and each is reported on its own line. "C" names INT8 itself and is read normally.
    EXPECT_EQ(Items(library, "E"), (Strings{"A =", "B =", "C = 3 : INT8"}));
    EXPECT_EQ(library.Messages(),
              (Strings{"1 4: Type 'Nowhere' cannot be resolved", "1 5: Type 'Nowhere' cannot be resolved"}));
}

TEST(EnumerationXMLContextParser, AnEnumerationThatIsItsOwnBaseGetsACustomBase)
{
    TypeReadersLibrary library;
    // E is based on F and F on E, so following the bases would never reach a type with values. The
    // loop is cut at E, which is where the message points.
    library.Load("><enum name='E' type='F'/><type name='F' type='E'/>");
    EXPECT_EQ(library.Messages(), Strings{"1 2: Type 'F' cannot be resolved"});
    const Enumeration* e = library.mManager.GetEnumeration("E");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(dynamic_cast<UnknownType*>(e->GetBaseType()), nullptr);
    // Only one side of the loop is changed: F still has E as its base.
    EXPECT_EQ(dynamic_cast<const Alias*>(library.mManager.GetType("F"))->GetBaseType(), e);
}

} // namespace
} // namespace QuorAssets2009
