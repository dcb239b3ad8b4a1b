#pragma once

#include <QuorAssets/model/types/Type.h>

namespace QuorAssets2009
{

/// What stands for a type name that nothing defines. It has no values and takes no room.
///
/// While no registry holds one, the properties and other types that link to it share it from the first
/// link on, and the last of them to go deletes it, so it must be made with `new`. One that `AddType`
/// accepts is the registry's from then on, however many link to it, and is deleted with the registry;
/// `RemoveType` hands it back to the caller.
class QUOR_ASSETS_API CustomType : public Type
{
public:
    CustomType(const char* name, int alignment);
    CustomType(const CustomType& other);
    ~CustomType() override;

    CustomType* Clone() const override;
    using Type::operator=;
    /// Always null.
    IValue* NewValue(const Type* type = nullptr, IValueFactory* factory = nullptr) const override;
    std::size_t GetValueSize() const override;

    virtual CustomType& operator=(const CustomType& other);
};

} // namespace QuorAssets2009
