/*
 * Gives the value interfaces their destructors, instantiates the numeric interface for each number
 * type the library lists, and supplies the value factory's two default makers, which make nothing.
 */
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/model/values/IValueFactory.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

// The interfaces' type information lives in the library, so that a client can cast to each of them.

namespace QuorAssets2009
{

IClonable::~IClonable() = default;
IPathElement::~IPathElement() = default;
IValue::~IValue() = default;
IArrayValue::~IArrayValue() = default;
IBoolValue::~IBoolValue() = default;
IStringValue::~IStringValue() = default;
IReferenceValue::~IReferenceValue() = default;
IAttributeInstance::~IAttributeInstance() = default;
IInstance::~IInstance() = default;
IFunctionValue::~IFunctionValue() = default;
IRelationValue::~IRelationValue() = default;
IAsset::~IAsset() = default;

template <class T>
INumericValue<T>::~INumericValue() = default;

// Without these instantiations the destructor of `INumericValue<T>` would have no code to link to,
// as its body is visible only here.
#define QUOR_ASSETS_DEFINE_NUMERIC_VALUE(T) template class INumericValue<T>;
QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_DEFINE_NUMERIC_VALUE)
#undef QUOR_ASSETS_DEFINE_NUMERIC_VALUE

IValueFactory::~IValueFactory() = default;

// The default answer is null, so a caller has to handle getting no attribute instance.
IAttributeInstance* IValueFactory::NewAttributeInstance(IInstance*, AttributeProperty*)
{
    return nullptr;
}

// Null here too; the value passed in is neither kept nor freed.
IAsset* IValueFactory::NewAsset(const char*, IValue*)
{
    return nullptr;
}

} // namespace QuorAssets2009
