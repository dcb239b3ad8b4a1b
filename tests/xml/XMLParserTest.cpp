#include "support/Seeds.h"
#include "xml/Recorders.h"
#include "xml/XMLParserAccess.h"

#include <QuorAssets/xml/XMLParser.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Testing::EventLog;
using Testing::MessageLog;
using Testing::TemporaryFile;
using Strings = std::vector<std::string>;

constexpr const char* kHeader = "<?xml version='1.0'?>";

/// What reading one document gave.
struct Outcome
{
    bool mResult;
    Strings mEvents;
    Strings mMessages;
};

Outcome Read(const std::string& text, Strings attributes = {}, bool withLines = false)
{
    MessageLog messages;
    EventLog events;
    events.mAttributes = std::move(attributes);
    events.mWithLines = withLines;
    XMLParser parser(&messages);
    parser.SetXMLListener(&events);
    const bool result = parser.Parse("doc.xml", text.c_str());
    return {result, events.mEvents, messages.mMessages};
}

Outcome ReadBody(const std::string& body, Strings attributes = {})
{
    return Read(kHeader + body, std::move(attributes));
}

TEST(XMLParser, HeaderIsRequired)
{
    struct Case
    {
        const char* mText;
        bool mResult;
        const char* mMessage;
    } cases[] = {
        {"<?xml version='1.0' encoding='UTF-8'?>", true, nullptr},
        {"\xEF\xBB\xBF\n\n<?XML?>", true, nullptr}, // What stands before it is ignored.
        {"<?xml?> trailing text", true, nullptr},
        {"", false, "1 1: Missing XML header element"},
        {"plain\ntext", false, "1 2: Missing XML header element"},
        {"<?xm?>", false, "1 1: Invalid XML header element"},
        {"<?xml version='1.0'>", false, "1 1: Invalid XML header element"},
        {"<root/>", false, "1 1: Invalid XML header element"},
        {"<?xml version='1.0'?", false, "1 1: Invalid XML header element"},
    };
    for (const Case& c : cases)
    {
        const Outcome outcome = Read(c.mText);
        EXPECT_EQ(outcome.mResult, c.mResult) << c.mText;
        EXPECT_EQ(outcome.mEvents, Strings{}) << c.mText;
        EXPECT_EQ(outcome.mMessages, c.mMessage ? Strings{c.mMessage} : Strings{}) << c.mText;
    }
}

TEST(XMLParser, DeliversEventsInDocumentOrder)
{
    const Outcome outcome = ReadBody("<a x='1'>hi<b/></a>", {"x"});
    EXPECT_TRUE(outcome.mResult);
    EXPECT_EQ(outcome.mEvents, (Strings{"<a> x=1", "text hi", "<b>", "</b>", "</a>"}));
    EXPECT_EQ(outcome.mMessages, Strings{});
}

TEST(XMLParser, EventsCarryTheLineOfTheirLastCharacter)
{
    // Lines are counted in place while entities and names are cut out of the text; none may be lost
    // or counted twice.
    const Outcome outcome = Read("<?xml?>\n<a\nx='&amp;\n'>&lt;\n\n<!--\n&gt;-->\n</a\n>", {"x"}, true);
    EXPECT_TRUE(outcome.mResult);
    EXPECT_EQ(outcome.mEvents,
              (Strings{"2 text \n", "4 <a> x=&\n", "6 text <\n\n", "7 comment \n>", "8 text \n", "9 </a>"}));
}

TEST(XMLParser, ReadsAttributesSeparatedByAnyWhiteSpace)
{
    const Strings names{"a", "b", "c"};
    EXPECT_EQ(ReadBody("<e  a = '1'  b =\"2\"/>", names).mEvents, (Strings{"<e> a=1 b=2", "</e>"}));
    EXPECT_EQ(ReadBody("<e a='1'\tb='2'\r\nc='3'\n/>", names).mEvents, (Strings{"<e> a=1 b=2 c=3", "</e>"}));
    EXPECT_EQ(ReadBody("<e\ta='1'b='2'></e>", names).mEvents, (Strings{"<e> a=1 b=2", "</e>"}));
    // Of a repeated name the first counts; the other quote and line breaks belong to the value.
    EXPECT_EQ(ReadBody("<e a='1' b=\"it's\nok\" a='2'/>", names).mEvents,
              (Strings{"<e> a=1 b=it's\nok", "</e>"}));
    // The five entities; anything else after '&' stays.
    EXPECT_EQ(ReadBody("<e a='&lt;&amp;&gt;&quot;&apos;' b='&#65;&amp;amp;&' c='&am'/>", names).mEvents,
              (Strings{"<e> a=<&>\"' b=&#65;&amp;& c=&am", "</e>"}));
}

