#pragma once

#include "foundation/BlockedList.h"

#include <cstddef>

namespace QuorAssets2009
{

/// What the two sorted containers share: the elements, in ascending order, and the binary search. The
/// elements lie in blocks, so that one is taken in or out anywhere at a cost that does not grow with
/// the length of the list.
template <class T>
class sorted_storage
{
public:
    explicit sorted_storage(bool allowDuplicates = false) : mAllowDuplicates(allowDuplicates) {}

    std::size_t size() const { return mItems.size(); }
    bool empty() const { return mItems.empty(); }
    const T& operator[](std::size_t index) const { return mItems[index]; }
    auto begin() const { return mItems.begin(); }
    auto end() const { return mItems.end(); }
    void erase(std::size_t index) { mItems.erase(index); }
    void clear() { mItems.clear(); }

protected:
    /// Sets `index` to a match, or to where one would be inserted. The halving runs over the positions of
    /// the whole list, so that a list whose order a rename disturbed meets the same element as ever.
    template <class IsAfter, class IsBefore>
    bool search(IsAfter isAfter, IsBefore isBefore, std::size_t& index) const
    {
        std::size_t low = 0;
        typename BlockedList<T>::Span span;
        for (std::size_t high = mItems.size(); low < high;)
        {
            index = (low + high) / 2;
            if (!span.Holds(index))
                span = mItems.SpanOf(index);
            if (isAfter(span[index]))
                high = index;
            else if (isBefore(span[index]))
                low = index + 1;
            else
                return true;
        }
        index = low;
        return false;
    }

    /// Stores `item` where a search ended. False when it took the place of the match.
    bool store(bool found, const T& item, std::size_t index)
    {
        if (found && !mAllowDuplicates)
        {
            mItems[index] = item;
            return false;
        }
        mItems.insert(index, item);
        return true;
    }

    BlockedList<T> mItems;
    bool mAllowDuplicates;
};

/// Values in the order of their own less-than.
template <class T>
class sorted_vector : public sorted_storage<T>
{
public:
    using sorted_storage<T>::sorted_storage;

    bool find(const T& value, std::size_t& index) const
    {
        return this->search([&](const T& item) { return value < item; },
                            [&](const T& item) { return item < value; }, index);
    }

    bool contains(const T& value) const
    {
        std::size_t index = 0;
        return find(value, index);
    }

    /// False when `value` replaced an equal element.
    bool add(const T& value, std::size_t& index)
    {
        const bool found = find(value, index);
        return this->store(found, value, index);
    }

    /// False, and nothing changes, when there is an equal element.
    bool add_unique(const T& value, std::size_t& index)
    {
        return !find(value, index) && this->store(false, value, index);
    }

    bool remove(const T& value)
    {
        std::size_t index = 0;
        if (!find(value, index))
            return false;
        this->erase(index);
        return true;
    }
};

} // namespace QuorAssets2009
