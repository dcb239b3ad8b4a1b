#include "model/types/Containment.h"
#include "model/types/ModelChange.h"
#include "model/types/TypeChain.h"
#include "model/types/TypeImpl.h"
#include "model/types/TypeKinds.h"

#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/ITypeVisitor.h>

#include <typeinfo>

namespace QuorAssets2009
{

namespace
{

/// Whether `type` is one of the library's own aliases or enumerations, which answer
/// `IsBinaryCompatible` and `NewValue` through their base. A chain of them is walked in a loop, so that
/// its length costs no depth of the machine stack; any other kind, a client's alias included, is asked.
bool AnswersThroughBase(const Type& type)
{
    const std::type_info& kind = typeid(type);
    return kind == typeid(Alias) || kind == typeid(Enumeration);
}

} // namespace

const Type* BelowAliases(const Type* type)
{
    while (type && AnswersThroughBase(*type))
    {
        const Type* base = static_cast<const Alias*>(type)->GetBaseType();
        if (!base)
            break;
        type = base;
    }
    return type;
}

Alias::Alias(const char* name, Type* base, int alignment)
    : Alias(new Impl(name, base, std::max(alignment, base ? base->GetAlignment() : alignment)))
{
}

Alias::Alias(Impl* impl) : Type(impl)
{
    MarkKind(*this, true);
    impl->mBase.SetHolder(*this);
    NoteLinked(*this, impl->mBase);
}

Alias::Alias(const Alias& other) : Type(other)
{
    MarkKind(*this, true);
    ImplOf(*this).mBase.SetHolder(*this);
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
    return ChainIsA(*this, IsAStep::Alias, other);
}

IValue* Alias::NewValue(const Type*, IValueFactory* factory) const
{
    // Each alias of a chain hands itself to its base as the value's type, so the value's type is the
    // alias just above the first type of another kind.
    for (const Alias* at = this;; at = static_cast<const Alias*>(at->GetBaseType()))
    {
        const Type* base = at->GetBaseType();
        if (!base)
            return nullptr;
        if (!AnswersThroughBase(*base))
            return base->NewValue(at, factory);
    }
}

int Alias::GetAlignment() const
{
    return ChainAlignment(*this, ImplOf(*this).mChain);
}

bool Alias::Visit(ITypeConstVisitor* visitor) const
{
    return visitor && visitor->VisitAlias(this);
}

bool Alias::Visit(ITypeVisitor* visitor)
{
    return visitor && visitor->VisitAlias(this);
}

bool Alias::IsBinaryCompatible(const Type* other) const
{
    // The other type compares by its base too when it is such an alias: an alias, its copy and another
    // alias of the same type lay their values out alike.
    other = BelowAliases(other);
    for (const Alias* at = this;; at = static_cast<const Alias*>(at->GetBaseType()))
    {
        const Type* base = at->GetBaseType();
        if (!base)
            return at->Type::IsBinaryCompatible(other);
        if (!AnswersThroughBase(*base))
            return base->IsBinaryCompatible(other);
    }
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