TEST(XMLParser, FaultyAttributeEndsTheListButNotTheElement)
{
    struct Case
    {
        const char* mBody;
        const char* mBegin;
        const char* mMessage;
    } cases[] = {
        {"<e a='1' b/>", "<e> a=1", "1 1: Missing equal operator"},
        {"<e a='1' b c='3'/>", "<e> a=1", "1 1: Missing equal operator"},
        {"<e a='1' b=2 c='3'/>", "<e> a=1", "1 1: Missing beginning quote"},
        {"<e a='1' b='2/>", "<e> a=1", "1 1: Missing closing quote"},
        // The same where the tag's '>' ends the name or the blanks after '='.
        {"<e a='1' bb></e>", "<e> a=1", "1 1: Missing equal operator"},
        {"<e a='1' b= ></e>", "<e> a=1", "1 1: Missing beginning quote"},
    };
    for (const Case& c : cases)
    {
        const Outcome outcome = ReadBody(c.mBody, {"a", "b", "c"});
        EXPECT_TRUE(outcome.mResult) << c.mBody;
        EXPECT_EQ(outcome.mEvents, (Strings{c.mBegin, "</e>"})) << c.mBody;
        EXPECT_EQ(outcome.mMessages, Strings{c.mMessage}) << c.mBody;
    }
    // A lone last character is ignored, and so is what cannot start a name.
    EXPECT_EQ(ReadBody("<e a='1' -x='2'/>", {"a", "x"}).mMessages, Strings{});
}

TEST(XMLParser, CommentsDeclarationsAndInstructions)
{
    Outcome outcome = ReadBody("<!-- a > b &amp; c --><!DOCTYPE x><r/>");
    EXPECT_TRUE(outcome.mResult);
    EXPECT_EQ(outcome.mEvents, (Strings{"comment  a > b & c ", "<r>", "</r>"}));

    // An instruction reads as a start tag without a name, whose target is an attribute without a value.
    // It ends at once, so that what follows it is read whoever skips it.
    outcome = ReadBody("<?pi?><r/>");
    EXPECT_TRUE(outcome.mResult);
    EXPECT_EQ(outcome.mEvents, (Strings{"<>", "</>", "<r>", "</r>"}));
    EXPECT_EQ(outcome.mMessages, Strings{"1 1: Missing equal operator"});
}

TEST(XMLParser, EndTagMayEndInWhiteSpace)
{
    for (const char* body : {"<a></a >", "<a></a\t>", "<a></a\r\n>"})
        EXPECT_EQ(ReadBody(body).mEvents, (Strings{"<a>", "</a>"})) << body;
}

TEST(XMLParser, StructuralFaultsStopTheDocument)
{
    struct Case
    {
        const char* mText;
        Strings mEvents;
        const char* mMessage;
    } cases[] = {
        {"<?xml?><a></b>",
         {"<a>"},
         "1 1: Attempting to close element <b>, which does not match current element <a>"},
        {"<?xml?></a><b/>", {}, "1 1: Attempting to close element <a>, while no element is currently open"},
        {"<?xml?>\n<a>\n<b",
         {"text \n", "<a>", "text \n"},
         "1 3: Element opened on line 3 has no closing bracket"},
        {"<?xml?>\n<!-- x > y\n", {"text \n"}, "1 3: Element opened on line 2 has no closing bracket"},
        // The events of a cut-off document stand, but it is no success.
        {"<?xml?><a><b>\n", {"<a>", "<b>"}, "1 2: Element <b> is not closed at the end of the document"},
        {"<?xml?><a><? ?>",
         {"<a>", "<>", "</>"},
         "1 1: Element <a> is not closed at the end of the document"},
    };
    for (const Case& c : cases)
    {
        const Outcome outcome = Read(c.mText);
        EXPECT_FALSE(outcome.mResult) << c.mText;
        EXPECT_EQ(outcome.mEvents, c.mEvents) << c.mText;
        EXPECT_EQ(outcome.mMessages, Strings{c.mMessage}) << c.mText;
    }
}

