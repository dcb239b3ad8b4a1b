#pragma once

#include <QuorAssets/foundation/Object.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <utility>

/// Declares a vector of the interface, which the library compiles whole so that every module shares it.
/// On Windows the export goes on the library's own definition, and its declaration must not carry it.
#if defined(_WIN32) && defined(QUOR_ASSETS_BUILDING)
#define QUOR_ASSETS_VECTOR_API
#else
#define QUOR_ASSETS_VECTOR_API QUOR_ASSETS_API
#endif

namespace QuorAssets2009
{

/// A growable array that owns its elements. It never deletes what they point at: whoever fills a vector
/// of pointers decides their fate. The slots past the count hold elements of no meaning.
///
/// `Add` on a full vector makes room for three elements only, so call `Allocate` before a long run.
template <class T>
class Vector : public Object
{
public:
    Vector() = default;
    /// Holds `count` default elements and no spare room.
    explicit Vector(std::size_t count) : mCount(count), mCapacity(count), mData(NewSlots(count)) {}
    /// The copy has the same capacity as `other`.
    Vector(const Vector& other) : Vector(other.mCapacity)
    {
        mCount = other.mCount;
        std::copy(other.begin(), other.end(), begin());
    }
    Vector(Vector&& other) noexcept { Swap(other); }
    Vector& operator=(Vector other) noexcept
    {
        Swap(other);
        return *this;
    }

    /// A copy that the caller deletes.
    virtual Vector* Clone() const { return new Vector(*this); }

    std::size_t GetCount() const { return mCount; }
    std::size_t GetCapacity() const { return mCapacity; }

    /// The index is not checked.
    T& operator[](std::size_t index) const { return mData[index]; }
    T* begin() const { return mData.get(); }
    T* end() const { return mData.get() + mCount; }

    /// The position of the first element equal to `value`. A result that is not below the count means
    /// that there is none: it is the count, or 1 for an empty vector.
    std::size_t GetIndexOf(const T& value) const
    {
        return mCount == 0 ? 1 : static_cast<std::size_t>(std::find(begin(), end(), value) - begin());
    }

    bool IsPresent(const T& value) const { return GetIndexOf(value) < mCount; }

    void Add(T value)
    {
        Allocate(mCount + 1);
        mData[mCount++] = std::move(value);
    }

    /// Inserts `value` before `index`; an index at or past the count appends.
    bool InsertAt(T value, std::size_t index)
    {
        Add(std::move(value));
        if (index < mCount)
            std::rotate(begin() + index, end() - 1, end());
        return true;
    }

    /// Removes the element at `index`, or the last one when `index` is past it. The capacity stays. False,
    /// and nothing changes, on the empty vector.
    bool RemoveAt(std::size_t index)
    {
        if (mCount == 0)
            return false;
        if (index < mCount)
            std::move(begin() + index + 1, end(), begin() + index);
        --mCount;
        return true;
    }

    /// Makes room for `count` elements. When it has to grow, it adds twice the missing number as spare room.
    /// It never shrinks. A capacity past what `std::size_t` holds throws `std::bad_array_new_length`.
    void Allocate(std::size_t count)
    {
        if (count <= mCapacity)
            return;
        const std::size_t missing = count - mCount;
        if (missing > (std::numeric_limits<std::size_t>::max() - count) / 2)
            throw std::bad_array_new_length();
        const std::size_t capacity = count + 2 * missing;
        std::unique_ptr<T[]> data = NewSlots(capacity);
        std::move(begin(), end(), data.get());
        mData = std::move(data);
        mCapacity = capacity;
    }

    /// Sets the count; elements that come into use get the default value. Shrinking keeps the capacity.
    void Resize(std::size_t count)
    {
        Allocate(count);
        if (count > mCount)
            std::fill(end(), begin() + count, T());
        mCount = count;
    }

    /// Empties the vector and frees its storage, as if it were new.
    void Clear() { Vector().Swap(*this); }

    /// Exchanges the storage of the two vectors; no element is copied.
    void Swap(Vector& other) noexcept
    {
        std::swap(mCount, other.mCount);
        std::swap(mCapacity, other.mCapacity);
        mData.swap(other.mData);
    }

private:
    static std::unique_ptr<T[]> NewSlots(std::size_t count)
    {
        return count == 0 ? nullptr : std::make_unique<T[]>(count);
    }

    std::size_t mCount = 0;
    std::size_t mCapacity = 0;
    std::unique_ptr<T[]> mData;
};

} // namespace QuorAssets2009
