/*
 * Checks what <type> elements turn into: aliases with their package, file, base, alignment, labels
 * and descriptions. The tests load small bodies through TypeReadersLibrary and look the aliases up
 * afterwards, since placeholders for types defined further down are replaced, and alignments
 * stored, only once the file is read. Definition order is the common thread: the same aliases must
 * come out alike whether bases stand before or after their users, at a cost in proportion to the
 * chain's length. Aliases that lead back to themselves must end in a custom type and one message.
 */
#include "files/TypeReadersLibrary.h"
#include "support/Proportion.h"

#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/UnknownType.h>

#include <ctime>
#include <string>

namespace QuorAssets2009
{
namespace
{

using Testing::Strings;
using Testing::TypeReadersLibrary;

// Gives null both for an unknown name and for a type that is not an alias, so a name that resolves
// to something else counts as missing.
Alias* AliasNamed(TypeReadersLibrary& library, const char* name)
{
    return dynamic_cast<Alias*>(library.mManager.GetType(name));
}

TEST(TypeXMLContextParser, AnAliasTakesTheFilesPackageAndFileAndItsAlignment)
{
    struct Case
    {
        const char* mAlign;
        // Without an alignment, or with 0, the alias takes the 8 of its base DOUBLE.
        int mAlignment;
    } cases[] = {{"", 8}, {" align='16'", 16}, {" align='0'", 8}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mAlign);
        TypeReadersLibrary library;
        // The body starts inside the root's start tag here, which is how the package attribute
        // gets onto <templates>.
        ASSERT_TRUE(
            library.Load(std::string(" package='geo'><type name='Meters' type='DOUBLE'") + c.mAlign + "/>"));
        Alias* meters = AliasNamed(library, "geo.Meters");
        ASSERT_NE(meters, nullptr);
        EXPECT_EQ(meters->GetBaseType(), library.mManager.GetType("DOUBLE"));
        EXPECT_EQ(meters->GetAlignment(), c.mAlignment);
        // After a single byte the padding is the alignment less one: 15 bytes for 16, and 7 for 8.
        EXPECT_EQ(meters->GetBinaryAlignmentSize(1), c.mAlignment - 1);
        EXPECT_TRUE(std::string_view(meters->GetFileName()).ends_with("t.template"));
        EXPECT_EQ(library.Messages(), Strings{});
    }
}

TEST(TypeXMLContextParser, ArrayAndReferenceFormsMakeTheBase)
{
    TypeReadersLibrary library;
    // The 'dim' form only brings a deprecation warning, so the load still succeeds.
    ASSERT_TRUE(
        library.Load("><type name='Triple' type='INT32' dim='3'/><type name='Trio' type='INT32' dim='03'/>"
                     "<type name='Link' type='INT32*'/>"));
    Type* array = library.mManager.GetType("INT32[3]");
    ASSERT_NE(array, nullptr);
    // Both spellings, 3 and 03, must lead to the one registered array INT32[3].
    EXPECT_EQ(AliasNamed(library, "Triple")->GetBaseType(), array);
    EXPECT_EQ(AliasNamed(library, "Trio")->GetBaseType(), array);
    const auto* reference = dynamic_cast<ReferenceType*>(AliasNamed(library, "Link")->GetBaseType());
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->GetReferencedType(), library.mManager.GetType("INT32"));
}

TEST(TypeXMLContextParser, LabelsAndDescriptionsReachTheAlias)
{
    TypeReadersLibrary library;
    ASSERT_TRUE(
        library.Load("><type name='First' type='INT8'><label language='de'>Hallo</label>"
                     "<description language='-'>Erst</description></type>"
                     "<type name='Second' type='INT8'><label>Zwei</label><label language='fr'/></type>"));
    Alias* first = AliasNamed(library, "First");
    EXPECT_STREQ(first->GetLabel("de"), "Hallo");
    // A description in the language '-' and a label without a language are both read back with the
    // empty language.
    EXPECT_STREQ(first->GetDescription(""), "Erst");
    Alias* second = AliasNamed(library, "Second");
    EXPECT_STREQ(second->GetLabel(""), "Zwei");
    // A label without text is the empty text, not the text of the label before it.
    EXPECT_STREQ(second->GetLabel("fr"), "");
}

TEST(TypeXMLContextParser, ARefusedOrDuplicateAliasLeavesTheFirstAsItWas)
{
    TypeReadersLibrary library;
    // The result is ignored because the body is faulty on purpose. The second A is a duplicate,
    // the alignment of B is negative, and the dimension of C is no number.
    library.Load("><type name='A' type='INT32'/><type name='A' type='FLOAT'/><type name='B' type='INT32' "
                 "align='-1'/><type name='C' type='Later' dim='x'/>");
    EXPECT_EQ(AliasNamed(library, "A")->GetBaseType(), library.mManager.GetType("INT32"));
    EXPECT_EQ(library.mManager.GetType("B"), nullptr);
    // The refused element made no placeholder, so nothing of it is reported once the file is read.
    EXPECT_EQ(library.mManager.GetType("C"), nullptr);
    EXPECT_EQ(library.mManager.GetType("Later"), nullptr);
}

