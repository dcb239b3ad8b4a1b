#include "support/FileTree.h"

#include <QuorAssets/files/readers/TemplatesXMLContextParser.h>
#include <QuorAssets/foundation/ErrorItem.h>
#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/xml/XMLParser.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Strings = std::vector<std::string>;

constexpr const char* kHeader = "<?xml version='1.0'?>\n";

/// A registry over a temporary search path, with an error manager that keeps every message as
/// "level line: text".
struct Library
{
    Library()
    {
        mManager.SetErrorManager(&mErrors);
        mManager.AddSearchPath(mTree.MakeFolder("lib").c_str(), false);
    }

    std::string Write(const std::string& relative, const std::string& body) const
    {
        return mTree.Write("lib/" + relative, kHeader + body);
    }

    Strings Messages()
    {
        Strings messages;
        for (std::size_t i = 0; i < mErrors.GetErrorItemCount(0xFFFF); ++i)
        {
            ErrorItem& item = *mErrors.GetErrorItemAt(i);
            messages.push_back(std::to_string(item.GetErrorLevel()) + " " +
                               std::to_string(item.GetLineNumber()) + ": " + item.GetErrorMessage());
        }
        return messages;
    }

    Testing::FileTree mTree;
    ErrorManager mErrors;
    TemplateManager mManager;
};

/// The last element of each fixture: its warning shows that the load went on to the end.
constexpr const char* kSentinel = "<after/>";
constexpr const char* kWentOn = "Unknown XML tag 'after', skipping element.";

TEST(TemplatesXMLContextParser, MessagesOfTheFileRoot)
{
    struct Case
    {
        const char* mBody;
        int mLevel;
        int mLine;
        const char* mText;
        bool mGoesOn;
    } cases[] = {
        // The header takes the first line.
        {"<templates>\n<using package='nowhere'/>", 1, 3, "Package not found: nowhere", true},
        {"<templates>\n<strange><template name='T'/></strange>", 2, 3,
         "Unknown XML tag 'strange', skipping element.", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mBody);
        Library library;
        const std::string file =
            library.Write("t.template", std::string(c.mBody) + "\n" + kSentinel + "</templates>");
        const bool loaded = library.mManager.LoadTemplateFile(file.c_str());
        Strings expected{std::to_string(c.mLevel) + " " + std::to_string(c.mLine) + ": " + c.mText};
        if (c.mGoesOn)
            expected.push_back("2 " + std::to_string(c.mLine + 1) + ": " + kWentOn);
        EXPECT_EQ(library.Messages(), expected);
        EXPECT_EQ(loaded, c.mGoesOn);
    }
}

TEST(TemplatesXMLContextParser, PackageAndUsingElementsMakeTheUsingList)
{
    TemplateManager manager;
    TemplatesXMLContextParser reader(&manager, static_cast<XMLParser*>(nullptr));
    reader.Activate();
    ASSERT_TRUE(reader.GetParser()->Parse(
        "t.template",
        "<?xml?><templates package='a.b'><using package='c'/><using package='c'/><using package=''/>"
        "<using/></templates>"));
    EXPECT_EQ(reader.GetPackage().View(), "a.b");
    const Vector<String>* usings = reader.GetUsingPackages();
    ASSERT_NE(usings, nullptr);
    Strings names;
    for (const String& name : *usings)
        names.emplace_back(name.View());
    EXPECT_EQ(names, (Strings{"", "a.b", "c"}));

    reader.Init();
    EXPECT_EQ(reader.GetUsingPackages(), nullptr);
    EXPECT_EQ(reader.GetPackage().View(), "");
}

TEST(TemplatesXMLContextParser, AFileWithoutPackageHasNoUsingList)
{
    TemplateManager manager;
    TemplatesXMLContextParser reader(&manager, static_cast<XMLParser*>(nullptr));
    reader.Activate();
    ASSERT_TRUE(reader.GetParser()->Parse("t.template", "<?xml?><templates package=''></templates>"));
    EXPECT_EQ(reader.GetUsingPackages(), nullptr);
}

