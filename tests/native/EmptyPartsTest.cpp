// A compiler never puts two objects of one class at the same address, so where an image puts two records
// without members at one place (a parent that takes no room, held again at the start of a member or of
// another parent), a class would move one of them: the layout styles refuse such a record.

#include "native/support/HeaderRefusals.h"
#include "support/FileTree.h"

#include <QuorAssets/QuorAssets.h>

#include <gtest/gtest.h>

#include <string>

namespace QuorAssets2009
{
namespace
{

struct EmptyPartsCase
{
    const char* mName;
    const char* mTemplates;
    /// Empty where the headers are written.
    const char* mMessage;
};

const EmptyPartsCase kCases[] = {
    {"a member starts with the empty parent of its holder",
     R"(<template name="Outer"><extends template="a.Empty"/><attribute name="held" type="a.Inner"/></template>)",
     "The header cannot declare 'a.Outer': the image puts two of 'a.Empty', which takes no room, at one place"},
    {"a member after another keeps its empty parent apart",
     R"(<template name="Outer"><extends template="a.Empty"/><attribute name="first" type="INT32"/>
        <attribute name="held" type="a.Inner"/></template>)",
     ""},
    {"the second parent of a diamond starts where the first, which takes no room, lies",
     R"(<template name="Bare"><extends template="a.Empty"/></template>
        <template name="Outer"><extends template="a.Bare"/><extends template="a.Inner"/></template>)",
     "The header cannot declare 'a.Outer': the image puts two of 'a.Empty', which takes no room, at one place"},
    {"the second parent of a diamond holds more empty parts than the first",
     R"(<template name="Bare"><extends template="a.Empty"/></template>
        <template name="Outer"><extends template="a.Inner"/><extends template="a.Bare"/></template>)",
     "The header cannot declare 'a.Outer': the image puts two of 'a.Empty', which takes no room, at one place"},
};

TEST(EmptyParts, LayoutStylesRefuseTwoAtOnePlace)
{
    for (const EmptyPartsCase& c : kCases)
    {
        SCOPED_TRACE(c.mName);
        Testing::FileTree files;
        const std::string file = files.Write("a/Parts.template", std::string(R"(<?xml version="1.0"?>
<templates package="a">
    <template name="Empty"/>
    <template name="Inner"><extends template="a.Empty"/><attribute name="value" type="INT32"/></template>
    )") + c.mTemplates + "\n</templates>");
        ErrorManager errors;
        errors.SetVerbose(false);
        TemplateManager registry;
        registry.SetErrorManager(&errors);
        ASSERT_TRUE(registry.LoadTemplateFile(file.c_str()));
        ASSERT_EQ(errors.GetErrorItemCount(1), 0u);

        TypesCPPWriter layout(&registry);
        BasePointerTypesCPPWriter context(&registry);
        for (TypesCPPWriter* generator : {&layout, static_cast<TypesCPPWriter*>(&context)})
            Testing::ExpectHeaderOutcome(*generator, errors, file, c.mMessage);
    }
}

} // namespace
} // namespace QuorAssets2009
