/*
 * Drives the base parser directly to pin down where its messages go, how it takes input from a
 * string or a file, and how ReadUntil collects characters up to a stop. ProbeParser makes the
 * protected calls public, and each test then reads step by step. Collected text and the line count
 * carry over from one read to the next; Clear drops the text but keeps the line and the buffer's
 * size.
 */
#include "xml/ParserImpl.h"
#include "xml/Recorders.h"

#include <QuorAssets/foundation/ErrorManager.h>

#include <gtest/gtest.h>

#include <string>

namespace QuorAssets2009
{
namespace
{

using Testing::MessageLog;
using Testing::TemporaryFile;

/// Opens the protected part of the base.
class ProbeParser : public Parser
{
public:
    explicit ProbeParser(IErrorListener* listener = nullptr) : Parser(listener) {}

    // Only starts the document. No reading loop follows, so the position stays at the first
    // character until a test calls ReadUntil.
    bool Parse(const char* fileName, const char* text) override
    {
        return GetImpl().StartDocument(fileName, text);
    }

    using Parser::IsName;
    using Parser::IsWhiteSpace;
    using Parser::ReadUntil;
    using Parser::SetInput;

    std::string Collected() const { return std::string(GetImpl().Collected()); }
    std::size_t Capacity() const { return GetImpl().mBufferCapacity; }
};

TEST(Parser, WithoutListenerPrintsIntoItsOwnManagerUntilGivenOne)
{
    ProbeParser parser;
    ASSERT_NE(dynamic_cast<ErrorManager*>(parser.GetErrorListener()), nullptr);
    parser.SetSourceName("doc.xml");
    testing::internal::CaptureStderr();
    parser.OnError(kError, "bad");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "doc.xml(1): error: bad\n");

    // The usual save and restore, and setting the current listener again, keep the private manager.
    IErrorListener* const own = parser.GetErrorListener();
    parser.SetErrorListener(own);
    MessageLog log;
    parser.SetErrorListener(&log);
    parser.OnError(kWarning, "worse");
    EXPECT_EQ(log.mMessages, std::vector<std::string>{"2 1: worse"});
    // The private manager has to stay alive while the log stands in for it, or this saved pointer
    // would dangle.
    parser.SetErrorListener(own);
    testing::internal::CaptureStderr();
    parser.OnError(kError, "again");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "doc.xml(1): error: again\n");

    // Null brings back the parser's own rather than losing messages.
    parser.SetErrorListener(&log);
    parser.SetErrorListener(nullptr);
    EXPECT_EQ(parser.GetErrorListener(), own);
    ProbeParser given(&log);
    given.SetErrorListener(nullptr);
    EXPECT_NE(given.GetErrorListener(), nullptr);
    EXPECT_NE(given.GetErrorListener(), &log);
}

TEST(Parser, ReadUntilCollectsThroughTheStopAndGrowsTheBuffer)
{
    ProbeParser parser;
    parser.Parse("t", std::string(3000, 'x').c_str());
    EXPECT_EQ(parser.Capacity(), 1024u);
    // No '<' turns up, so the result is false, yet everything read stays collected. 3000
    // characters do not fit in 1024; two doublings make the 4096 checked below.
    EXPECT_FALSE(parser.ReadUntil('<', true));
    EXPECT_EQ(parser.Collected().size(), 3000u);
    EXPECT_EQ(parser.Capacity(), 4096u);

    parser.Parse("t", "<a");
    EXPECT_TRUE(parser.ReadUntil('<', true));
    // The new document has dropped the 3000 characters of the previous one.
    EXPECT_EQ(parser.Collected(), "<");
    parser.Clear();
    EXPECT_EQ(parser.Collected(), "");
    EXPECT_EQ(parser.Capacity(), 4096u);
}

TEST(Parser, ReadUntilCountsEachLineFeedRead)
{
    ProbeParser parser;
    parser.Parse("t", "a\nb\n\nc");
    EXPECT_TRUE(parser.ReadUntil('\n', true)); // A line feed as the stop counts too.
    EXPECT_EQ(parser.GetLineCount(), 2);
    // With false as second argument the read ends at a line feed, here the one after b, before it
    // gets to 'c'.
    EXPECT_FALSE(parser.ReadUntil('c', false)); // Stored and counted, but not consumed.
    EXPECT_EQ(parser.Collected(), "a\nb\n");
    EXPECT_EQ(parser.GetLineCount(), 3);
    EXPECT_TRUE(parser.ReadUntil('c', true));
    EXPECT_EQ(parser.Collected(), "a\nb\n\n\nc");
    EXPECT_EQ(parser.GetLineCount(), 5);
}

TEST(Parser, SetInputReadsTheNamedFile)
{
    ProbeParser parser;
    TemporaryFile file("input.txt", "one\r\ntwo");
    parser.SetSourceName(file.Path().c_str());
    ASSERT_TRUE(parser.SetInput());
    EXPECT_TRUE(parser.ReadUntil('o', true));
    EXPECT_FALSE(parser.ReadUntil('!', true));
    EXPECT_EQ(parser.Collected(), "one\ntwo");

    // A parser whose file is open refuses to rewind it: the input and the line stay.
    parser.Clear();
    EXPECT_FALSE(parser.SetInput());
    EXPECT_EQ(parser.GetLineCount(), 2);
    // After a rewind this would find the 'e' of "one"; the input is still at its end, so nothing
    // is collected.
    EXPECT_FALSE(parser.ReadUntil('e', true));
    EXPECT_EQ(parser.Collected(), "");

    ProbeParser missing;
    missing.SetSourceName((file.Folder() + "/missing.txt").c_str());
    EXPECT_FALSE(missing.SetInput());
    EXPECT_FALSE(missing.ReadUntil('o', true));
}

TEST(Parser, ValueTruthAndCharacterClasses)
{
    // The cast gives all items one type; a bare nullptr beside string literals would not compile
    // in this list.
    for (const char* text : {static_cast<const char*>(nullptr), "", "0", "false", "f"})
        EXPECT_FALSE(Parser::IsValueTrue(text)) << (text ? text : "null");
    // "FALSE" counts as true because the comparison is case-sensitive.
    for (const char* text : {"1", "true", "FALSE", "no", " "})
        EXPECT_TRUE(Parser::IsValueTrue(text)) << text;

    // The backtick lies between '_' and 'a' in ASCII and counts as a name character, while '[' and
    // '^', just below '_', do not.
    for (char c : {'0', '9', 'A', 'Z', '_', '`', 'a', 'z'})
        EXPECT_TRUE(ProbeParser::IsName(c)) << c;
    for (char c : {'-', '.', ':', '[', '^', '{', '\xE9', ' '})
        EXPECT_FALSE(ProbeParser::IsName(c)) << c;

    EXPECT_TRUE(ProbeParser::IsWhiteSpace(' '));
    for (char c : {'\t', '\r', '\n'})
        EXPECT_FALSE(ProbeParser::IsWhiteSpace(c));
}

} // namespace
} // namespace QuorAssets2009
