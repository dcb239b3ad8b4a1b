/*
 * Checks how numbers and booleans are read from text, for numbers mostly by comparing
 * ReadNumberText with what boost::lexical_cast makes of the same text. ExpectSameAsReference takes
 * a list of texts and one number type, asks Reference and ReadNumberText about each text, and
 * compares first whether both accept it and then, through SameBits, the exact result. Expected
 * values are therefore computed at run time, and the two lists only need to hold inputs worth
 * trying. Separate tests spell out the results for the 8-bit types and for booleans without the
 * reference.
 */
#include "files/readers/ValueText.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

/// What the conversion that stored files were written for gives: the number, or nothing for rejected
/// text. The 8-bit kinds go through `int`.
template <class T>
std::optional<T> Reference(const std::string& text)
{
    using Conversion = std::conditional_t<sizeof(T) == 1, int, T>;
    try
    {
        // For the 8-bit types Conversion is int, because lexical_cast straight to a character type
        // takes the text as one character: "1" would give the code of that character, not the
        // number 1. The cast then keeps the low byte, so "300" becomes 44 as unsigned char, while
        // text beyond the range of int, such as "2147483648", is still rejected.
        return static_cast<T>(boost::lexical_cast<Conversion>(text));
    }
    catch (const boost::bad_lexical_cast&)
    {
        return std::nullopt;
    }
}

// Compares bytes, because == would call 0.0 and -0.0 equal and would never match two NaNs. NaNs
// may differ in their payload but must agree in sign, so "nan" and "-nan" stay distinct. The casts
// to double let the template take integer types too, for which the byte comparison alone decides.
template <class T>
bool SameBits(T a, T b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0 || (std::isnan(double(a)) && std::isnan(double(b)) &&
                                                   std::signbit(double(a)) == std::signbit(double(b)));
}

// Many values sit in pairs around the limits of 8, 16, 32 and 64 bits, since the one list runs
// through each integer type: 65535 fits unsigned short, 65536 does not. The negative ones matter
// for unsigned types as well, because lexical_cast accepts a minus there and wraps: as unsigned
// int, "-1" gives 4294967295 and "-4294967295" gives 1, but "-4294967296" is out of range.
const std::vector<std::string> kIntegerTexts = {"12",
                                                " 12",
                                                "12 ",
                                                "+12",
                                                "-12",
                                                "",
                                                "+",
                                                "-",
                                                "+-1",
                                                "--1",
                                                "0x10",
                                                "1e3",
                                                "1.5",
                                                "007",
                                                "-0",
                                                "+0",
                                                "127",
                                                "128",
                                                "-128",
                                                "-129",
                                                "255",
                                                "256",
                                                "300",
                                                "-1",
                                                "-255",
                                                "-256",
                                                "32767",
                                                "32768",
                                                "-32768",
                                                "-32769",
                                                "65535",
                                                "65536",
                                                "-65535",
                                                "-65536",
                                                "2147483647",
                                                "2147483648",
                                                "-2147483648",
                                                "-2147483649",
                                                "4294967295",
                                                "4294967296",
                                                "-4294967295",
                                                "-4294967296",
                                                "9223372036854775807",
                                                "9223372036854775808",
                                                "-9223372036854775808",
                                                "-9223372036854775809",
                                                "18446744073709551615",
                                                "18446744073709551616",
                                                "-18446744073709551615",
                                                "99999999999999999999999",
                                                "1 2",
                                                "\t1",
                                                "x",
                                                "1x"};

