#pragma once

#include <QuorAssets/model/types/Template.h>

namespace QuorAssets2009
{

/// A placeholder for a type named before it is defined, while a template file is read. It is a template
/// of version 1 in every respect.
class QUOR_ASSETS_API UnknownType : public Template
{
public:
    struct QUOR_ASSETS_LOCAL Impl;

    explicit UnknownType(const char* name);
    UnknownType(const UnknownType& other);
    using Template::operator=;
    UnknownType& operator=(const UnknownType& other) = default;
    ~UnknownType() override;

    UnknownType* Clone() const override;
    /// Null: what the name stands for is not known yet, so no value can be made of it. A record made
    /// meanwhile leaves the slots of such a type empty, as it does for a type that makes no value, rather
    /// than hold a record of a placeholder that goes once the name is resolved.
    IInstance* NewValue(const Type* type = nullptr, IValueFactory* factory = nullptr) const override;

    /// Placeholders are the same when their short names are.
    bool operator==(const Type* other) const;

    /// Notes `user` as a type whose parts (such as the properties of a template) may refer to the
    /// placeholder, so that whoever replaces it can look there first. A user is linked, not owned: one
    /// that is deleted reads as null. The same user given twice in a row is noted once, and otherwise as
    /// often as given. A copy starts without users.
    void AddUser(Type* user);
    std::size_t GetUserCount() const;
    /// The index must be below the count.
    Type* GetUserAt(std::size_t index) const;

private:
    friend struct ObjectConstruction;
    explicit UnknownType(Impl* impl);
};

} // namespace QuorAssets2009
