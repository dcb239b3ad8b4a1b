#pragma once

#include <QuorAssets/model/values/ValueInterfaces.h>

namespace QuorAssets2009
{

class IAsset;

/// A client's maker of values, through which `Type::NewValue` creates values of the client's classes.
/// Each operation makes a new value whose `GetType()` is `type`, and hands it to the caller.
class QUOR_ASSETS_API IValueFactory
{
public:
    IValueFactory() = default;
    IValueFactory(const IValueFactory&) = default;
    IValueFactory& operator=(const IValueFactory&) { return *this; }
    virtual ~IValueFactory();

    virtual IArrayValue* NewArrayValue(const Type* type) = 0;
    /// The library calls neither of these two; by default they make nothing.
    virtual IAttributeInstance* NewAttributeInstance(IInstance* owner, AttributeProperty* property);
    virtual IAsset* NewAsset(const char* name, IValue* value);
    virtual IBoolValue* NewBoolValue(const Type* type) = 0;
    virtual IFunctionValue* NewFunctionValue(const Type* type) = 0;
    virtual IStringValue* NewStringValue(const Type* type) = 0;
    /// The second argument only tells the element types apart; the library passes null.
    virtual INumericValue<double>* NewNumericValue(const Type* type, double*) = 0;
    virtual INumericValue<float>* NewNumericValue(const Type* type, float*) = 0;
    virtual INumericValue<std::uint64_t>* NewNumericValue(const Type* type, std::uint64_t*) = 0;
    virtual INumericValue<std::int64_t>* NewNumericValue(const Type* type, std::int64_t*) = 0;
    virtual INumericValue<unsigned int>* NewNumericValue(const Type* type, unsigned int*) = 0;
    virtual INumericValue<int>* NewNumericValue(const Type* type, int*) = 0;
    virtual INumericValue<unsigned short>* NewNumericValue(const Type* type, unsigned short*) = 0;
    virtual INumericValue<short>* NewNumericValue(const Type* type, short*) = 0;
    virtual INumericValue<unsigned char>* NewNumericValue(const Type* type, unsigned char*) = 0;
    virtual INumericValue<signed char>* NewNumericValue(const Type* type, signed char*) = 0;
    virtual IReferenceValue* NewReferenceValue(const Type* type) = 0;
    virtual IRelationValue* NewRelationValue(const Type* type) = 0;
    virtual IInstance* NewInstance(const Type* type) = 0;
};

} // namespace QuorAssets2009
