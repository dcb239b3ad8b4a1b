/*
 * Implements a value that joins a source and a target reference and carries attribute instances as
 * a record does. Its private part extends that of `Instance`, so size, paths and attribute lookups
 * are passed on to the shared code, while the two ends are kept, cloned and compared here. The
 * attribute instances name this value as their owner, so copying and assigning build a whole new
 * private part for the new owner instead of sharing one.
 */
#include "foundation/Containers.h"
#include "model/values/InstanceImpl.h"
#include "model/values/Ordering.h"

#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/values/IValueVisitor.h>
#include <QuorAssets/model/values/RelationValue.h>

namespace QuorAssets2009
{

namespace
{

/// A clone of a reference value, which is a reference value too.
std::unique_ptr<IReferenceValue> CloneReference(const IReferenceValue* reference)
{
    // An end that is not set stays unset in the copy.
    return std::unique_ptr<IReferenceValue>(reference ? dynamic_cast<IReferenceValue*>(reference->Clone())
                                                      : nullptr);
}

} // namespace

// Create it only through `Make` or `Copy`, since the attribute slots lie right behind it in the
// same block. `Make` uses the inherited constructor, which leaves both ends null; `Copy` picks the
// constructor below, which clones them.
struct RelationValue::Impl : Instance::Impl
{
    using Instance::Impl::Impl;

    /// A copy of `source` for `owner`, with clones of both ends.
    Impl(SlotRoom room, const Impl& source, IInstance* owner)
        : Instance::Impl(room, source, owner), mSource(CloneReference(source.mSource.get())),
          mTarget(CloneReference(source.mTarget.get()))
    {
    }

    std::unique_ptr<IReferenceValue> mSource;
    std::unique_ptr<IReferenceValue> mTarget;
};

RelationValue::RelationValue(const Type* type) : mImpl(Impl::Make<Impl>(type, this)) {}

RelationValue::RelationValue(const RelationValue& other) : mImpl(Impl::Copy(*other.mImpl, this)) {}

RelationValue& RelationValue::operator=(const RelationValue& other)
{
    // The copy is complete before the old part is replaced, so a throw leaves this value as it
    // was. Replacing frees the old ends and attribute instances, and pointers to them must not be
    // used afterwards; the test spares them when a value is assigned to itself.
    if (this != &other)
        mImpl = Impl::Copy(*other.mImpl, this);
    return *this;
}

RelationValue::~RelationValue() = default;

RelationValue* RelationValue::Clone() const
{
    return new RelationValue(*this);
}

const IValue* RelationValue::Resolve(const PropertyPath& path) const
{
    return path.GetElementCount() == 0 ? this : mImpl->Resolve(path);
}

IValue* RelationValue::Resolve(const PropertyPath& path)
{
    return path.GetElementCount() == 0 ? this : mImpl->Resolve(path);
}

const Relation* RelationValue::GetType() const
{
    // Null when the value was made with a type that is not a `Relation`, which the constructor
    // accepts.
    return dynamic_cast<const Relation*>(mImpl->mType.Get());
}

std::size_t RelationValue::GetSize() const
{
    return mImpl->GetSize();
}

int RelationValue::Compare(const IValue* other) const
{
    // Only the ends count: two relations with equal ends and different attribute values compare as
    // 0. A missing end orders first, so no source against some source gives -1, and two missing
    // sources leave the decision to the targets.
    const auto& that = KindOf<IRelationValue>(other);
    if (const int order = OrderPresent(GetSource(), that.GetSource()); order != 0)
        return order;
    return OrderPresent(GetTarget(), that.GetTarget());
}

bool RelationValue::Visit(IValueConstVisitor* visitor) const
{
    return visitor->VisitRelationValue(this);
}

bool RelationValue::Visit(IValueVisitor* visitor)
{
    return visitor->VisitRelationValue(this);
}

std::size_t RelationValue::GetAttributeInstanceCount() const
{
    // Settles the record first, so the count can drop after a property has left the template.
    return mImpl->SlotCount();
}

IAttributeInstance* RelationValue::GetAttributeInstanceAt(std::size_t index) const
{
    return mImpl->SlotAt(index);
}

IAttributeInstance* RelationValue::GetAttributeInstance(const char* name) const
{
    return mImpl->Lookup(name);
}

IReferenceValue* RelationValue::GetSource()
{
    return mImpl->mSource.get();
}

const IReferenceValue* RelationValue::GetSource() const
{
    return mImpl->mSource.get();
}

IReferenceValue* RelationValue::GetTarget()
{
    return mImpl->mTarget.get();
}

const IReferenceValue* RelationValue::GetTarget() const
{
    return mImpl->mTarget.get();
}

void RelationValue::SetSource(IReferenceValue* value)
{
    Adopt(mImpl->mSource, value);
}

void RelationValue::SetTarget(IReferenceValue* value)
{
    Adopt(mImpl->mTarget, value);
}

} // namespace QuorAssets2009
