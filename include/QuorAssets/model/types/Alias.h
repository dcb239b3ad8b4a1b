#pragma once

#include <QuorAssets/model/types/Type.h>

namespace QuorAssets2009
{

/// Another name for a base type. Its values are the base's kind of value, with the alias as their type.
/// The base is linked, not owned.
class QUOR_ASSETS_API Alias : public Type
{
public:
    struct QUOR_ASSETS_LOCAL Impl;

    /// Stores the larger of `alignment` and the base's alignment. `base` must not be null.
    Alias(const char* name, Type* base, int alignment);
    Alias(const Alias& other);
    ~Alias() override;

    Alias* Clone() const override;
    /// The base itself, not the base's root.
    Type* GetRootType() override;
    const Type* GetRootType() const override;
    using Type::operator=;
    bool IsA(const Type* other) const override;
    /// The base's value, whose type is this alias; `type` is not used. Null without a base.
    IValue* NewValue(const Type* type = nullptr, IValueFactory* factory = nullptr) const override;
    /// The larger of the stored alignment and the base's.
    int GetAlignment() const override;
    bool Visit(ITypeConstVisitor* visitor) const override;
    bool Visit(ITypeVisitor* visitor) override;
    bool IsBinaryCompatible(const Type* other) const override;
    /// True for the alias itself and its base; what the base uses is not followed.
    bool UsesType(Type* type, const char* file) const override;
    std::size_t GetValueSize() const override;

    /// The type data, then the base as `SetBaseType` takes it.
    virtual Alias& operator=(const Alias& other);
    virtual Type* GetBaseType() const;
    /// The stored alignment stays as it is. A base that holds this alias, which would make its values
    /// endless, is refused: the base stays as it was.
    void SetBaseType(Type* base);

protected:
    explicit Alias(Impl* impl);
};

} // namespace QuorAssets2009
