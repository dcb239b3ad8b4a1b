#pragma once

#include <QuorAssets/foundation/Object.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <utility>

/// Declares a vector of the interface, which the library compiles whole so that every module shares it.
/// Building the library with MSVC, the export goes on the library's own definition, since MSVC refuses it
/// on the declaration. GCC and Clang take it from the declaration, and ignore it on the later definition.
#if defined(_WIN32) && defined(QUOR_ASSETS_BUILDING) && defined(_MSC_VER)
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
    Vector();
    /// Holds `count` default elements and no spare room.
    explicit Vector(std::size_t count);
    /// The copy has the same capacity as `other`.
    Vector(const Vector& other);
    Vector(Vector&& other) noexcept;
    Vector& operator=(Vector other) noexcept;
    ~Vector() override;

    /// A copy that the caller deletes.
    virtual Vector* Clone() const;

    std::size_t GetCount() const;
    std::size_t GetCapacity() const;

    /// The index is not checked.
    T& operator[](std::size_t index) const;
    T* begin() const;
    T* end() const;

    /// The position of the first element equal to `value`. A result that is not below the count means
    /// that there is none: it is the count, or 1 for an empty vector.
    std::size_t GetIndexOf(const T& value) const;

    bool IsPresent(const T& value) const;

    void Add(T value);

    /// Inserts `value` before `index`; an index at or past the count appends.
    bool InsertAt(T value, std::size_t index);

    /// Removes the element at `index`, or the last one when `index` is past it. The capacity stays. False,
    /// and nothing changes, on the empty vector.
    bool RemoveAt(std::size_t index);

    /// Makes room for `count` elements. When it has to grow, it adds twice the missing number as spare room.
    /// It never shrinks. A capacity past what `std::size_t` holds throws `std::bad_array_new_length`.
    void Allocate(std::size_t count);

    /// Sets the count; elements that come into use get the default value. Shrinking keeps the capacity.
    void Resize(std::size_t count);

    /// Empties the vector and frees its storage, as if it were new.
    void Clear();

    /// Exchanges the storage of the two vectors; no element is copied.
    void Swap(Vector& other) noexcept;

private:
    static std::unique_ptr<T[]> NewSlots(std::size_t count);

    std::size_t mCount = 0;
    std::size_t mCapacity = 0;
    std::unique_ptr<T[]> mData;
};

// The members are defined outside the class, so that none is inline: the library's explicit
// instantiations then hold, and export, every member, which a DLL does only for members that are not
// inline.

template <class T>
Vector<T>::Vector() = default;

template <class T>
Vector<T>::Vector(std::size_t count) : mCount(count), mCapacity(count), mData(NewSlots(count))
{
}

template <class T>
Vector<T>::Vector(const Vector& other) : Vector(other.mCapacity)
{
    mCount = other.mCount;
    std::copy(other.begin(), other.end(), begin());
}

template <class T>
Vector<T>::Vector(Vector&& other) noexcept
{
    Swap(other);
}

template <class T>
Vector<T>& Vector<T>::operator=(Vector other) noexcept
{
    Swap(other);
    return *this;
}

template <class T>
Vector<T>::~Vector() = default;

template <class T>
Vector<T>* Vector<T>::Clone() const
{
    return new Vector(*this);
}

template <class T>
std::size_t Vector<T>::GetCount() const
{
    return mCount;
}

template <class T>
std::size_t Vector<T>::GetCapacity() const
{
    return mCapacity;
}

template <class T>
T& Vector<T>::operator[](std::size_t index) const
{
    return mData[index];
}

template <class T>
T* Vector<T>::begin() const
{
    return mData.get();
}

template <class T>
T* Vector<T>::end() const
{
    return mData.get() + mCount;
}

template <class T>
std::size_t Vector<T>::GetIndexOf(const T& value) const
{
    return mCount == 0 ? 1 : static_cast<std::size_t>(std::find(begin(), end(), value) - begin());
}

template <class T>
bool Vector<T>::IsPresent(const T& value) const
{
    return GetIndexOf(value) < mCount;
}

template <class T>
void Vector<T>::Add(T value)
{
    Allocate(mCount + 1);
    mData[mCount++] = std::move(value);
}

template <class T>
bool Vector<T>::InsertAt(T value, std::size_t index)
{
    Add(std::move(value));
    if (index < mCount)
        std::rotate(begin() + index, end() - 1, end());
    return true;
}

template <class T>
bool Vector<T>::RemoveAt(std::size_t index)
{
    if (mCount == 0)
        return false;
    if (index < mCount)
        std::move(begin() + index + 1, end(), begin() + index);
    --mCount;
    return true;
}

template <class T>
void Vector<T>::Allocate(std::size_t count)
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

template <class T>
void Vector<T>::Resize(std::size_t count)
{
    Allocate(count);
    if (count > mCount)
        std::fill(end(), begin() + count, T());
    mCount = count;
}

template <class T>
void Vector<T>::Clear()
{
    Vector().Swap(*this);
}

template <class T>
void Vector<T>::Swap(Vector& other) noexcept
{
    std::swap(mCount, other.mCount);
    std::swap(mCapacity, other.mCapacity);
    mData.swap(other.mData);
}

template <class T>
std::unique_ptr<T[]> Vector<T>::NewSlots(std::size_t count)
{
    return count == 0 ? nullptr : std::make_unique<T[]>(count);
}

} // namespace QuorAssets2009
