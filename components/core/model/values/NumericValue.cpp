/*
 * Holds one number of type T beside a pointer to its model type, and compiles that code at the end
 * for each number type the library lists. The bodies are visible only here, so other code can link
 * to a NumericValue<T> only for a listed T. Cloning goes through the copy constructor, and
 * comparing goes through the helpers `KindOf` and `Order`.
 */
#include "model/values/Ordering.h"

#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/types/Type.h>
#include <QuorAssets/model/values/IValueVisitor.h>
#include <QuorAssets/model/values/ScalarValues.h>

#include <cmath>
#include <type_traits>

namespace QuorAssets2009
{

template <class T>
NumericValue<T>::NumericValue(const Type* type) : mType(type)
{
}

template <class T>
NumericValue<T>::NumericValue(const NumericValue& other) = default;

template <class T>
NumericValue<T>& NumericValue<T>::operator=(const NumericValue& other) = default;

template <class T>
NumericValue<T>::~NumericValue() = default;

template <class T>
NumericValue<T>* NumericValue<T>::Clone() const
{
    return new NumericValue(*this);
}

template <class T>
const IValue* NumericValue<T>::Resolve(const PropertyPath& path) const
{
    // A number has nothing inside it, so a path with any step throws; `StringValue` answers null
    // in the same case.
    if (path.GetElementCount() != 0)
        throw InvalidPathException(path);
    return this;
}

template <class T>
IValue* NumericValue<T>::Resolve(const PropertyPath& path)
{
    if (path.GetElementCount() != 0)
        throw InvalidPathException(path);
    return this;
}

template <class T>
const Type* NumericValue<T>::GetType() const
{
    return mType;
}

template <class T>
std::size_t NumericValue<T>::GetSize() const
{
    return sizeof(T);
}

template <class T>
int NumericValue<T>::Compare(const IValue* other) const
{
    // Throws `BadTypeException` when `other` is null or holds another T: the number types are not
    // converted to each other.
    const T theirs = KindOf<INumericValue<T>>(other).GetValue();
    // NaN is neither less nor greater than anything, so `Order` would return 0 and call it equal
    // to every number.
    if constexpr (std::is_floating_point_v<T>)
        if (std::isnan(mValue) || std::isnan(theirs))
            throw BadValueException();
    return Order(mValue, theirs);
}

template <class T>
bool NumericValue<T>::Visit(IValueConstVisitor* visitor) const
{
    return visitor->VisitNumericValue(this);
}

template <class T>
bool NumericValue<T>::Visit(IValueVisitor* visitor)
{
    return visitor->VisitNumericValue(this);
}

template <class T>
void NumericValue<T>::SetValue(T value)
{
    mValue = value;
}

template <class T>
T NumericValue<T>::GetValue() const
{
    return mValue;
}

#define QUOR_ASSETS_DEFINE_NUMERIC_VALUE(T) template class NumericValue<T>;
QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_DEFINE_NUMERIC_VALUE)
#undef QUOR_ASSETS_DEFINE_NUMERIC_VALUE

} // namespace QuorAssets2009
