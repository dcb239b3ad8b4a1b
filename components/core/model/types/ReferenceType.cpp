#include "model/types/ModelChange.h"
#include "model/types/TypeImpl.h"
#include "model/types/TypeKinds.h"
#include "model/types/TypeWalk.h"

#include <QuorAssets/model/types/ITypeVisitor.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/values/IValueFactory.h>
#include <QuorAssets/model/values/ReferenceValue.h>

#include <typeinfo>
#include <vector>

namespace QuorAssets2009
{

struct ReferenceType::Impl : Type::Impl
{
    Impl(const char* name, Type* referenced) : Type::Impl(name, 4), mReferenced(LinkTo(referenced)) {}
    Impl(const Impl&) = default;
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
    using Answers = Walk<IsAQuestion, bool>;
    return Answers::Within([this, other]() mutable {
        // References to references are compared a level at a time in a loop, down to referenced types of
        // another kind (or of a client's own reference class), which are asked. Each pair on the way has
        // the answer of the last, and references may lead round in a loop: a pair met again while open
        // answers false.
        std::vector<WalkKey> open;
        bool result = false;
        for (const ReferenceType* at = this;;)
        {
            const WalkKey key{at, other};
            if (const bool* known = Answers::Known(key))
            {
                result = *known;
                break;
            }
            if (at->Type::IsA(other))
            {
                result = true;
                break;
            }
            const auto* reference = dynamic_cast<const ReferenceType*>(other);
            const Type* referenced = at->GetReferencedType();
            if (!reference || !referenced)
                break;
            Answers::Keep(key, false);
            open.push_back(key);
            other = reference->GetReferencedType();
            if (typeid(*referenced) != typeid(ReferenceType))
            {
                result = referenced->IsA(other);
                break;
            }
            at = static_cast<const ReferenceType*>(referenced);
        }
        for (const WalkKey& key : open)
            Answers::Keep(key, result);
        return result;
    });
}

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