TEST(TemplatesXMLContextParser, AUsingPackageIsReadBeforeTheNextElement)
{
    Library library;
    library.Write("c/one.template", "<templates>\n\n<first/></templates>");
    const std::string file =
        library.Write("t.template", "<templates>\n<using package='c'/>\n<second/></templates>");
    EXPECT_TRUE(library.mManager.LoadTemplateFile(file.c_str()));
    EXPECT_EQ(library.Messages(), (Strings{"2 4: Unknown XML tag 'first', skipping element.",
                                           "2 4: Unknown XML tag 'second', skipping element."}));
}

TEST(TemplatesXMLContextParser, WithoutSearchPathsNoPackageIsMissing)
{
    Library library;
    const std::string file = library.Write("t.template", "<templates><using package='c'/></templates>");
    TemplateManager noSearchPath;
    ErrorManager errors;
    noSearchPath.SetErrorManager(&errors);
    EXPECT_TRUE(noSearchPath.LoadTemplateFile(file.c_str()));
    EXPECT_EQ(errors.GetErrorItemCount(0xFFFF), 0u);
}

TEST(TemplatesXMLContextParser, AnAssetsDocumentIsSkippedWithOneWarning)
{
    Library library;
    const std::string file =
        library.Write("t.template", "<assets><asset name='a' type='INT32' value='1'/></assets>");
    EXPECT_TRUE(library.mManager.LoadTemplateFile(file.c_str()));
    EXPECT_EQ(library.Messages(), (Strings{"2 2: Unknown XML tag 'assets', skipping element."}));
}

TEST(TemplateManagerLoading, AFileIsReadOnceAndCountsAsLoadedEvenWhenItFails)
{
    Library library;
    const std::string faulty = library.Write("Faulty.template", "<templates><open></templates>");
    EXPECT_FALSE(library.mManager.LoadTemplateFile(faulty.c_str()));
    const std::size_t reported = library.Messages().size();
    EXPECT_GT(reported, 0u);
    // The set of loaded files ignores letter case; the name on disk is what is read.
    EXPECT_TRUE(library.mManager.LoadTemplateFile(library.mTree.Path("lib/faulty.template").c_str()));
    EXPECT_TRUE(library.mManager.LoadTemplateFile(faulty.c_str()));
    EXPECT_EQ(library.Messages().size(), reported);

    const std::string good = library.Write("Good.template", "<templates>\n<x/></templates>");
    EXPECT_TRUE(library.mManager.LoadTemplateFile(good.c_str()));
    EXPECT_TRUE(library.mManager.LoadTemplateFile(good.c_str()));
    EXPECT_EQ(library.Messages().size(), reported + 1);
    EXPECT_STREQ(library.mErrors.GetErrorItemAt(reported)->GetSourceName(), good.c_str());
}

TEST(TemplateManagerLoading, APackageLoadOffersOnlyTemplateFiles)
{
    Library library;
    library.Write("p/a.template", "<templates><x/></templates>");
    library.Write("p/b.asset", "<assets><y/></assets>");
    EXPECT_TRUE(library.mManager.LoadPackage("p"));
    EXPECT_EQ(library.Messages(), (Strings{"2 2: Unknown XML tag 'x', skipping element."}));
    EXPECT_FALSE(library.mManager.LoadPackage("q"));
}

TEST(TemplateManagerLoading, APackageWhoseFilesUseItIsReadOnce)
{
    Library library;
    for (const char* name : {"a", "b", "c"})
        library.Write(std::string("p/") + name + ".template",
                      std::string("<templates>\n<using package='p'/>\n<") + name + "/></templates>");
    EXPECT_TRUE(library.mManager.LoadPackage("p"));
    Strings messages = library.Messages();
    std::sort(messages.begin(), messages.end());
    Strings expected;
    for (const char* name : {"a", "b", "c"})
        expected.push_back(std::string("2 4: Unknown XML tag '") + name + "', skipping element.");
    EXPECT_EQ(messages, expected);
    EXPECT_TRUE(library.mManager.LoadPackage("p"));
    EXPECT_EQ(library.Messages().size(), 3u);
}

} // namespace
} // namespace QuorAssets2009
