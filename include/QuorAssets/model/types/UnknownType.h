#pragma once

#include <QuorAssets/model/types/Template.h>

namespace QuorAssets2009
{

/// A placeholder for a type named before it is defined, while a template file is read. It is a template
/// of version 1 in every respect.
class QUOR_ASSETS_API UnknownType : public Template
{
public:
    explicit UnknownType(const char* name);
    UnknownType(const UnknownType& other);
    using Template::operator=;
    UnknownType& operator=(const UnknownType& other) = default;
    ~UnknownType() override;

    UnknownType* Clone() const override;

    /// Placeholders are the same when their short names are.
    bool operator==(const Type* other) const;
};

} // namespace QuorAssets2009
