/*
 * A template whose values are relation values, made by the factory or as a `RelationValue`.
 * Parents and properties work as in `Template`; its data adds one link, which can decide the value
 * size.
 */
#include "model/types/TemplateImpl.h"

#include <QuorAssets/model/types/ITypeVisitor.h>
#include <QuorAssets/model/types/Relation.h>
#include <QuorAssets/model/values/IValueFactory.h>
#include <QuorAssets/model/values/RelationValue.h>

namespace QuorAssets2009
{

struct Relation::Impl : Template::Impl
{
    using Template::Impl::Impl;
    Impl(const Impl&) = default;
    Type::Impl* Copy() const override { return new Impl(*this); }

    /// Whose value size a relation reports; no operation sets it.
    Link<Type> mSizeType;
};

Relation::Relation(const char* name) : Template(new Impl(name, 1)) {}

Relation::Relation(const Relation& other) = default;

Relation::~Relation() = default;

Relation* Relation::Clone() const
{
    return new Relation(*this);
}

// Unlike `Template::NewValue`, passes on the `type` it is given, and itself only when that is
// null.
IRelationValue* Relation::NewValue(const Type* type, IValueFactory* factory) const
{
    type = type ? type : this;
    return factory ? factory->NewRelationValue(type) : new RelationValue(type);
}

bool Relation::Visit(ITypeConstVisitor* visitor) const
{
    return visitor && visitor->VisitRelation(this);
}

bool Relation::Visit(ITypeVisitor* visitor)
{
    return visitor && visitor->VisitRelation(this);
}

// A size type of 8 bytes gives 8 whatever the members are; without one, the sum made by `Template`
// counts.
std::size_t Relation::GetValueSize() const
{
    const Type* sizeType = ImplOf(*this).mSizeType;
    return sizeType ? sizeType->GetValueSize() : Template::GetValueSize();
}

Relation& Relation::operator=(const Relation& other)
{
    // Assigns just the `Type` and `VersionedObject` parts, with no step for parents or properties.
    Template::operator=(other);
    ImplOf(*this).mSizeType = ImplOf(other).mSizeType;
    return *this;
}

} // namespace QuorAssets2009
