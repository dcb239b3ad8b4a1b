#pragma once

#include <QuorAssets/model/types/Template.h>

namespace QuorAssets2009
{

/// A directed relation: a template whose values link a source and a target value.
class QUOR_ASSETS_API Relation : public Template
{
public:
    struct QUOR_ASSETS_LOCAL Impl;

    explicit Relation(const char* name);
    Relation(const Relation& other);
    ~Relation() override;

    Relation* Clone() const override;
    /// A relation value of `type`, else of this relation.
    IRelationValue* NewValue(const Type* type = nullptr, IValueFactory* factory = nullptr) const override;
    bool Visit(ITypeConstVisitor* visitor) const override;
    bool Visit(ITypeVisitor* visitor) override;
    /// The size type's value size when there is one, else the size as a template.
    std::size_t GetValueSize() const override;

    using Template::operator=;
    Relation& operator=(const Relation& other);
};

} // namespace QuorAssets2009
