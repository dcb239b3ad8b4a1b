#include "model/types/Containment.h"
#include "model/types/ModelChange.h"
#include "model/types/TypeImpl.h"
#include "model/types/TypeKinds.h"

#include <QuorAssets/model/types/ITypeVisitor.h>

namespace QuorAssets2009
{

Alias::Alias(const char* name, Type* base, int alignment)
    : Alias(new Impl(name, base, std::max(alignment, base ? base->GetAlignment() : alignment)))
{
}

Alias::Alias(Impl* impl) : Type(impl)
{
    MarkKind(*this, true);
    NoteLinked(*this, impl->mBase);
}

Alias::Alias(const Alias& other) : Type(other)
{
    MarkKind(*this, true);
    NoteLinked(*this, ImplOf(*this).mBase);
}

Alias::~Alias()
{
    MarkKind(*this, false);
}

Alias* Alias::Clone() const
{
    return new Alias(*this);
}

Type* Alias::GetRootType()
{
    return GetBaseType();
}

const Type* Alias::GetRootType() const
{
    return GetBaseType();
}

Alias& Alias::operator=(const Alias& other)
{
    Type::operator=(other);
    SetBaseType(other.GetBaseType());
    return *this;
}

bool Alias::IsA(const Type* other) const
{
    const Type* base = GetBaseType();
    return other == this || (base && base->IsA(other));
}

IValue* Alias::NewValue(const Type*, IValueFactory* factory) const
{
    const Type* base = GetBaseType();
    return base ? base->NewValue(this, factory) : nullptr;
}

int Alias::GetAlignment() const
{
    return ChainAlignment(*this, ImplOf(*this).mChain);
}

bool Alias::Visit(ITypeConstVisitor* visitor) const
{
    return visitor->VisitAlias(this);
}

bool Alias::Visit(ITypeVisitor* visitor)
{
    return visitor->VisitAlias(this);
}

bool Alias::IsBinaryCompatible(const Type* other) const
{
    const Type* base = GetBaseType();
    return base ? base->IsBinaryCompatible(other) : Type::IsBinaryCompatible(other);
}

bool Alias::UsesType(Type* type, const char* file) const
{
    if (!type || (type != this && type != GetBaseType()))
        return false;
    return !file || !EqualIgnoringCase(GetFileName(), file);
}

std::size_t Alias::GetValueSize() const
{
    return ChainValueSize(*this, ImplOf(*this).mChain);
}

Type* Alias::GetBaseType() const
{
    return ImplOf(*this).mBase;
}

void Alias::SetBaseType(Type* base)
{
    if (HoldsByValue(base, this))
        return;
    ImplOf(*this).mBase = LinkTo(base);
    NoteLinked(*this, base);
}

} // namespace QuorAssets2009
