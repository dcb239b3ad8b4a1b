/*
 * Loads small template files that use each other in every order and checks that the order leaves
 * no trace in the model or the messages. LoadInOrder writes a case's files into a fresh
 * TemplateFiles, loads them one by one and hands back a dump of the model with the messages; the
 * first test compares these pairs over all permutations. The other two tests start from a single
 * load that pulls in the rest, and check when unknown names are given up on and in what order
 * nested files report.
 */
#include "files/TemplateFiles.h"
#include "support/ModelDump.h"

#include <QuorAssets/model/types/CustomType.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Testing::Reported;
using Testing::TemplateFiles;

/// Files whose packages use each other, each read in the middle of another whichever is loaded first.
struct Case
{
    // Printed with failed checks, as all cases run in one loop. The unnamed namespace matters
    // here: LoadOutcomeTest.cpp has its own Case with other members, and in a shared namespace the
    // two would clash.
    const char* mWhat;
    // Path and text of each file. A load order is a list of indexes into this vector, so a file's
    // position is its number in a failure message.
    std::vector<std::pair<std::string, std::string>> mFiles;
};

/// The model and the messages after loading `c`'s files in `order`, each with `LoadTemplateFile`.
std::pair<std::string, std::vector<Reported>> LoadInOrder(const Case& c,
                                                          const std::vector<std::size_t>& order)
{
    // A new fixture for each order, or the files of the previous order would already be loaded.
    TemplateFiles files;
    // All files must be written before the first load, since that load already reads others
    // through their <using> elements.
    for (const auto& [name, text] : c.mFiles)
        files.Write(text, name);
    // By its turn a file may have been read in the middle of an earlier one, and loading it must
    // still answer true. EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that
    // returns a value.
    for (const std::size_t index : order)
        EXPECT_TRUE(files.mManager.LoadTemplateFile(files.mTree.Path(c.mFiles[index].first).c_str()))
            << c.mWhat;
    return {Testing::DumpModel(files.mManager, files.mTree.Path()), files.Messages()};
}