TEST(XMLParser, EndTagMustMatchTheWholeNameOfAnyLength)
{
    // Names of every length up to past two words, closed by themselves and by names that differ in one
    // byte (first, middle or last) or in length only.
    for (std::size_t length = 1; length <= 20; ++length)
    {
        std::string name;
        for (std::size_t at = 0; at < length; ++at)
            name += static_cast<char>('a' + at % 26);
        EXPECT_EQ(ReadBody("<" + name + "><b/></" + name + ">").mEvents,
                  (Strings{"<" + name + ">", "<b>", "</b>", "</" + name + ">"}))
            << name;

        Strings others{name + "x"};
        for (const std::size_t at : {std::size_t{0}, length / 2, length - 1})
        {
            std::string other = name;
            other[at] = 'Z';
            others.push_back(other);
        }
        if (length > 1)
            others.push_back(name.substr(0, length - 1));
        for (const std::string& other : others)
        {
            const Outcome outcome = ReadBody("<" + name + "></" + other + ">");
            EXPECT_FALSE(outcome.mResult) << name << " " << other;
            EXPECT_EQ(outcome.mMessages, Strings{"1 1: Attempting to close element <" + other +
                                                 ">, which does not match current element <" + name + ">"});
        }
    }
}

TEST(XMLParser, ElementsBegunFromOutsideTheDocumentKeepTheirNames)
{
    struct DrivenParser : XMLParser
    {
        using XMLParser::BeginElement;
        using XMLParser::EndElement;
        using XMLParser::XMLParser;
    };
    MessageLog messages;
    EventLog events;
    DrivenParser parser(&messages);
    parser.SetXMLListener(&events);
    {
        const std::string outer = "outer_element_name";
        const std::string inner = "inner";
        EXPECT_TRUE(parser.BeginElement(outer.c_str()));
        EXPECT_TRUE(parser.BeginElement(inner.c_str()));
    } // The names given are gone; the parser holds its own.
    EXPECT_TRUE(parser.IsElementName("inner"));
    EXPECT_TRUE(parser.EndElement(std::string("inner").c_str()));
    EXPECT_FALSE(parser.EndElement("outer_element_namE"));
    EXPECT_TRUE(parser.EndElement(std::string("outer_element_name").c_str()));
    EXPECT_EQ(events.mEvents,
              (Strings{"<outer_element_name>", "<inner>", "</inner>", "</outer_element_name>"}));
    EXPECT_EQ(messages.mMessages.size(), 1u);
}

TEST(XMLParser, NestingIsLimitedTo256Levels)
{
    std::string body;
    for (int i = 0; i < 256; ++i)
        body += "<e>";
    for (int i = 0; i < 256; ++i)
        body += "</e>";
    EXPECT_TRUE(ReadBody(body).mResult);

    const Outcome outcome = ReadBody("<e>" + body);
    EXPECT_FALSE(outcome.mResult);
    EXPECT_EQ(outcome.mEvents.size(), 256u);
    EXPECT_EQ(outcome.mMessages, Strings{"1 1: Elements are nested more than 256 levels deep"});
}

/// Skips the content of the element named in `mSkip`.
struct Skipper : EventLog
{
    bool OnBeginElement(const char* name) override
    {
        EventLog::OnBeginElement(name);
        if (mSkip == name)
            GetParser()->SkipCurrentElementContent();
        return true;
    }
    std::string mSkip;
};

TEST(XMLParser, SkippedContentDeliversOnlyTextsAndComments)
{
    Skipper listener;
    listener.mSkip = "u";
    XMLParser parser(nullptr);
    parser.SetXMLListener(&listener);
    EXPECT_TRUE(parser.Parse("doc", "<?xml?><r><u><v/>t<u><!--c--></u></u><w/></r>"));
    EXPECT_EQ(listener.mEvents,
              (Strings{"<r>", "<u>", "text t", "comment c", "</u>", "<w>", "</w>", "</r>"}));
}

