// Names that C++ keeps for itself or takes for no name (a leading digit), enumerators that share their
// namespace with another declaration, and types of the empty package named like a built-in type, beside
// which its header declares them, would make a header that does not compile: every style refuses the type
// with a message instead.

#include "native/support/HeaderRefusals.h"
#include "support/FileTree.h"

#include <QuorAssets/QuorAssets.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace QuorAssets2009
{
namespace
{

// One row of the table: the types of a one-file model and the outcome expected from each kind of
// generator.
struct NamesCase
{
    // Shown by SCOPED_TRACE when the row fails; it takes no part in the model.
    const char* mName;
    const char* mPackage;
    // Pasted as it stands between the opening and closing templates tags, so it must be
    // well-formed XML.
    const char* mTypes;
    /// What the layout styles report, then what the wrapper style reports; empty where they write.
    const char* mLayoutMessage;
    // Differs from the layout message for the fixed array "int" and the string "2nd", which the
    // layout styles refuse and the wrapper style writes.
    const char* mWrapperMessage;
};

// A name matters in the form in which it is declared. The scalar "class" becomes the member
// mclass, read by GetClass, and the string "new" becomes newOffset, so that row expects no
// message; the fixed array "int" is declared as int itself and is refused.
const NamesCase kCases[] = {
    {"a template named by a keyword", "a",
     R"(<template name="do"><attribute name="x" type="INT8"/></template>)",
     "The header cannot declare 'a.do': C++ takes no name 'do'",
     "The header cannot declare 'a.do': C++ takes no name 'do'"},
    {"an alias named by a keyword", "a", R"(<type name="auto" type="INT16"/>)",
     "The header cannot declare 'a.auto': C++ takes no name 'auto'",
     "The header cannot declare 'a.auto': C++ takes no name 'auto'"},
    {"a fixed array, declared under its property's name, named by a keyword", "a",
     R"(<template name="R"><attribute name="int" type="INT32[2]"/></template>)",
     "The header cannot declare 'a.R': C++ takes no name 'int'", ""},
    {"a string, declared by its name and Offset, named with a leading digit", "a",
     R"(<template name="R"><attribute name="2nd" type="STRING"/></template>)",
     "The header cannot declare 'a.R': C++ takes no name '2nd'", ""},
    {"a scalar named by a keyword, declared as m and its name", "a",
     R"(<template name="R"><attribute name="class" type="INT8"/><attribute name="new" type="STRING"/>
        <attribute name="3d" type="INT16"/></template>)",
     "", ""},
    {"an enumerator named by a keyword", "a",
     R"(<enum name="Kind" type="INT32"><item name="new" value="1"/></enum>)",
     "The header cannot declare 'a.Kind': C++ takes no name 'new'",
     "The header cannot declare 'a.Kind': C++ takes no name 'new'"},
    {"an enumerator named like a template of its package", "a",
     R"(<enum name="Kind" type="INT32"><item name="R" value="1"/></enum><template name="R"/>)",
     "The header cannot declare 'a.Kind': its item 'R' has the name of another declaration of its namespace",
     "The header cannot declare 'a.Kind': its item 'R' has the name of another declaration of its namespace"},
    {"a template whose name starts with a digit", "a", R"(<template name="2D"/>)",
     "The header cannot declare 'a.2D': C++ takes no name '2D'",
     "The header cannot declare 'a.2D': C++ takes no name '2D'"},
    {"an enumerator that starts with a digit", "a",
     R"(<enum name="Rank" type="INT8"><item name="1st" value="1"/></enum>)",
     "The header cannot declare 'a.Rank': C++ takes no name '1st'",
     "The header cannot declare 'a.Rank': C++ takes no name '1st'"},
    {"a template of the empty package named like a built-in type", "",
     R"(<template name="FLOAT"><attribute name="x" type="INT8"/></template>)",
     "The header cannot declare 'FLOAT': the namespace of the empty package holds the built-in type 'FLOAT'",
     "The header cannot declare 'FLOAT': the namespace of the empty package holds the built-in type 'FLOAT'"},
    {"a template of another package named like a built-in type", "a", R"(<template name="FLOAT"/>)", "", ""},
    {"a package with a keyword among its parts", "a.new", R"(<template name="R"/>)",
     "The header cannot declare 'a.new': C++ takes no name 'new'",
     "The header cannot declare 'a.new': C++ takes no name 'new'"},
};

// Loads each row as its own template file into a fresh registry, then runs the three generators
// over it. The rows share no state, so their order does not matter.
TEST(HeaderNames, EveryStyleRefusesNamesThatCPlusPlusReservesOrThatAnEnumeratorTakes)
{
    for (const NamesCase& c : kCases)
    {
        SCOPED_TRACE(c.mName);
        Testing::FileTree files;
        const std::string file =
            files.Write("n/Names.template", std::string("<?xml version=\"1.0\"?>\n<templates package=\"") +
                                                c.mPackage + "\">" + c.mTypes + "</templates>\n");
        ErrorManager errors;
        // Refusals are expected here, so the manager collects messages and does not print them.
        errors.SetVerbose(false);
        TemplateManager registry;
        registry.SetErrorManager(&errors);
        // The model itself must load. A fatal check ends the whole test and not just this row, so
        // a malformed row hides the rows after it.
        ASSERT_TRUE(registry.LoadTemplateFile(file.c_str()));
        // No message may be left over from loading; otherwise it could be taken for a refusal by a
        // generator.
        ASSERT_EQ(errors.GetErrorItemCount(1), 0u);

        // The position counts: the loop below takes index 2 as the wrapper style, so a generator
        // added before it would be given the wrong message.
        const std::unique_ptr<TypesCPPWriter> generators[] = {
            std::make_unique<TypesCPPWriter>(&registry),
            std::make_unique<BasePointerTypesCPPWriter>(&registry),
            std::make_unique<IValueTypesCPPWriter>(&registry)};
        // Comparing the pointers tells the wrapper generator from the two layout ones. The
        // generators share one registry and one error manager, so the outcome of each is checked
        // before the next one runs.
        for (const auto& generator : generators)
            Testing::ExpectHeaderOutcome(*generator, errors, file,
                                         generator == generators[2] ? c.mWrapperMessage : c.mLayoutMessage);
    }
}

} // namespace
} // namespace QuorAssets2009