TEST(LoadOrder, FilesThatUseEachOtherGiveTheSameModelWhicheverIsReadFirst)
{
    // Each case has a cycle of <using> elements. In the ring, A holds c.C[2], B holds a.A and C
    // holds just a pointer, b.B*; with a plain b.B there, A would contain itself, and a circular
    // attribute is refused.
    const Case cases[] = {
        {"a reference to a template of the file that pulled the file in",
         {{"a/a.template", "<templates package='a'>\n<using package='b'/>\n<template name='A'>\n"
                           "<attribute name='b' type='b.B*'/>\n</template>\n</templates>\n"},
          {"b/b.template", "<templates package='b'>\n<using package='a'/>\n<template name='B'>\n"
                           "<attribute name='a' type='a.A*'/>\n<attribute name='n' type='a.N'/>\n"
                           "</template>\n</templates>\n"},
          {"a/n.template", "<templates package='a'>\n<type name='N' type='INT16'/>\n</templates>\n"}}},
        {"three packages in a ring, each naming the one before it",
         {{"a/a.template", "<templates package='a'>\n<using package='b'/>\n<template name='A'>\n"
                           "<attribute name='c' type='c.C[2]'/>\n</template>\n</templates>\n"},
          {"b/b.template", "<templates package='b'>\n<using package='c'/>\n<template name='B'>\n"
                           "<attribute name='a' type='a.A'/>\n</template>\n</templates>\n"},
          {"c/c.template", "<templates package='c'>\n<using package='a'/>\n<template name='C'>\n"
                           "<attribute name='b' type='b.B*'/>\n</template>\n</templates>\n"}}},
        {"values of a type whose members the other file settles",
         {{"a/a.template", "<templates package='a'>\n<using package='b'/>\n<type name='N' type='INT32'/>\n"
                           "<template name='A'>\n<attribute name='b' type='b.B'>\n<defaultvalue>"
                           "<attribute property='n' value='7'/><attribute property='m' value='3'/>"
                           "</defaultvalue>\n</attribute>\n</template>\n</templates>\n"},
          {"b/b.template", "<templates package='b'>\n<using package='a'/>\n<template name='B'>\n"
                           "<attribute name='n' type='a.N' defaultvalue='5'/>\n"
                           "<attribute name='m' type='a.N[1]'/>\n</template>\n</templates>\n"}}},
        {"a value of a parent named ahead, which the other file defines",
         {{"a/a.template", "<templates package='a'>\n<using package='b'/>\n<template name='P'>\n"
                           "<attribute name='x' type='INT8' defaultvalue='1'/>\n</template>\n</templates>\n"},
          {"b/b.template", "<templates package='b'>\n<using package='a'/>\n<template name='C'>\n"
                           "<extends template='a.P'/>\n</template>\n<template name='H'>\n"
                           "<attribute name='c' type='a.P'>\n<defaultvalue>"
                           "<attribute property='x' value='9'/></defaultvalue>\n</attribute>\n"
                           "</template>\n</templates>\n"}}},
        {"values of a relation whose parent the other file defines",
         {{"a/a.template", "<templates package='a'>\n<using package='b'/>\n<template name='P'>\n"
                           "<attribute name='x' type='INT8' defaultvalue='1'/>\n</template>\n</templates>\n"},
          {"b/b.template", "<templates package='b'>\n<using package='a'/>\n"
                           "<directed_relation name='D'>\n<extends template='a.P'/>\n</directed_relation>\n"
                           "<template name='H'>\n<attribute name='d' type='b.D'>\n<defaultvalue>"
                           "<attribute property='x' value='9'/></defaultvalue>\n<minvalue/>\n</attribute>\n"
                           "</template>\n</templates>\n"}}},
        {"a view and a binding set of a template whose parent the other file defines",
         {{"a/a.template", "<templates package='a'>\n<using package='b'/>\n<template name='P'>\n"
                           "<attribute name='x' type='INT8'/>\n</template>\n</templates>\n"},
          {"b/b.template", "<templates package='b'>\n<using package='a'/>\n<template name='C'>\n"
                           "<extends template='a.P'/>\n</template>\n<!--about V-->\n"
                           "<view name='V' template='b.C'>\n<property name='x'><label>X</label></property>\n"
                           "</view>\n<bindingset name='B' template='b.C'>\n"
                           "<binding property='x' condition='.*'/>\n</bindingset>\n</templates>\n"}}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::size_t> order(c.mFiles.size());
        // Ascending indexes are the first permutation in sorted order. From any other start,
        // std::next_permutation would skip the orders before it.
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        const auto first = LoadInOrder(c, order);
        EXPECT_EQ(first.second, std::vector<Reported>{}) << c.mWhat;
        // Comparing the orders with each other would pass if every order left the same name
        // unresolved, so the reference dump is also searched for the word "custom".
        EXPECT_EQ(first.first.find("custom"), std::string::npos) << c.mWhat << "\n" << first.first;
        // Turns false once it wraps round to ascending order: two files give one further order,
        // three files give five.
        while (std::next_permutation(order.begin(), order.end()))
        {
            const auto other = LoadInOrder(c, order);
            EXPECT_EQ(other.second, std::vector<Reported>{}) << c.mWhat;
            // order[1] exists because each case has at least two files; with three, the last is
            // the one not printed.
            EXPECT_EQ(other.first, first.first) << c.mWhat << ", files in order " << order[0] << order[1];
        }
    }
}

TEST(LoadOrder, ANameThatNoFileOfTheLoadDefinesIsReportedOnceAtItsLine)
{
    TemplateFiles files;
    files.Write("<templates package='a'>\n<using package='b'/>\n<template name='A'/>\n</templates>\n",
                "a/a.template");
    // Nothing defines a.Nothing or x.y, while a.A comes from the file that is still being read
    // when this one asks for it.
    files.Write("<templates package='b'>\n<using package='a'/>\n<template name='B'>\n"
                "<attribute name='x' type='a.Nothing'/>\n<attribute name='y' type='x.y'/>\n"
                "<attribute name='z' type='a.A'/>\n</template>\n</templates>\n",
                "b/b.template");
    // Just a/a.template is loaded by name; its <using> brings in b/b.template.
    EXPECT_TRUE(files.mManager.LoadTemplateFile(files.mTree.Path("a/a.template").c_str()));
    // Given up on once every file is read, as at the end of the file that used them.
    const std::vector<Reported> expected = {
        {2, 10, "Unknown type 'a.Nothing', creating custom type dynamically"},
        {2, 10, "Unknown type 'x.y', creating custom type dynamically"}};
    EXPECT_EQ(files.Messages(), expected);
    EXPECT_NE(dynamic_cast<const CustomType*>(files.GetAttribute("b.B", "x")->GetType()), nullptr);
    // Pointer equality shows that z got the template itself, not a custom type made while a.A was
    // still unknown.
    EXPECT_EQ(files.GetAttribute("b.B", "z")->GetType(), files.GetTemplate("a.A"));
}

TEST(LoadOrder, MessagesOfFilesInsideOneAnotherComeOnceEachInTheOrderOfTheFiles)
{
    // File i names a type that nothing defines (so its messages are held until its end), says something,
    // makes file i + 1 be read, and says something again.
    constexpr int kFiles = 1000;
    TemplateFiles files;
    const auto note = [](const char* which, int i) {
        return "Unknown XML tag '" + std::string(which) + std::to_string(i) + "', skipping element.";
    };
    for (int i = 0; i < kFiles; ++i)
    {
        std::string text = "<templates package='p'>\n<template name='T" + std::to_string(i) +
                           "'><attribute name='m' type='p.Missing'/></template>\n<a" + std::to_string(i) +
                           "/>\n";
        // The view names a template of the next file, which is therefore read before the rest of
        // this one. The last file has no view, which ends the nesting 1000 files deep.
        if (i + 1 < kFiles)
            text += "<view name='V' template='p.T" + std::to_string(i + 1) + "'/>\n";
        text += "<b" + std::to_string(i) + "/>\n</templates>\n";
        // The path p/T0.template mirrors the name p.T0, which is all that the load or the view
        // gives to find the file by.
        files.Write(text, "p/T" + std::to_string(i) + ".template");
    }
    EXPECT_TRUE(files.mManager.LoadTemplate("p.T0", nullptr));

    std::vector<std::string> expected;
    // On the way in, each file speaks before it opens the next: a0, a1, up to a999.
    for (int i = 0; i < kFiles; ++i)
        expected.push_back(note("a", i));
    // On the way out the innermost file ends first, so i runs from 999 down to 0. With two files
    // the whole list would be a0, a1, b1, p.Missing, b0, p.Missing; with 1000 it has 3000 entries.
    for (int i = kFiles; i-- > 0;)
    {
        expected.push_back(note("b", i));
        expected.push_back("Unknown type 'p.Missing', creating custom type dynamically");
    }
    std::vector<std::string> messages;
    for (const Reported& message : files.Messages())
        messages.push_back(message.mText);
    EXPECT_EQ(messages, expected);
}

} // namespace
} // namespace QuorAssets2009
