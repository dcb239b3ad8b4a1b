#pragma once

#include "foundation/Numbers.h"

#include <QuorAssets/foundation/String.h>
#include <QuorAssets/model/types/NumericKinds.h>

#include <optional>
#include <string_view>

/// \file
/// The text forms of scalar values in template and asset files. They never depend on the locale.

namespace QuorAssets2009
{

/// The attribute that holds the text of an element's value.
inline const String kValueAttribute = "value";

/// The name of the conversion type of a numeric kind, which messages about rejected text show.
template <class T>
requires kIsNumericElement<T>
inline constexpr std::string_view kConversionTypeName = "";
template <>
inline constexpr std::string_view kConversionTypeName<std::uint64_t> = "unsigned __int64";
template <>
inline constexpr std::string_view kConversionTypeName<std::int64_t> = "__int64";
template <>
inline constexpr std::string_view kConversionTypeName<unsigned int> = "unsigned int";
template <>
inline constexpr std::string_view kConversionTypeName<int> = "int";
template <>
inline constexpr std::string_view kConversionTypeName<unsigned short> = "unsigned short";
template <>
inline constexpr std::string_view kConversionTypeName<short> = "short";
template <>
inline constexpr std::string_view kConversionTypeName<unsigned char> = "unsigned char";
template <>
inline constexpr std::string_view kConversionTypeName<signed char> = "char";
template <>
inline constexpr std::string_view kConversionTypeName<double> = "double";
template <>
inline constexpr std::string_view kConversionTypeName<float> = "float";

/// The number that `text` spells, or nothing when the text is no number of the kind. The whole text must
/// be the number: decimal digits with an optional sign, and for the floating kinds fractions, exponents
/// and the words for infinity and not-a-number. The 8-bit kinds read a decimal `int` and keep its low
/// eight bits, so 300 gives 44 and -1 gives 255 as an unsigned byte; an unsigned kind wraps a negative
/// number around.
template <class T>
requires kIsNumericElement<T> std::optional<T> ReadNumberText(std::string_view text)
{
    if constexpr (sizeof(T) == 1)
    {
        const std::optional<int> number = ParseNumber<int>(text);
        return number ? std::optional<T>(static_cast<T>(*number)) : std::nullopt;
    }
    else
        return ParseNumber<T>(text);
}

/// "1" and "+1" are true; "0", "+0" and "-0" are false; any other text is no boolean.
inline std::optional<bool> ReadBoolText(std::string_view text)
{
    if (text == "1" || text == "+1")
        return true;
    if (text == "0" || text == "+0" || text == "-0")
        return false;
    return std::nullopt;
}

} // namespace QuorAssets2009
