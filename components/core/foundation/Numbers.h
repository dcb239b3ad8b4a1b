#pragma once

#include "foundation/Text.h"

#include <charconv>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace QuorAssets2009
{

/// Converts the whole of `text`: decimal digits with an optional sign, and no blanks. A negative number
/// wraps around in an unsigned type. The locale plays no part.
template <class T>
requires std::is_integral_v<T> std::optional<T> ParseNumber(std::string_view text)
{
    using Magnitude = std::make_unsigned_t<T>;
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);

    Magnitude magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (std::is_signed_v<T> &&
        magnitude > static_cast<Magnitude>(std::numeric_limits<T>::max()) + Magnitude(negative))
        return std::nullopt;
    return static_cast<T>(negative ? Magnitude(0) - magnitude : magnitude);
}

/// As above, with fractions, exponents, "inf", "infinity" and "nan". A number too large for the type is
/// refused; one too small becomes zero.
template <class T>
requires std::is_floating_point_v<T> std::optional<T> ParseNumber(std::string_view text)
{
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    // A not-a-number may carry any payload in brackets, which is ignored.
    if (const std::size_t bracket = text.ends_with(')') ? text.find('(') : text.npos; bracket != text.npos)
    {
        text = text.substr(0, bracket);
        if (!EqualIgnoringCase(text, "nan") && !EqualIgnoringCase(text, "-nan"))
            return std::nullopt;
    }

    T number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc::invalid_argument || end != text.data() + text.size())
        return std::nullopt;
    if (error == std::errc::result_out_of_range)
    {
        // Unlike from_chars, a stream tells underflow from overflow.
        std::istringstream stream{std::string(text)};
        stream.imbue(std::locale::classic());
        if (!(stream >> number))
            return std::nullopt;
    }
    return number;
}

/// The decimal text of a number, with as many digits as `ParseNumber` needs to get it back exactly.
template <class T>
std::string FormatNumber(T number)
{
    char text[32];
    if constexpr (std::is_floating_point_v<T>)
        return {text, std::to_chars(text, std::end(text), number, std::chars_format::general,
                                    std::numeric_limits<T>::max_digits10)
                          .ptr};
    else
        return {text, std::to_chars(text, std::end(text), number).ptr};
}

} // namespace QuorAssets2009
