#pragma once

#include <boost/regex.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace QuorAssets2009
{

/// A regular expression, in Perl syntax, that a whole name must match, with the text it was compiled from.
///
/// A backtracking matcher can take time exponential in the length of the name, and the matcher's own
/// bound on its work grows with the square of the expression's length times the name's. Where that bound
/// is small, the matcher answers alone, in a fraction of a second at most. Otherwise every step of the
/// match is counted, and a match that has not finished within `kStepBudget` steps fails: about half a
/// second of an optimised build, so `Matches` answers for every expression and every name within a
/// second, and the same answer however busy the machine is.
class Condition
{
public:
    /// Below this many states of the matcher's own bound, the matcher answers alone.
    static constexpr double kMatcherStates = 4e7;
    /// The steps (reads and moves in the name) that a match with a larger bound may take.
    static constexpr std::uint64_t kStepBudget = 50'000'000;

    /// False, and nothing changes, when `text` is not a valid expression.
    bool Set(std::string_view text);
    /// False until an expression has been set.
    bool IsSet() const { return !mExpression.empty(); }
    const std::string& GetText() const { return mText; }
    /// False without an expression, and when the match is too complex to finish within its time.
    bool Matches(std::string_view name) const;

private:
    boost::regex mExpression;
    std::string mText;
};

} // namespace QuorAssets2009
