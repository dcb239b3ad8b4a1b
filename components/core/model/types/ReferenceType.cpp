/*
 * Describes a type that points at another type through a link kept in its data. Both constructors
 * name this object as the link's holder, mark its kind and then report the link; the destructor
 * takes the mark back. `ForEachHeldTemplate` in Template.cpp stops at such a type, so a template
 * that is only referenced is not among those a record holds directly.
 */
#include "model/types/ModelChange.h"
#include "model/types/TypeChain.h"
#include "model/types/TypeImpl.h"
#include "model/types/TypeKinds.h"

#include <QuorAssets/model/types/ITypeVisitor.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/values/IValueFactory.h>
#include <QuorAssets/model/values/ReferenceValue.h>

namespace QuorAssets2009
{

struct ReferenceType::Impl : Type::Impl
{
    Impl(const char* name, Type* referenced) : Type::Impl(name, 4), mReferenced(LinkTo(referenced)) {}
    Impl(const Impl&) = default;
    // Gives the copy this struct's own type, so that `mReferenced` comes along.
    Type::Impl* Copy() const override { return new Impl(*this); }

    UsedType<Link<Type>> mReferenced;
};

ReferenceType::ReferenceType(const char* name, Type* referenced) : Type(new Impl(name, referenced))
{
    ImplOf(*this).mReferenced.SetHolder(*this);
    MarkKind(*this, true);
    NoteLinked(*this, referenced);
}

ReferenceType::ReferenceType(const ReferenceType& other) : Type(other)
{
    // The link came with the copied data; its holder has to be this object, not the one copied.
    ImplOf(*this).mReferenced.SetHolder(*this);
    MarkKind(*this, true);
    NoteLinked(*this, ImplOf(*this).mReferenced);
}

ReferenceType::~ReferenceType()
{
    MarkKind(*this, false);
}

ReferenceType* ReferenceType::Clone() const
{
    return new ReferenceType(*this);
}

bool ReferenceType::IsA(const Type* other) const
{
    return ChainIsA(*this, IsAStep::Reference, other);
}

// A null `type` means this one; without a factory the value is a plain `ReferenceValue` made with
// `new`.
IValue* ReferenceType::NewValue(const Type* type, IValueFactory* factory) const
{
    type = type ? type : this;
    return factory ? factory->NewReferenceValue(type) : new ReferenceValue(type);
}

bool ReferenceType::Visit(ITypeConstVisitor* visitor) const
{
    return visitor && visitor->VisitReferenceType(this);
}

bool ReferenceType::Visit(ITypeVisitor* visitor)
{
    return visitor && visitor->VisitReferenceType(this);
}

std::size_t ReferenceType::GetValueSize() const
{
    return 0;
}

ReferenceType& ReferenceType::operator=(const ReferenceType& other)
{
    Type::operator=(other);
    // The link belongs to this class's data, so the base assignment above does not cover it.
    ImplOf(*this).mReferenced = ImplOf(other).mReferenced;
    return *this;
}

Type* ReferenceType::GetReferencedType() const
{
    return ImplOf(*this).mReferenced;
}

void ReferenceType::SetReferencedType(Type* referenced)
{
    ImplOf(*this).mReferenced = LinkTo(referenced);
    NoteLinked(*this, referenced);
}

} // namespace QuorAssets2009
