/*
 * Reads translation documents into the string table of the process-wide resource manager and
 * checks the entries and messages that result. Most tests go through Read, which parses a body
 * with a fresh reader; one calls the reader's element events directly, and one loads a file by
 * language code and then looks at the messages of an XML parser. The table and the resource path
 * outlive each test, so the fixture resets them.
 */
#include "foundation/ResourceManagerImpl.h"
#include "platform/Platform.h"
#include "xml/Recorders.h"
#include "xml/TSXMLContextParser.h"

#include <QuorAssets/foundation/ResourceManager.h>
#include <QuorAssets/xml/XMLParser.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Testing::MessageLog;
using Strings = std::vector<std::string>;
using Table = std::map<std::string, std::string, std::less<>>;

/// Each test starts and ends with an empty table: it is shared by the whole process.
class TranslationFile : public testing::Test
{
protected:
    void SetUp() override { Entries().clear(); }
    void TearDown() override
    {
        Entries().clear();
        // The path may still name a temporary folder that is already removed, and later tests must
        // not search there.
        ResourceManager::SetResourcePath(nullptr);
    }

    // The test's own access to the table, bypassing the manager's public calls, so entries can be
    // compared, planted and cleared directly.
    static Table& Entries() { return ResourceManagerAccess::Of(*ResourceManager::GetInstance()).mTable; }

    /// Reads `body`, after a header, into the table.
    bool Read(const std::string& body)
    {
        // With no parser handed in, the reader supplies its own, which GetParser returns below.
        TSXMLContextParser reader(ResourceManager::GetInstance(), nullptr);
        reader.GetParser()->SetErrorListener(&mMessages);
        // Makes the reader the one that receives the parser's events; without it Parse would
        // deliver nothing to the table.
        reader.Activate();
        return reader.GetParser()->Parse("fr.ts", ("<?xml version='1.0'?>" + body).c_str());
    }

    MessageLog mMessages;
};

TEST_F(TranslationFile, EachCompleteMessageBecomesAnEntry)
{
    EXPECT_TRUE(Read("<!DOCTYPE TS><TS><context><name>c</name>"
                     "<message><source>A</source><translation>1</translation></message>"
                     "<message><source>B</source><translation>2</translation></message>"
                     "<message><source>A</source><translation>3</translation></message>"
                     "<message><source>Empty</source><translation></translation></message>"
                     "<message><source>Alone</source></message>"
                     "<message><translation>orphan</translation></message>"
                     "</context></TS>"));
    // An entry needs both a source and a translation that is not empty, so "Empty", "Alone" and
    // "orphan" leave no trace and no message. A repeated source takes the later translation: A
    // goes from 1 to 3.
    EXPECT_EQ(Entries(), (Table{{"A", "3"}, {"B", "2"}}));
    EXPECT_EQ(mMessages.mMessages, Strings{});
}

TEST_F(TranslationFile, SourceOutsideAMessageIsEmptiedByTheNext)
{
    // The opening of the message clears the source kept so far, so T finds none to pair with and
    // "Stray" never becomes a key.
    EXPECT_TRUE(Read("<TS><source>Stray</source><message><translation>T</translation></message></TS>"));
    EXPECT_EQ(Entries(), Table{});
}

TEST_F(TranslationFile, NestedSourceIsReportedAndReadingGoesOn)
{
    EXPECT_TRUE(Read("<TS><message><source><source>Inner</source>\n</source><translation>T</translation>"
                     "</message></TS>"));
    EXPECT_EQ(Entries(), (Table{{"Inner", "T"}}));
    EXPECT_EQ(mMessages.mMessages, Strings{"1 2: Missing opening tag for <source> element"});
}

TEST_F(TranslationFile, SourceInsideTranslationStopsTheFile)
{
    // Unlike the nested source above, this ends the parse with false.
    EXPECT_FALSE(Read("<TS><message><translation><source>S</source></translation></message></TS>"));
    EXPECT_EQ(mMessages.mMessages,
              Strings{"1 1: The <translation> element is not allowed in the <source> element"});
}

