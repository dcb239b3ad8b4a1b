#pragma once

#include <QuorAssets/model/types/Type.h>

namespace QuorAssets2009
{

/// An array of a content type: fixed with a dimension, dynamic with dimension 0. The content is linked,
/// not owned.
class QUOR_ASSETS_API ArrayType : public Type
{
public:
    struct QUOR_ASSETS_LOCAL Impl;

    /// Stores the content's alignment for a fixed array with content, else 1.
    ArrayType(const char* name, Type* content, std::size_t dimension);
    ArrayType(const ArrayType& other);
    ~ArrayType() override;

    ArrayType* Clone() const override;
    using Type::operator=;
    /// The other's root must be an array of the same dimension whose content this content IsA.
    bool IsA(const Type* other) const override;
    /// Null when the value would hold more than 2^24 elements in all, as the readers count them.
    IValue* NewValue(const Type* type = nullptr, IValueFactory* factory = nullptr) const override;
    /// Dynamic: the stored alignment; fixed: the larger of that and the content's.
    int GetAlignment() const override;
    bool Visit(ITypeConstVisitor* visitor) const override;
    bool Visit(ITypeVisitor* visitor) override;
    bool UsesType(Type* type, const char* file) const override;
    /// Dynamic: 16; fixed: the dimension times the content's size padded to its stored alignment.
    std::size_t GetValueSize() const override;

    /// The type data, the dimension, and the content unless it would hold this array.
    virtual ArrayType& operator=(const ArrayType& other);

    Type* GetContentType() const;
    /// Also stores the content's alignment (1 for null), whatever the dimension, even for the content it
    /// has already. A content that holds this array is refused, and nothing changes.
    void SetContentType(Type* content);
    /// 0 for a dynamic array.
    std::size_t GetDimension() const;
    /// The stored alignment stays as it is.
    void SetDimension(std::size_t dimension);
};

} // namespace QuorAssets2009
