#pragma once

#include <QuorAssets/model/types/Type.h>

namespace QuorAssets2009
{

/// A reference to a value of the referenced type, which is linked, not owned. It takes no room in a
/// record's layout size, and its stored alignment is 4.
class QUOR_ASSETS_API ReferenceType : public Type
{
public:
    struct QUOR_ASSETS_LOCAL Impl;

    ReferenceType(const char* name, Type* referenced);
    ReferenceType(const ReferenceType& other);
    ~ReferenceType() override;

    ReferenceType* Clone() const override;
    using Type::operator=;
    /// True for this type's aliases, and for references whose referenced type this one's IsA.
    bool IsA(const Type* other) const override;
    IValue* NewValue(const Type* type = nullptr, IValueFactory* factory = nullptr) const override;
    bool Visit(ITypeConstVisitor* visitor) const override;
    bool Visit(ITypeVisitor* visitor) override;
    std::size_t GetValueSize() const override;

    ReferenceType& operator=(const ReferenceType& other);

    Type* GetReferencedType() const;
    void SetReferencedType(Type* referenced);
};

} // namespace QuorAssets2009
