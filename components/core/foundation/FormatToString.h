#pragma once

#include <QuorAssets/foundation/String.h>

#include <boost/format.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace QuorAssets2009
{

/// Fills the "%1%", "%2%" placeholders of `format` with `arguments`, in order. Nothing when the two do
/// not fit, which Boost.Format would otherwise throw for.
template <class Range>
std::optional<std::string> TryFormat(std::string_view format, const Range& arguments)
{
    try
    {
        boost::format formatter{std::string(format)};
        for (const auto& argument : arguments)
            formatter % argument;
        return formatter.str();
    }
    catch (const boost::io::format_error&)
    {
        return std::nullopt;
    }
}

/// The text of a filled-in format; the empty text when its arguments do not fit it.
String FormatToString(const boost::format& format);

} // namespace QuorAssets2009