/// Checks, at each event, what the parser says about the current element.
struct Inspector : IXMLListener
{
    bool OnBeginElement(const char* name) override { return Note(name); }
    bool OnEndElement(const char* name) override { return Note(name); }
    bool OnComment(const char*) override { return true; }
    bool OnText(const char*) override { return true; }
    bool Note(const char* name)
    {
        const char* value = GetParser()->FindAttribute("id");
        mNotes.push_back(std::string(name) + (GetParser()->IsElementName(name) ? " open " : " closed ") +
                         (value ? value : "-"));
        return name != mStopAt;
    }
    std::string mStopAt;
    Strings mNotes;
};

TEST(XMLParser, AttributesStayReadableThroughTheEndEvent)
{
    Inspector listener;
    XMLParser parser(nullptr);
    parser.SetXMLListener(&listener);
    EXPECT_TRUE(parser.Parse("doc", "<?xml?><a id='1'><b/></a>"));
    EXPECT_EQ(listener.mNotes, (Strings{"a open 1", "b open -", "b closed -", "a closed 1"}));
}

/// Notes, at each event, the value of each of `mNames` in the current element, "-" for none.
struct AttributeLookups : IXMLListener
{
    bool OnBeginElement(const char* name) override { return Note(name); }
    bool OnEndElement(const char* name) override { return Note(std::string("/") + name); }
    bool OnComment(const char*) override { return true; }
    bool OnText(const char*) override { return true; }
    /// The value of each name, which the lookup of all names in one pass must give as well ("!" if not).
    bool Note(const std::string& element)
    {
        const std::vector<std::string_view> names(mNames.begin(), mNames.end());
        std::vector<const char*> inOnePass(names.size(), "");
        XMLParserAccess::FindAttributes(*GetParser(), names, inOnePass);
        std::string note = element;
        for (std::size_t index = 0; index < mNames.size(); ++index)
        {
            const char* value = GetParser()->FindAttribute(mNames[index]);
            note += std::string(" ") + (value ? value : "-") + (inOnePass[index] == value ? "" : "!");
        }
        mNotes.push_back(note);
        return true;
    }
    std::vector<const char*> mNames;
    Strings mNotes;
};

TEST(XMLParser, AttributesAreFoundByTheirWholeNameOnly)
{
    // Names that begin alike or with bytes 64 apart ('0' and 'p', '9' and 'y'), prefixes and extensions
    // of the names present, a capital, an empty name; an inner element's own table, and the outer one's
    // again at its end. Of a repeated name the first counts.
    AttributeLookups listener;
    listener.mNames = {"p1", "0", "p", "p12", "zz", "z", "9y", "y", "A", "a", "", "q"};
    XMLParser parser(nullptr);
    parser.SetXMLListener(&listener);
    EXPECT_TRUE(parser.Parse("doc", "<?xml?><r p1='1' zz='2' 9y='3' A='4' zz='7'><i q='5' p='6'/></r>"));
    EXPECT_EQ(listener.mNotes, (Strings{"r 1 - - - 2 - 3 - 4 - - -", "i - - 6 - - - - - - - - 5",
                                        "/i - - 6 - - - - - - - - 5", "/r 1 - - - 2 - 3 - 4 - - -"}));
}

TEST(XMLParser, ListenerCanStopTheDocument)
{
    Inspector listener;
    listener.mStopAt = "b";
    XMLParser parser(nullptr);
    parser.SetXMLListener(&listener);
    EXPECT_FALSE(parser.Parse("doc", "<?xml?><a><b/><c/></a>"));
    EXPECT_EQ(listener.mNotes, (Strings{"a open -", "b open -"}));
}

/// Reads numeric attributes of the root element.
struct NumberReader : IXMLListener
{
    bool OnBeginElement(const char*) override
    {
        mInt = GetParser()->FindAttribute("i", mIntValue);
        mLong = GetParser()->FindAttribute("l", mLongValue);
        mFloat = GetParser()->FindAttribute("f", mFloatValue);
        return true;
    }
    bool OnEndElement(const char*) override { return true; }
    bool OnComment(const char*) override { return true; }
    bool OnText(const char*) override { return true; }

