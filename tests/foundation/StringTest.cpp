/*
 * Pins down how String treats its edge cases: null input, indexes past the end, searches that
 * miss, arguments that point into its own text, byte order and ownership of copies. A last test
 * covers IsText, which compares a C string with a view. Most tests build a small text, apply one
 * operation and compare the result as a C string; where that comparison would hide a difference,
 * length or address is checked too.
 */
#include "foundation/Text.h"

#include <QuorAssets/foundation/String.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace QuorAssets2009
{
namespace
{

TEST(String, NullGivesTheEmptyTextWithABlock)
{
    String constructed(nullptr);
    String assigned("abc");
    assigned = static_cast<const char*>(nullptr);

    // Construction and assignment from null must end in the same state, with Data() usable as a
    // terminated C string.
    for (const String* text : {&constructed, &assigned})
    {
        ASSERT_NE(text->Data(), nullptr);
        EXPECT_STREQ(text->Data(), "");
        EXPECT_EQ(text->Length(), 0u);
        EXPECT_TRUE(text->Empty());
    }
}

TEST(String, IndexAtOrPastTheEndGivesNul)
{
    const String text("abc");
    EXPECT_EQ(text[2], 'c');
    EXPECT_EQ(text[3], '\0');
    // Far outside the text, the index has to be checked against the length, not just used to read
    // the terminator.
    EXPECT_EQ(text[100], '\0');
}

TEST(String, FindAndRFindReportTheFirstAndLastMatch)
{
    const String text("abca");
    std::size_t position = 42;
    ASSERT_TRUE(text.Find('a', position));
    EXPECT_EQ(position, 0u);
    ASSERT_TRUE(text.RFind('a', position));
    EXPECT_EQ(position, 3u);
}

TEST(String, FindAndRFindLeaveThePositionAloneOnAMiss)
{
    // Searching for '\0' is a miss as well: the terminator is not part of the text, although
    // strchr would find it.
    const struct
    {
        const char* text;
        char wanted;
    } misses[] = {{"", 'a'}, {"abca", 'z'}, {"abca", '\0'}};
    for (const auto& miss : misses)
    {
        std::size_t position = 42;
        EXPECT_FALSE(String(miss.text).Find(miss.wanted, position)) << miss.text;
        EXPECT_FALSE(String(miss.text).RFind(miss.wanted, position)) << miss.text;
        EXPECT_EQ(position, 42u);
    }
}

TEST(String, SubStrTakesAHalfOpenRangeInsideTheText)
{
    // The end is exclusive, so 1..3 takes the characters at 1 and 2. An end beyond the length
    // gives an empty text and is not clipped: 0..5 on four characters yields nothing.
    const struct
    {
        std::size_t begin, end;
        const char* expected;
    } cases[] = {{1, 3, "bc"}, {2, 4, "cd"}, {0, 4, "abcd"}, {0, 5, ""}, {2, 2, ""}, {4, 4, ""}};
    const String text("abcd");
    for (const auto& c : cases)
        EXPECT_STREQ(text.SubStr(c.begin, c.end), c.expected) << c.begin << ".." << c.end;
    EXPECT_STREQ(text, "abcd");
}

TEST(String, SetLengthOnlyTruncates)
{
    const struct
    {
        std::size_t length;
        const char* expected;
    } cases[] = {{2, "ab"}, {4, "abcd"}, {10, "abcd"}, {0, ""}};
    for (const auto& c : cases)
    {
        String text("abcd");
        text.SetLength(c.length);
        EXPECT_STREQ(text, c.expected) << c.length;
    }
}

TEST(String, ChangesReadAnArgumentThatPointsIntoTheText)
{
    String text("abc");
    // The argument lies in the block that the append may replace or overwrite, so its characters
    // must be read before the old block is released. The assignments below have the same hazard,
    // the one from offset 3 with a source that starts inside the text.
    text += text.Data();
    EXPECT_STREQ(text, "abcabc");

    text = text.Data();
    EXPECT_STREQ(text, "abcabc");

    text = text.Data() + 3;
    EXPECT_STREQ(text, "abc");

    const String& same = text;
    text = same;
    EXPECT_STREQ(text, "abc");
}

TEST(String, AppendingNulOrNullChangesNothing)
{
    String text("abc");
    text += '\0';
    text += static_cast<const char*>(nullptr);
    EXPECT_STREQ(text, "abc");
    // A C string comparison stops at the first NUL, so only the length would reveal an appended
    // '\0'.
    EXPECT_EQ(text.Length(), 3u);
}

TEST(String, PlusLeavesTheReceiverUnchanged)
{
    const String text("ab");
    EXPECT_STREQ(text + 'c', "abc");
    EXPECT_STREQ(text + "cd", "abcd");
    EXPECT_STREQ(text, "ab");
}

TEST(String, ComparesBytesAsUnsignedWithAPrefixFirst)
{
    // Byte 0xE9 is 233 unsigned and sorts after 'z', which is 122; as a signed char it would be
    // -23 and sort before it.
    const String high("\xE9t\xE9");
    EXPECT_TRUE(high > String("z"));
    EXPECT_TRUE(high > "z");
    EXPECT_TRUE("z" < high);
    EXPECT_FALSE("z" > high);

    const String prefix("ab");
    EXPECT_TRUE(prefix < "abc");
    EXPECT_TRUE(prefix < String("abc"));
    EXPECT_FALSE(prefix > "abc");
    EXPECT_FALSE(prefix < "ab");

    EXPECT_TRUE(prefix == "ab");
    EXPECT_TRUE("ab" == prefix);
    EXPECT_TRUE(prefix != "abc");
    EXPECT_TRUE(String() == static_cast<const char*>(nullptr));
}

TEST(String, CopiesAndClonesOwnTheirText)
{
    String original("abc");
    String copy(original);
    String assigned;
    assigned = original;
    const std::unique_ptr<String> clone(original.Clone());

    EXPECT_NE(copy.Data(), original.Data());
    EXPECT_NE(assigned.Data(), original.Data());
    EXPECT_NE(clone->Data(), original.Data());

    original += "d";
    original.Clear();
    EXPECT_STREQ(copy, "abc");
    EXPECT_STREQ(assigned, "abc");
    EXPECT_STREQ(*clone, "abc");
}

TEST(Texts, AreComparedWithAViewWithoutReadingPastTheirEnd)
{
    struct Case
    {
        const char* mText;
        std::string_view mView;
        bool mSame;
    };
    using namespace std::string_view_literals;
    // Null counts as the empty text. The sv suffix keeps embedded NULs: "a\0"sv has length 2, so
    // it must differ from "a", whose terminator is not content. Without the suffix the view would
    // end at the first NUL and the two would match.
    const Case cases[] = {
        {nullptr, "", true},    {nullptr, "a", false}, {"", "", true},         {"", "a", false},
        {"ab", "ab", true},     {"ab", "abc", false},  {"abc", "ab", false},   {"ab", "ax", false},
        {"a", "a\0b"sv, false}, {"a", "a\0"sv, false}, {"\xff", "\xff", true},
    };
    for (const Case& test : cases)
    {
        // Each text in a block of its own length, so that a read past its end is an error under ASan.
        std::unique_ptr<char[]> text;
        if (test.mText)
        {
            text = std::make_unique<char[]>(std::strlen(test.mText) + 1);
            std::strcpy(text.get(), test.mText);
        }
        EXPECT_EQ(IsText(text.get(), test.mView), test.mSame)
            << (test.mText ? test.mText : "(null)") << " / " << std::string(test.mView);
    }
}

} // namespace
} // namespace QuorAssets2009
