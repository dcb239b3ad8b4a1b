/*
 * Checks the exact text XMLWriter puts into a string stream, and once feeds that text back through
 * XMLParser. The tests share one order of calls: Open with a stream and a header flag, nested
 * element calls, then Close, and only then is the stream compared. Each stream is declared before
 * its writer, so it outlives it.
 */
#include "xml/Recorders.h"

#include <QuorAssets/xml/XMLParser.h>
#include <QuorAssets/xml/XMLWriter.h>

#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <string>

namespace QuorAssets2009
{
namespace
{

// Expected only where Open gets true. The line feed after it comes with the first node, so output
// without a header still begins with a line feed.
constexpr const char* kHeader = "<?xml version='1.0' encoding='UTF-8'?>";

TEST(XMLWriter, IndentsElementsByTabs)
{
    std::ostringstream out;
    XMLWriter writer;
    writer.Open(&out, true);
    writer.WriteOpeningElement("a");
    writer.WriteAttribute("x", 1);
    writer.WriteOpeningElement("b");
    writer.WriteText("t");
    writer.WriteClosingElement();
    writer.WriteComment("note");
    writer.WriteOpeningElement("c");
    writer.WriteAttribute("y", "2");
    writer.WriteClosingElement();
    writer.WriteClosingElement();
    writer.Close();
    // An element holding only text ends on the same line, one holding elements ends on its own
    // line at its own depth, and one without content shrinks to '/>'.
    EXPECT_EQ(out.str(), std::string(kHeader) + "\n<a x='1'>\n\t<b>t</b>\n\t<!--note-->\n\t<c y='2'/>\n</a>");
}

TEST(XMLWriter, AttributesOnlyWhileTheStartTagIsOpen)
{
    std::ostringstream out;
    XMLWriter writer;
    writer.Open(&out, false);
    writer.WriteOpeningElement("e");
    // A null value drops the whole attribute, name included.
    writer.WriteAttribute("gone", static_cast<const char*>(nullptr));
    writer.WriteAttribute("i", -5);
    writer.WriteAttribute("d", 0.1);
    // Six significant digits are kept, so 1234567 becomes 1.23457e+06.
    writer.WriteAttribute("big", 1234567.0);
    writer.WriteText("x");
    // The text has already ended the start tag with '>', so this call writes nothing.
    writer.WriteAttribute("late", "1");
    writer.Close();
    EXPECT_EQ(out.str(), "\n<e i='-5' d='0.1' big='1.23457e+06'>x</e>");
}

TEST(XMLWriter, WritesNumbersAsTheReaderReadsThemWhateverTheLocale)
{
    // A stream takes the global locale, which a program may have set to one that groups digits.
    struct Grouping : std::numpunct<char>
    {
        char do_thousands_sep() const override { return ','; }
        // The byte value 3, not the digit, sets the group size: 4096 would come out as 4,096.
        std::string do_grouping() const override { return "\3"; }
        char do_decimal_point() const override { return ','; }
    };
    std::ostringstream out;
    // The locale owns the facet and deletes it. Only this stream is imbued, so other tests keep
    // their locale.
    out.imbue(std::locale(std::locale::classic(), new Grouping));
    XMLWriter writer;
    writer.Open(&out, false);
    writer.WriteOpeningElement("e");
    writer.WriteAttribute("i", 4096);
    writer.WriteAttribute("d", 1234.5);
    writer.WriteAttribute("big", -1234567.0);
    writer.Close();
    EXPECT_EQ(out.str(), "\n<e i='4096' d='1234.5' big='-1.23457e+06'/>");
}

TEST(XMLWriter, EscapesWhatTheReaderDecodes)
{
    const std::string special = "<&>\"' plain";
    std::ostringstream out;
    XMLWriter writer;
    writer.Open(&out, true);
    writer.WriteComment("a > b");
    writer.WriteOpeningElement("e");
    writer.WriteAttribute("v", special.c_str());
    writer.WriteText(special.c_str());
    writer.Close();
    EXPECT_EQ(out.str(),
              std::string(kHeader) +
                  "\n<!--a &gt; b-->\n<e v='&lt;&amp;&gt;&quot;&apos; plain'>&lt;&amp;&gt;&quot;&apos; "
                  "plain</e>");

    Testing::EventLog events;
    events.mAttributes = {"v"};
    XMLParser parser(nullptr);
    parser.SetXMLListener(&events);
    ASSERT_TRUE(parser.Parse("written", out.str().c_str()));
    // The line feeds before the comment and before <e> come back as texts of their own.
    EXPECT_EQ(events.mEvents, (std::vector<std::string>{"text \n", "comment a > b", "text \n",
                                                        "<e> v=" + special, "text " + special, "</e>"}));
}

TEST(XMLWriter, CloseEndsEveryOpenElementAndEachOpenStartsAfresh)
{
    std::ostringstream first;
    std::ostringstream second;
    XMLWriter writer;
    writer.Open(&first, false);
    writer.WriteOpeningElement("a");
    writer.WriteOpeningElement("b");
    writer.WriteOpeningElement("c");
    writer.WriteText("t");
    writer.Open(&second, false); // Closes the first document.
    writer.WriteOpeningElement("d");
    writer.Close();
    writer.WriteOpeningElement("ignored");
    EXPECT_EQ(first.str(), "\n<a>\n\t<b>\n\t\t<c>t</c>\n\t</b>\n</a>");
    EXPECT_EQ(second.str(), "\n<d/>");
}

} // namespace
} // namespace QuorAssets2009
