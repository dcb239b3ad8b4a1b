#pragma once

#include <QuorAssets/model/types/NumericKinds.h>
#include <QuorAssets/model/types/Type.h>

namespace QuorAssets2009
{

/// The type of boolean values, which take one byte.
class QUOR_ASSETS_API BoolType : public Type
{
public:
    BoolType(const char* name, int alignment);
    BoolType(const BoolType& other);
    using Type::operator=;
    BoolType& operator=(const BoolType& other) = default;
    ~BoolType() override;

    BoolType* Clone() const override;
    IValue* NewValue(const Type* type = nullptr, IValueFactory* factory = nullptr) const override;
    bool Visit(ITypeConstVisitor* visitor) const override;
    bool Visit(ITypeVisitor* visitor) override;
    std::size_t GetValueSize() const override;
};

/// The type of text values. It reports a value size of 0: a string's size is that of its text.
class QUOR_ASSETS_API StringType : public Type
{
public:
    StringType(const char* name, int alignment);
    StringType(const StringType& other);
    using Type::operator=;
    StringType& operator=(const StringType& other) = default;
    ~StringType() override;

    StringType* Clone() const override;
    IValue* NewValue(const Type* type = nullptr, IValueFactory* factory = nullptr) const override;
    bool Visit(ITypeConstVisitor* visitor) const override;
    bool Visit(ITypeVisitor* visitor) override;
    std::size_t GetValueSize() const override;
};

/// The type of numbers of element type T, one of the ten of `NumericKinds.h`; values take sizeof(T).
template <class T>
class QUOR_ASSETS_API NumericType : public Type
{
    static_assert(kIsNumericElement<T>);

public:
    NumericType(const char* name, int alignment);
    NumericType(const NumericType& other);
    using Type::operator=;
    NumericType& operator=(const NumericType& other) = default;
    ~NumericType() override;

    NumericType* Clone() const override;
    IValue* NewValue(const Type* type = nullptr, IValueFactory* factory = nullptr) const override;
    bool Visit(ITypeConstVisitor* visitor) const override;
    bool Visit(ITypeVisitor* visitor) override;
    std::size_t GetValueSize() const override;
};

#define QUOR_ASSETS_DECLARE_NUMERIC_TYPE(T) extern template class QUOR_ASSETS_API NumericType<T>;
QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_DECLARE_NUMERIC_TYPE)
#undef QUOR_ASSETS_DECLARE_NUMERIC_TYPE

} // namespace QuorAssets2009
