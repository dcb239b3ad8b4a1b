/*
 * Feeds short texts and a file to the tokenizer and compares the tokens, and the lines they arrive
 * on, with what the listener logged. The tokenizer calls the listener during Parse, so a log is
 * complete once Parse returns.
 */
#include "xml/Recorders.h"

#include <QuorAssets/xml/Tokenizer.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Strings = std::vector<std::string>;

/// Keeps each token with the line it was delivered on.
struct TokenLog : ITokenizerListener
{
    void OnToken(const char* text, int length) override
    {
        // Built from pointer and length, so the token's end does not depend on a terminating null.
        mTokens.emplace_back(text, static_cast<std::size_t>(length));
        mLines.push_back(GetTokenizer()->GetLineCount());
    }
    Strings mTokens;
    std::vector<int> mLines;
};

Strings Tokens(const std::string& text)
{
    TokenLog log;
    Tokenizer tokenizer;
    tokenizer.SetTokenizerListener(&log);
    EXPECT_TRUE(tokenizer.Parse("text", text.c_str()));
    return log.mTokens;
}

TEST(Tokenizer, SplitsRunsOfNameAndOtherCharacters)
{
    // Operator characters run together as in "+=", but brackets stand alone, so "]" and ";" stay
    // apart.
    EXPECT_EQ(Tokens("a+=b[10];\n"), (Strings{"a", "+=", "b", "[", "10", "]", ";", "\n"}));
    EXPECT_EQ(Tokens("x<y"), (Strings{"x", "<", "y"}));
    // '<' is a token of its own too, which is why "<=" comes out as two.
    EXPECT_EQ(Tokens("x<=y"), (Strings{"x", "<", "=", "y"}));
    EXPECT_EQ(Tokens("'ab'"), (Strings{"'", "ab", "'"}));
    // Blanks, tabs, carriage returns and bytes above ASCII separate tokens and are dropped.
    EXPECT_EQ(Tokens("a\xE9z \t\rq\xFFr"), (Strings{"a", "z", "q", "r"}));
    EXPECT_EQ(Tokens("__x1`y ::*(-)"), (Strings{"__x1`y", "::*", "(", "-", ")"}));
    EXPECT_EQ(Tokens(""), Strings{});
}

TEST(Tokenizer, EachLineFeedIsATokenCountedAfterIt)
{
    TokenLog log;
    Tokenizer tokenizer;
    tokenizer.SetTokenizerListener(&log);
    ASSERT_TRUE(tokenizer.Parse("text", "a\n\nb\n"));
    EXPECT_EQ(log.mTokens, (Strings{"a", "\n", "\n", "b", "\n"}));
    // The first line feed is delivered while the count is still 1, the second on 2, and b on 3.
    EXPECT_EQ(log.mLines, (std::vector<int>{1, 1, 2, 3, 3}));
    EXPECT_EQ(tokenizer.GetLineCount(), 4);
    EXPECT_FALSE(tokenizer.OnToken());
}

TEST(Tokenizer, ReadsFilesAndLongTokens)
{
    const std::string longName(5000, 'n');
    Testing::TemporaryFile file("tokens.txt", longName + "\r\n+");
    TokenLog log;
    Tokenizer tokenizer;
    tokenizer.SetTokenizerListener(&log);
    ASSERT_TRUE(tokenizer.Parse(file.Path().c_str()));
    // The final "+" has nothing after it, so the end of the file must deliver it.
    EXPECT_EQ(log.mTokens, (Strings{longName, "\n", "+"}));
    EXPECT_FALSE(tokenizer.Parse((file.Folder() + "/missing.txt").c_str()));
}

} // namespace
} // namespace QuorAssets2009
