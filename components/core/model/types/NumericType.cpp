/*
 * Implements the number types as one class template, whose size and values follow from T. The
 * member bodies live here, so only the instantiations at the end make them available to other
 * sources.
 */
#include <QuorAssets/model/types/ITypeVisitor.h>
#include <QuorAssets/model/types/ScalarTypes.h>
#include <QuorAssets/model/values/IValueFactory.h>
#include <QuorAssets/model/values/ScalarValues.h>

namespace QuorAssets2009
{

template <class T>
NumericType<T>::NumericType(const char* name, int alignment) : Type(name, alignment)
{
}

template <class T>
NumericType<T>::NumericType(const NumericType& other) = default;

template <class T>
NumericType<T>::~NumericType() = default;

template <class T>
NumericType<T>* NumericType<T>::Clone() const
{
    return new NumericType(*this);
}

template <class T>
IValue* NumericType<T>::NewValue(const Type* type, IValueFactory* factory) const
{
    // Without a type the value gets this one; a caller may pass another for the value to carry.
    type = type ? type : this;
    // The null pointer is never read: its type T* alone tells the factory which number is wanted.
    return factory ? factory->NewNumericValue(type, static_cast<T*>(nullptr)) : new NumericValue<T>(type);
}

template <class T>
bool NumericType<T>::Visit(ITypeConstVisitor* visitor) const
{
    return visitor && visitor->VisitNumericType(this);
}

template <class T>
bool NumericType<T>::Visit(ITypeVisitor* visitor)
{
    return visitor && visitor->VisitNumericType(this);
}

template <class T>
std::size_t NumericType<T>::GetValueSize() const
{
    return sizeof(T);
}

#define QUOR_ASSETS_DEFINE_NUMERIC_TYPE(T) template class NumericType<T>;
// A number type missing from this list compiles elsewhere but fails to link.
QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_DEFINE_NUMERIC_TYPE)
#undef QUOR_ASSETS_DEFINE_NUMERIC_TYPE

} // namespace QuorAssets2009
