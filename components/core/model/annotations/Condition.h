#pragma once

#include <boost/regex.hpp>

#include <string>
#include <string_view>

namespace QuorAssets2009
{

/// A regular expression, in Perl syntax, that a whole name must match, with the text it was compiled from.
///
/// A backtracking matcher can take time exponential in the length of the name. So each match gets a budget
/// of steps in proportion to that length, and a match that runs out of steps fails: `Matches` answers for
/// every expression and every name, at once.
class Condition
{
public:
    /// Steps that any match may take, and those it may take in addition for each character of the name.
    static constexpr std::size_t kBaseSteps = 1'000'000;
    static constexpr std::size_t kStepsPerCharacter = 256;

    /// False, and nothing changes, when `text` is not a valid expression.
    bool Set(std::string_view text);
    /// False until an expression has been set.
    bool IsSet() const { return !mExpression.empty(); }
    const std::string& GetText() const { return mText; }
    /// False without an expression, and when the match is too complex to finish within its budget.
    bool Matches(std::string_view name) const;

private:
    boost::regex mExpression;
    std::string mText;
};

} // namespace QuorAssets2009
