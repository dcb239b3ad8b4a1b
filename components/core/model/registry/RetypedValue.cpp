/*
 * Rebuilds a value under other types by making an empty value from the new type and copying the
 * old content into it. `RetypedValue` picks the type and makes the value, and `Filler` visits the
 * old value to fill it. For each value held inside, `Filler` calls `RetypedValue` again, so the
 * two recurse down the nesting. A failure is settled at the level where it occurs: that value
 * becomes a clone, while the values around it can still be retyped.
 */
#include "model/registry/RetypedValue.h"

#include "foundation/FreshStack.h"

#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/model/types/Type.h>
#include <QuorAssets/model/values/IValueVisitor.h>

#include <cstring>
#include <memory>

namespace QuorAssets2009
{
namespace
{

/// Gives a new value the content of an old one, retyping each value that the old one holds. A visit
/// answers false when the new value is not of the old one's kind or has another shape.
class Filler : public IValueConstVisitor
{
public:
    // Keeps references to both arguments, so the filler must not outlive the new value or the map.
    Filler(IValue& target, const TypeMap& types) : mTarget(target), mTypes(types) {}

    bool VisitValue(const IValue*) override { return false; }
    bool VisitAttributeInstance(const IAttributeInstance*) override { return false; }
    bool VisitAsset(const IAsset*) override { return false; }

    bool VisitBoolValue(const IBoolValue* value) override
    {
        // The cast is the test of kind: a new value of another kind gives null, hence false, and
        // the caller falls back to a clone.
        auto* target = dynamic_cast<IBoolValue*>(&mTarget);
        if (target)
            target->SetValue(value->GetValue());
        return target;
    }

    bool VisitStringValue(const IStringValue* value) override
    {
        auto* target = dynamic_cast<IStringValue*>(&mTarget);
        if (target)
            target->SetValue(value->GetValue());
        return target;
    }

    bool VisitReferenceValue(const IReferenceValue* value) override
    {
        // The name is all that is carried over; the type of the reference comes from the value
        // made by the new type.
        auto* target = dynamic_cast<IReferenceValue*>(&mTarget);
        if (target)
            target->SetName(value->GetName());
        return target;
    }

#define QUOR_ASSETS_VISIT_NUMERIC_VALUE(T)                                                                   \
    bool VisitNumericValue(const INumericValue<T>* value) override                                           \
    {                                                                                                        \
        return Number(value);                                                                                \
    }
    QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_VALUE)
#undef QUOR_ASSETS_VISIT_NUMERIC_VALUE

    bool VisitArrayValue(const IArrayValue* value) override
    {
        auto* target = dynamic_cast<IArrayValue*>(&mTarget);
        if (!target)
            return false;
        for (std::size_t i = 0; i < value->GetDimension(); ++i)
            Place(value->GetContentValue(i), [&](IValue* element) { target->SetContentValue(i, element); });
        // Catches a new array whose size is not set by its content: if it still has 5 elements
        // after 3 were placed, the answer is false and the old array is cloned.
        return target->GetDimension() == value->GetDimension();
    }

    bool VisitInstance(const IInstance* value) override
    {
        auto* target = dynamic_cast<IInstance*>(&mTarget);
        return target && CopyAttributes(*value, *target);
    }

    bool VisitFunctionValue(const IFunctionValue* value) override
    {
        auto* target = dynamic_cast<IFunctionValue*>(&mTarget);
        if (!target || !CopyAttributes(*value, *target))
            return false;
        // An absent input or output stays absent, as `Place` passes null on.
        Place(value->GetInput(), [&](IValue* input) { target->SetInput(input); });
        Place(value->GetOutput(), [&](IValue* output) { target->SetOutput(output); });
        return true;
    }

    bool VisitRelationValue(const IRelationValue* value) override
    {
        auto* target = dynamic_cast<IRelationValue*>(&mTarget);
        if (!target || !CopyAttributes(*value, *target))
            return false;
        return PlaceEnd(value->GetSource(), [&](IReferenceValue* end) { target->SetSource(end); }) &&
               PlaceEnd(value->GetTarget(), [&](IReferenceValue* end) { target->SetTarget(end); });
    }

private:
    template <class T>
    bool Number(const INumericValue<T>* value)
    {
        // The number type must match exactly. A value of another `T` fails the cast, so numbers
        // are never converted and cannot lose precision or range here.
        auto* target = dynamic_cast<INumericValue<T>*>(&mTarget);
        if (target)
            target->SetValue(value->GetValue());
        return target;
    }

    /// Hands `set` a retyped copy of `old`, which may be null; a copy that `set` refuses by throwing is
    /// deleted.
    template <class Set>
    void Place(const IValue* old, Set set)
    {
        std::unique_ptr<IValue> value(RetypedValue(old, mTypes));
        set(value.get());
        // Ownership passes to the target once `set` has returned. Releasing earlier would leak the
        // copy when `set` throws.
        static_cast<void>(value.release());
    }

    template <class Set>
    bool PlaceEnd(const IReferenceValue* old, Set set)
    {
        std::unique_ptr<IValue> value(RetypedValue(old, mTypes));
        auto* end = dynamic_cast<IReferenceValue*>(value.get());
        // Null is a valid end and is passed on, but a copy that is not a reference is deleted here
        // instead of being set as null.
        if (value && !end)
            return false;
        set(end);
        static_cast<void>(value.release());
        return true;
    }

    /// The two records are made for copies of one template, so their members stand in the same order.
    bool CopyAttributes(const IInstance& source, IInstance& target)
    {
        // Members are paired by position and then checked by name. Members a, b against b, a fail
        // at index 0, although the names are the same. Members placed before a mismatch are lost
        // with the target, which the caller throws away.
        const std::size_t count = source.GetAttributeInstanceCount();
        if (target.GetAttributeInstanceCount() != count)
            return false;
        for (std::size_t i = 0; i < count; ++i)
        {
            const IAttributeInstance* from = source.GetAttributeInstanceAt(i);
            IAttributeInstance* to = target.GetAttributeInstanceAt(i);
            if (std::strcmp(from->GetName(), to->GetName()) != 0)
                return false;
            Place(from->GetValue(), [to](IValue* member) { to->SetValue(member); });
        }
        return true;
    }

    IValue& mTarget;
    const TypeMap& mTypes;
};

} // namespace

IValue* RetypedValue(const IValue* value, const TypeMap& types)
{
    if (!value)
        return nullptr;
    const Type* type = value->GetType();
    const auto mapped = types.find(type);
    // An unlisted type still goes through the filling below, since a value of that type may hold
    // values whose types are listed.
    const Type* newType = mapped == types.end() ? type : mapped->second;
    try
    {
        // A null type, or one that makes no value, skips the filling and ends at the clone.
        if (std::unique_ptr<IValue> result(newType ? newType->NewValue() : nullptr); result)
        {
            Filler filler(*result, types);
            // On false, `result` is deleted with whatever was already placed in it, before the
            // clone is made.
            if (OneLevelDown([&] { return value->Visit(&filler); }))
                return result.release();
        }
    }
    // What a setter throws when the new value does not take the content.
    catch (const IncompatibleValueException&)
    {
    }
    catch (const IndexOutOfRangeException&)
    {
    }
    // Reached after each kind of failure. A member refused by its record's setter leads here for
    // the whole record, because the exception leaves the visit that was filling it; other
    // exception types pass through to the caller.
    return value->Clone();
}

} // namespace QuorAssets2009