TEST_F(TranslationFile, ElementsLeftOpenAreReported)
{
    // The XML reader keeps elements nested; these are the reader's own checks.
    struct Case
    {
        // Names opened in order before the end event, all on one reader.
        Strings mBegins;
        const char* mEnd;
        bool mResult;
        // Expected messages from the begin and end events together, in the order they are
        // reported.
        Strings mMessages;
    } cases[] = {
        {{"message", "source"},
         "message",
         false,
         {"1 1: Missing closing </source> element before closing <message> element"}},
        {{"message", "translation"},
         "message",
         false,
         {"1 1: Missing closing </translation> element before closing <message> element"}},
        {{"translation"},
         "source",
         false,
         {"1 1: Missing closing </translation> element  before closing <source> element",
          "1 1: Missing opening tag for <source> element"}},
        {{"source"},
         "translation",
         false,
         {"1 1: Missing closing </source> element before closing <translation> element",
          "1 1: Missing opening tag for <translation> element"}},
        {{"source", "message"},
         "message",
         false,
         {"1 1: The <translation> element is not allowed in the <source> element",
          "1 1: Missing closing </source> element before closing <message> element"}},
    };
    for (const Case& c : cases)
    {
        MessageLog messages;
        // A new reader for each case, since an element left open by one would change the result of
        // the next. It needs no Activate because the events are passed to it by hand.
        TSXMLContextParser reader(ResourceManager::GetInstance(), nullptr);
        reader.GetParser()->SetErrorListener(&messages);
        for (const std::string& name : c.mBegins)
            reader.OnBeginElement(name.c_str());
        // Only the end event's result is compared; those of the begin events are ignored, so the
        // last case goes on after its begin event has reported an error.
        EXPECT_EQ(reader.OnEndElement(c.mEnd), c.mResult) << c.mEnd;
        EXPECT_EQ(messages.mMessages, c.mMessages) << c.mEnd;
    }
    EXPECT_EQ(Entries(), Table{});
}

TEST_F(TranslationFile, LoadLanguageReplacesTheTableFromTheResourceFolder)
{
    Testing::TemporaryFile file(
        "QuorAssets_xx.ts", "<?xml version='1.0' encoding='utf-8'?>\n<TS>\n<message>\n"
                            "<source>Missing equal operator</source>\n"
                            "<translation>Op\xC3\xA9rateur manquant</translation>\n</message>\n<message>\n"
                            "<source>Element opened on line %1% has no closing bracket</source>\n"
                            "<translation>Ligne %2% %3%</translation>\n</message>\n</TS>\n");
    // Planted to show that loading replaces the table: the size below is 2, not 3.
    Entries().emplace("old", "entry");
    ResourceManager::SetResourcePath(file.Folder().c_str());
    ASSERT_TRUE(ResourceManager::LoadLanguage("xx"));
    EXPECT_EQ(Entries().size(), 2u);

    // A translation whose placeholders do not fit gives way to the English text.
    MessageLog messages;
    XMLParser parser(&messages);
    // The attribute b has no equal sign and c is never closed, which raises the two messages
    // translated above. The second translation asks for %2% and %3%, but the English text has only
    // %1%.
    EXPECT_FALSE(parser.Parse("doc", "<?xml?><a b/><c"));
    EXPECT_EQ(messages.mMessages, (Strings{"1 1: Op\xC3\xA9rateur manquant",
                                           "1 1: Element opened on line 1 has no closing bracket"}));

    EXPECT_FALSE(ResourceManager::LoadLanguage("yy"));
    // The failed load has still emptied the table, so the lookup below falls back to the English
    // key itself.
    EXPECT_EQ(Entries(), Table{});
    EXPECT_STREQ(ResourceManager::GetString("Missing equal operator"), "Missing equal operator");
}

TEST(TranslationFilePath, JoinsFolderAndFileName)
{
    const std::string separator(1, Platform::kPathSeparator);
    EXPECT_EQ(TranslationFilePath("res", "de"), "res" + separator + "QuorAssets_de.ts");
    // A folder that already ends in the separator gets no second one, and an empty folder gets
    // none at all, which leaves a relative name.
    EXPECT_EQ(TranslationFilePath("res" + separator, "de"), "res" + separator + "QuorAssets_de.ts");
    EXPECT_EQ(TranslationFilePath("", "fr_CA"), "QuorAssets_fr_CA.ts");
}

} // namespace
} // namespace QuorAssets2009