// Several entries sit next to a rounding boundary. 1.00000005960464477550 lies just above the
// middle between 1 and the next float: rounded once it goes up, but rounded to double first it
// lands exactly on the middle and then falls to 1. Likewise 3.4028235e38 still rounds to the
// largest float, whereas 3.40282357e38 is past the point where it can.
const std::vector<std::string> kFloatingTexts = {"0",
                                                 "-0",
                                                 "+0",
                                                 "12",
                                                 "1.5",
                                                 ".5",
                                                 "5.",
                                                 "-.5",
                                                 "1e3",
                                                 "1E+3",
                                                 "1e-3",
                                                 "1e",
                                                 "e5",
                                                 "1.2.3",
                                                 " 1",
                                                 "1 ",
                                                 "+",
                                                 "-",
                                                 "",
                                                 "0x1p3",
                                                 "inf",
                                                 "-inf",
                                                 "+inf",
                                                 "INF",
                                                 "Infinity",
                                                 "-infinity",
                                                 "infinit",
                                                 "nan",
                                                 "-nan",
                                                 "NaN",
                                                 "+nan",
                                                 "nan(123)",
                                                 "nan()",
                                                 "nanx",
                                                 "1e400",
                                                 "-1e400",
                                                 "1e-400",
                                                 "1e-45",
                                                 "1e-320",
                                                 "3.4028235e38",
                                                 "3.4028236e38",
                                                 "3.40282357e38",
                                                 "1.00000005960464477550",
                                                 "1.0000000596046448",
                                                 "0.1",
                                                 "0.30000000000000004",
                                                 "2.2250738585072011e-308",
                                                 "1.7976931348623157e308",
                                                 "1.7976931348623159e308",
                                                 "123456789012345678901234567890",
                                                 "1,5",
                                                 "1_0"};

template <class T>
void ExpectSameAsReference(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts)
    {
        const std::optional<T> expected = Reference<T>(text);
        const std::optional<T> read = ReadNumberText<T>(text);
        // A mismatch here has to leave the function, since the next step dereferences both
        // optionals. It leaves only this function: the remaining texts of this type are skipped,
        // and the calling test goes on with its next type.
        ASSERT_EQ(read.has_value(), expected.has_value()) << kConversionTypeName<T> << " '" << text << "'";
        if (expected)
        {
            EXPECT_TRUE(SameBits(*read, *expected)) << kConversionTypeName<T> << " '" << text << "'";
        }
    }
}

TEST(SetValueText, NumbersAcceptRejectAndRoundAsTheStoredFilesExpect)
{
    ExpectSameAsReference<std::uint64_t>(kIntegerTexts);
    ExpectSameAsReference<std::int64_t>(kIntegerTexts);
    ExpectSameAsReference<unsigned int>(kIntegerTexts);
    ExpectSameAsReference<int>(kIntegerTexts);
    ExpectSameAsReference<unsigned short>(kIntegerTexts);
    ExpectSameAsReference<short>(kIntegerTexts);
    ExpectSameAsReference<unsigned char>(kIntegerTexts);
    ExpectSameAsReference<signed char>(kIntegerTexts);
    // Both floating types share a list, so a text can be ordinary for one and extreme for the
    // other: 1e-320 is a subnormal double but far below the smallest float, and 1e400 is too large
    // for both.
    ExpectSameAsReference<double>(kFloatingTexts);
    ExpectSameAsReference<float>(kFloatingTexts);
}

// Fixed results for the narrowing: 300 is 256 + 44 and leaves 44, and -1 leaves 255 as unsigned
// char but stays -1 as signed char. "A" must be rejected, not read as the character with code 65.
TEST(SetValueText, EightBitKindsReadDecimalNumbersAndKeepTheLowByte)
{
    EXPECT_EQ(ReadNumberText<unsigned char>("65"), 65);
    EXPECT_EQ(ReadNumberText<unsigned char>("300"), 44);
    EXPECT_EQ(ReadNumberText<unsigned char>("-1"), 255);
    EXPECT_EQ(ReadNumberText<signed char>("-1"), -1);
    EXPECT_EQ(ReadNumberText<signed char>("-56"), -56);
    EXPECT_EQ(ReadNumberText<unsigned char>("A"), std::nullopt);
}

// The result is an optional, so false and rejected text are different outcomes: an empty optional
// does not compare equal to false.
TEST(SetValueText, BooleansAreTheFiveDigitForms)
{
    EXPECT_EQ(ReadBoolText("1"), true);
    EXPECT_EQ(ReadBoolText("+1"), true);
    EXPECT_EQ(ReadBoolText("0"), false);
    EXPECT_EQ(ReadBoolText("+0"), false);
    EXPECT_EQ(ReadBoolText("-0"), false);
    // Being a valid number is not enough: "-1", "01" and "2" are refused although they read as
    // integers, and so are words and surrounding spaces.
    for (const char* text : {"-1", "true", "false", "", " 1", "1 ", "01", "2"})
        EXPECT_EQ(ReadBoolText(text), std::nullopt) << text;
}

} // namespace
} // namespace QuorAssets2009
