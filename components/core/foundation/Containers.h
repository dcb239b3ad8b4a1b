#pragma once

#include <QuorAssets/foundation/Vector.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace QuorAssets2009
{

/// Not declared free of exceptions, so that the hashed containers keep the hash code of each entry:
/// walking a bucket and growing the table then hash no key again.
struct StringHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

/// Hashed containers that are searched by `std::string_view` without making a string.
template <class T>
using StringMap = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;
using StringSet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

/// `Vector::Add` in amortised constant time, for a list whose final length is not known.
template <class T>
void Append(Vector<T>& list, std::type_identity_t<T> value)
{
    if (list.GetCount() == list.GetCapacity())
        list.Allocate(list.GetCount() + list.GetCount() / 2 + 1);
    list.Add(std::move(value));
}

/// Appends every element of `values` and returns their number.
template <class T, class Range>
std::size_t AppendAll(Vector<T>& list, const Range& values)
{
    list.Allocate(list.GetCount() + std::size(values));
    for (const auto& value : values)
        list.Add(value);
    return std::size(values);
}

/// Makes `owner` hold `object`, which may be the one that it holds already.
template <class T>
void Adopt(std::unique_ptr<T>& owner, std::type_identity_t<T*> object)
{
    if (owner.get() != object)
        owner.reset(object);
}

/// An owned clone of `object`, or null for null.
template <class T>
std::unique_ptr<T> CloneOf(const T* object)
{
    return std::unique_ptr<T>(object ? object->Clone() : nullptr);
}

/// Gives a variable another value until the end of the scope.
template <class T>
class ScopedValue
{
public:
    ScopedValue(T& variable, std::type_identity_t<T> value)
        : mVariable(variable), mSaved(std::exchange(variable, std::move(value)))
    {
    }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;
    ~ScopedValue() { mVariable = std::move(mSaved); }

private:
    T& mVariable;
    T mSaved;
};

} // namespace QuorAssets2009