    const char* mInt = nullptr;
    const char* mLong = nullptr;
    const char* mFloat = nullptr;
    int mIntValue = 7;
    long mLongValue = 7;
    float mFloatValue = 7;
};

TEST(XMLParser, NumericAttributesConvertTheWholeText)
{
    MessageLog messages;
    NumberReader reader;
    XMLParser parser(&messages);
    parser.SetXMLListener(&reader);

    ASSERT_TRUE(parser.Parse("doc", "<?xml?><e i='-12' l='+40000' f='2.5e1'/>"));
    EXPECT_STREQ(reader.mInt, "-12");
    EXPECT_EQ(reader.mIntValue, -12);
    EXPECT_STREQ(reader.mLong, "+40000");
    EXPECT_EQ(reader.mLongValue, 40000);
    EXPECT_STREQ(reader.mFloat, "2.5e1");
    EXPECT_EQ(reader.mFloatValue, 25.0f);
    EXPECT_EQ(messages.mMessages, Strings{});

    // A text that is no such number is reported and leaves the value as it was; so does an absent one.
    NumberReader second;
    parser.SetXMLListener(&second);
    ASSERT_TRUE(parser.Parse("doc", "<?xml?><e i='12 ' f='x'/>"));
    EXPECT_EQ(second.mInt, nullptr);
    EXPECT_EQ(second.mIntValue, 7);
    EXPECT_EQ(second.mLong, nullptr);
    EXPECT_EQ(second.mFloat, nullptr);
    EXPECT_EQ(second.mFloatValue, 7.0f);
    EXPECT_EQ(messages.mMessages, (Strings{"1 1: Cannot convert '12 ' to type 'int'",
                                           "1 1: Cannot convert 'x' to type 'float'"}));
}

TEST(XMLParser, EachDocumentStartsClean)
{
    MessageLog messages;
    Skipper listener;
    listener.mSkip = "a";
    XMLParser parser(&messages);
    parser.SetXMLListener(&listener);
    EXPECT_FALSE(parser.Parse("first", "<?xml?>\n<a x='1'><b>"));

    listener.mEvents.clear();
    listener.mAttributes = {"x"};
    listener.mWithLines = true;
    EXPECT_TRUE(parser.Parse("second", "<?xml?><c/>"));
    EXPECT_EQ(listener.mEvents, (Strings{"1 <c>", "1 </c>"}));
    EXPECT_STREQ(parser.GetSourceName(), "second");
    EXPECT_EQ(messages.mMessages.size(), 1u);
}

TEST(XMLParser, ReadsFilesInTextMode)
{
    TemporaryFile file("doc.xml", "<?xml?>\r\n<a>\r\n</a>");
    MessageLog messages;
    EventLog events;
    events.mWithLines = true;
    XMLParser parser(&messages);
    parser.SetXMLListener(&events);
    EXPECT_TRUE(parser.Parse(file.Path().c_str()));
    EXPECT_EQ(events.mEvents, (Strings{"2 text \n", "2 <a>", "3 text \n", "3 </a>"}));

    EXPECT_FALSE(parser.Parse((file.Folder() + "/none.xml").c_str()));
    EXPECT_EQ(messages.mMessages, Strings{});
}

/// Opens the entity decoder of the reader.
struct Decoder : XMLParser
{
    using XMLParser::ConvertSpecialChars;
};

/// `text` with its entities decoded the way a lone text is.
std::string Decoded(std::string text)
{
    return Decoder::ConvertSpecialChars(text.data());
}

