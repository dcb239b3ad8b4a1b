#include "model/annotations/Condition.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <iterator>
#include <utility>

namespace QuorAssets2009
{
namespace
{

/// Thrown out of the matcher when a match has used up its steps.
struct OutOfSteps
{
};

/// The steps left to one match. A count, not a clock, so that the answer for a name is the same on a
/// busy machine as on a quiet one.
class StepBudget
{
public:
    explicit StepBudget(std::uint64_t steps) : mLeft(steps) {}

    void Spend()
    {
        if (mExhausted || mLeft-- > 0)
            return;
        // Only once: the matcher cleans up after an exception, and that must run to its end.
        mExhausted = true;
        throw OutOfSteps();
    }

private:
    std::uint64_t mLeft;
    bool mExhausted = false;
};

/// The number of states that the matcher allows itself for `name`: the larger of the expression's size
/// squared times the name's length and (up to its cap) the name's length squared.
double MatcherStates(std::size_t expressionSize, std::size_t nameSize)
{
    const double size = expressionSize == 0 ? 1.0 : double(expressionSize);
    const double length = nameSize == 0 ? 1.0 : double(nameSize);
    constexpr double kMatcherCap = 1e8;
    return std::max(size * size * length, std::min(length * length, kMatcherCap)) + 1e5;
}

/// A position in the name that charges each read, move and comparison to a budget. Whatever the matcher
/// does, it does through its positions, so this bounds its work. It has what the matcher uses of a
/// random-access iterator.
class BudgetedIterator
{
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    BudgetedIterator() = default;
    BudgetedIterator(const char* position, StepBudget& budget) : mPosition(position), mBudget(&budget) {}

    reference operator*() const
    {
        Spend();
        return *mPosition;
    }
    reference operator[](difference_type offset) const
    {
        Spend();
        return mPosition[offset];
    }

    BudgetedIterator& operator++() { return Move(1); }
    BudgetedIterator& operator--() { return Move(-1); }
    BudgetedIterator operator++(int)
    {
        BudgetedIterator before = *this;
        Move(1);
        return before;
    }
    BudgetedIterator operator--(int)
    {
        BudgetedIterator before = *this;
        Move(-1);
        return before;
    }
    BudgetedIterator& operator+=(difference_type offset) { return Move(offset); }
    BudgetedIterator& operator-=(difference_type offset) { return Move(-offset); }

    friend difference_type operator-(const BudgetedIterator& a, const BudgetedIterator& b)
    {
        a.Spend();
        return a.mPosition - b.mPosition;
    }
    friend bool operator==(const BudgetedIterator& a, const BudgetedIterator& b)
    {
        a.Spend();
        return a.mPosition == b.mPosition;
    }

private:
    void Spend() const
    {
        // The matcher's results start from positions that belong to no name.
        if (mBudget)
            mBudget->Spend();
    }
    BudgetedIterator& Move(difference_type offset)
    {
        Spend();
        mPosition += offset;
        return *this;
    }

    const char* mPosition = nullptr;
    StepBudget* mBudget = nullptr;
};

} // namespace

bool Condition::Set(std::string_view text)
{
    std::string copy(text);
    try
    {
        mExpression.assign(copy.data(), copy.data() + copy.size(), boost::regex::perl);
    }
    catch (const std::exception&)
    {
        // `assign` leaves the expression as it was when the text does not compile.
        return false;
    }
    mText = std::move(copy);
    return true;
}

bool Condition::Matches(std::string_view name) const
{
    if (!IsSet())
        return false;
    try
    {
        if (MatcherStates(mExpression.size(), name.size()) <= kMatcherStates)
            return boost::regex_match(name.data(), name.data() + name.size(), mExpression);
        StepBudget budget(kStepBudget);
        const BudgetedIterator first(name.data(), budget);
        const BudgetedIterator last(name.data() + name.size(), budget);
        return boost::regex_match(first, last, mExpression);
    }
    catch (const OutOfSteps&)
    {
        return false;
    }
    catch (const std::exception&)
    {
        // The matcher's own limits on complexity and memory.
        return false;
    }
}

} // namespace QuorAssets2009