/// The stored alignment of each alias, read as the padding it asks for after one byte.
Strings Paddings(TypeReadersLibrary& library, std::initializer_list<const char*> names)
{
    // An entry reads "name padding alignment". The two figures can differ: D, with align='2' over
    // DOUBLE, gives "D 1 8", one byte of padding from its own 2 but an alignment of 8.
    Strings paddings;
    for (const char* name : names)
    {
        Alias* alias = AliasNamed(library, name);
        paddings.push_back(alias
                               ? std::string(name) + " " + std::to_string(alias->GetBinaryAlignmentSize(1)) +
                                     " " + std::to_string(alias->GetAlignment())
                               : std::string(name) + " missing");
    }
    return paddings;
}

TEST(TypeXMLContextParser, AChainOfAliasesDefinedFurtherDownComesOutAsWithTheDefinitionsFirst)
{
    // A is made over B, which is defined but still leads to the placeholder C; G over a record whose
    // member is of a type defined further down.
    const char* basesLater = "><type name='B' type='C'/><type name='A' type='B'/><type name='C' type='D'/>"
                             "<template name='R'><attribute name='d' type='D'/></template>"
                             "<type name='G' type='R'/>"
                             "<type name='D' type='DOUBLE' align='2'/><type name='E' type='INT8'/>";
    // The same definitions, now with each type ahead of its users; this order sets the result that
    // the other has to match.
    const char* basesFirst = "><type name='E' type='INT8'/><type name='D' type='DOUBLE' align='2'/>"
                             "<type name='C' type='D'/><type name='B' type='C'/><type name='A' type='B'/>"
                             "<template name='R'><attribute name='d' type='D'/></template>"
                             "<type name='G' type='R'/>";
    TypeReadersLibrary later, first;
    ASSERT_TRUE(later.Load(basesLater));
    ASSERT_TRUE(first.Load(basesFirst));
    // C, B and A show 7 and not 1: an alias without an alignment of its own takes the 8 that D
    // reports, not the 2 written at D.
    const Strings expected{"A 7 8", "B 7 8", "C 7 8", "D 1 8", "E 0 1", "G 7 8"};
    EXPECT_EQ(Paddings(first, {"A", "B", "C", "D", "E", "G"}), expected);
    EXPECT_EQ(Paddings(later, {"A", "B", "C", "D", "E", "G"}), expected);
    // The base stays the alias that was named; the chain is not shortened to the type at its end.
    EXPECT_EQ(AliasNamed(later, "A")->GetBaseType(), AliasNamed(later, "B"));
    EXPECT_EQ(later.Messages(), Strings{});
}

// The alignments of a file's aliases are stored once the file is read; a chain of aliases, each named
// before its base, must not be worked out again down the chain for each of them.
TEST(TypeXMLContextParser, AChainOfAliasesEachNamedBeforeItsBaseLoadsInProportion)
{
    // Writes the chain from its top down, so that each alias names one that is still undefined:
    // for a count of 3, A2 over A1, then A1 over A0, and A0 over DOUBLE last.
    const auto load = [](int count) {
        std::string body = ">";
        for (int link = count - 1; link > 0; --link)
            body += "<type name='A" + std::to_string(link) + "' type='A" + std::to_string(link - 1) + "'/>";
        body += "<type name='A0' type='DOUBLE'/>";
        TypeReadersLibrary library;
        const std::string file = library.Write("t.template", body);
        // The clock starts after the file is written, so the body's construction is left out, and
        // std::clock counts processor time rather than time spent waiting.
        const std::clock_t start = std::clock();
        EXPECT_TRUE(library.mManager.LoadTemplateFile(file.c_str()));
        const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        EXPECT_EQ(Paddings(library, {"A0", "A1"}), (Strings{"A0 7 8", "A1 7 8"}));
        const std::string top = std::string("A").append(std::to_string(count - 1));
        // The top of the chain is furthest from DOUBLE and must still get its alignment of 8.
        EXPECT_EQ(Paddings(library, {top.c_str()}), Strings{top + " 7 8"});
        EXPECT_EQ(library.Messages(), Strings{});
        return seconds;
    };
    // Walking down the chain again for each of 300 aliases would take about 300 * 299 / 2 = 44,850
    // steps, and ten times the aliases about a hundred times as many.
    Testing::ExpectTenTimesTheItemsToCostInProportion(load, 300);
}

TEST(TypeXMLContextParser, AnAliasThatIsItsOwnBaseGetsACustomBase)
{
    struct Case
    {
        const char* mBody;
        // A circle of two aliases is reported once, for the type that A names; B can then keep A
        // as its base.
        Strings mMessages;
    } cases[] = {
        {"><type name='A' type='A'/>", {"1 2: Type 'A' cannot be resolved"}},
        {"><type name='A' type='B'/><type name='B' type='A'/>", {"1 2: Type 'B' cannot be resolved"}},
        {"><type name='A' type='A[2]'/>", {"1 2: Type 'A[2]' cannot be resolved"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mBody);
        TypeReadersLibrary library;
        library.Load(c.mBody);
        EXPECT_EQ(library.Messages(), c.mMessages);
        for (std::size_t i = 0; i < library.mManager.GetTypeCount(); ++i)
        {
            if (auto* alias = dynamic_cast<Alias*>(library.mManager.GetTypeAt(i)))
            {
                // Checked for B as well as A: once the file is read, no alias may still rest on a
                // placeholder.
                EXPECT_EQ(dynamic_cast<UnknownType*>(alias->GetBaseType()), nullptr) << alias->GetName();
            }
        }
        // For 'A[2]' too the base is the custom type itself, not an array built over A.
        EXPECT_NE(dynamic_cast<CustomType*>(AliasNamed(library, "A")->GetBaseType()), nullptr);
    }
}

} // namespace
} // namespace QuorAssets2009