// Entities may stand anywhere: in any value, text or comment, in several places of one tag, right after
// others or far apart, and what decoding one gives (an '&') never starts another. Each piece of a random
// document must read as that piece decoded alone.
TEST(XMLParser, EntitiesAreDecodedWhereverTheyStand)
{
    const char* const pieces[] = {"",  "x",          "&amp;",    "&lt;", "&amp;lt;",
                                  "&", "&gt;&quot;", " &apos; ", "a&b",  "\n"};
    for (const std::uint32_t seed : Testing::SeedsToRun(200))
    {
        SCOPED_TRACE("QUOR_ASSETS_SEED=" + std::to_string(seed));
        std::mt19937 random(seed);
        const auto pick = [&random](std::size_t count) {
            return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
        };
        // Mostly plain pieces, so that an entity often stands alone far from the next.
        const auto piece = [&] { return std::string(pick(3) == 0 ? pieces[pick(std::size(pieces))] : "y"); };
        const auto run = [&] {
            std::string text;
            for (std::size_t count = pick(4); count > 0; --count)
                text += piece();
            return text;
        };

        std::string body = "<r>";
        Strings expected{"<r>"};
        for (std::size_t element = pick(12); element > 0; --element)
        {
            const std::string a = run();
            const std::string b = run();
            const std::string text = 't' + run();
            const std::string comment = run();
            body += "<e a='" + a + "' b=\"" + b + "\"/>" + text + "<!--" + comment + "-->";
            Strings events{"<e> a=" + Decoded(a) + " b=" + Decoded(b), "</e>", "text " + Decoded(text),
                           "comment " + Decoded(comment)};
            expected.insert(expected.end(), events.begin(), events.end());
        }
        body += "</r>";
        expected.push_back("</r>");

        MessageLog messages;
        EventLog events;
        events.mAttributes = {"a", "b"};
        XMLParser parser(&messages);
        parser.SetXMLListener(&events);
        ASSERT_TRUE(parser.Parse("doc.xml", (kHeader + body).c_str())) << body;
        EXPECT_EQ(events.mEvents, expected) << body;
        EXPECT_EQ(messages.mMessages, Strings{});
    }
}

// Each event carries the line of its last character, however long the stretch since the last event was
// and wherever its line feeds stand: in texts, in tags, in comments, one after the other or thousands of
// bytes apart.
TEST(XMLParser, EventsCarryTheirLineAfterStretchesOfAnyLength)
{
    for (const std::uint32_t seed : Testing::SeedsToRun(100))
    {
        SCOPED_TRACE("QUOR_ASSETS_SEED=" + std::to_string(seed));
        std::mt19937 random(seed);
        const auto pick = [&random](std::size_t count) {
            return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
        };
        // Mostly short runs, now and then one of thousands of bytes; line feeds dense or rare.
        const auto run = [&] {
            const std::size_t length = pick(6) == 0 ? pick(9000) : pick(40);
            const std::size_t density = 1 + pick(pick(2) == 0 ? 3 : 500);
            std::string text;
            for (std::size_t at = 0; at < length; ++at)
                text += pick(density) == 0 ? '\n' : (pick(2) == 0 ? ' ' : 'y');
            return text;
        };

        std::string document = kHeader;
        Strings expected;
        const auto lineHere = [&] {
            return std::to_string(1 + std::count(document.begin(), document.end(), '\n'));
        };
        document += "<r>";
        expected.push_back(lineHere() + " <r>");
        for (std::size_t element = 1 + pick(12); element > 0; --element)
        {
            const std::string text = 't' + run();
            document += text;
            expected.push_back(lineHere() + " text " + text);
            // A line feed right after the name is cut out with it.
            const std::string value = run();
            document.append("<e").append(pick(2) == 0 ? "\n" : " ").append("a='").append(value).append("'/>");
            expected.push_back(lineHere() + " <e>");
            expected.push_back(lineHere() + " </e>");
            if (pick(3) == 0)
            {
                const std::string comment = run();
                document.append("<!--").append(comment).append("-->");
                expected.push_back(lineHere() + " comment " + comment);
            }
        }
        document += "</r>";
        expected.push_back(lineHere() + " </r>");

        const Outcome outcome = Read(document, {}, true);
        ASSERT_TRUE(outcome.mResult);
        EXPECT_EQ(outcome.mEvents, expected);
    }
}

TEST(XMLParser, ConvertSpecialCharsDecodesInOnePass)
{
    char text[] = "&amp;lt; &lt;&gt &#38; &quot;&apos;&";
    EXPECT_STREQ(Decoder::ConvertSpecialChars(text), "&lt; <&gt &#38; \"'&");
}

} // namespace
} // namespace QuorAssets2009
