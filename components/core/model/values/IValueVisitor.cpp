/*
 * Supplies the default behaviour of the two visitors, so that a derived visitor overrides only the
 * kinds it cares about. In both, the handlers for single kinds of value mostly fall back on
 * VisitValue, which accepts and returns true. They differ for records: the const visitor treats an
 * instance as one more value, while the iterator walks its attribute instances. A false result
 * stops that walk and is passed back to the caller.
 */
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/model/values/IValueVisitor.h>

namespace QuorAssets2009
{

IValueVisitor::~IValueVisitor() = default;

IValueConstVisitor::~IValueConstVisitor() = default;

bool IValueConstVisitor::VisitValue(const IValue*)
{
    return true;
}

bool IValueConstVisitor::VisitAttributeInstance(const IAttributeInstance*)
{
    return true;
}

bool IValueConstVisitor::VisitInstance(const IInstance* value)
{
    return VisitValue(value);
}

// Functions and relations pass through VisitInstance on the way to VisitValue, so overriding
// VisitInstance catches them as well.
bool IValueConstVisitor::VisitFunctionValue(const IFunctionValue* value)
{
    return VisitInstance(value);
}

bool IValueConstVisitor::VisitRelationValue(const IRelationValue* value)
{
    return VisitInstance(value);
}

// Assets do not fall back on VisitValue: a visitor that overrides only VisitValue is not told of
// them here.
bool IValueConstVisitor::VisitAsset(const IAsset*)
{
    return true;
}

bool IValueConstVisitor::VisitReferenceValue(const IReferenceValue* value)
{
    return VisitValue(value);
}

bool IValueConstVisitor::VisitStringValue(const IStringValue* value)
{
    return VisitValue(value);
}

bool IValueConstVisitor::VisitBoolValue(const IBoolValue* value)
{
    return VisitValue(value);
}

bool IValueConstVisitor::VisitArrayValue(const IArrayValue* value)
{
    return VisitValue(value);
}

// A virtual function cannot be a template, so each number type in the list gets an overload of its
// own.
#define QUOR_ASSETS_VISIT_NUMERIC_VALUE(T)                                                                   \
    bool IValueConstVisitor::VisitNumericValue(const INumericValue<T>* value)                                \
    {                                                                                                        \
        return VisitValue(value);                                                                            \
    }
QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_VALUE)
#undef QUOR_ASSETS_VISIT_NUMERIC_VALUE

IValueIterator::~IValueIterator() = default;

bool IValueIterator::VisitValue(IValue*)
{
    return true;
}

bool IValueIterator::VisitAttributeInstance(IAttributeInstance*)
{
    return true;
}

bool IValueIterator::VisitInstance(IInstance* value)
{
    // With three attributes and a false from the second, the third is not visited and the result
    // is false. An instance without attributes gives true.
    for (std::size_t index = 0; index < value->GetAttributeInstanceCount(); ++index)
        if (!value->GetAttributeInstanceAt(index)->Visit(this))
            return false;
    return true;
}

// Unlike in the const visitor, functions and relations go straight to VisitValue here, so the
// attribute walk above is not run for them unless a derived class asks for it.
bool IValueIterator::VisitFunctionValue(IFunctionValue* value)
{
    return VisitValue(value);
}

bool IValueIterator::VisitRelationValue(IRelationValue* value)
{
    return VisitValue(value);
}

bool IValueIterator::VisitAsset(IAsset*)
{
    return true;
}

bool IValueIterator::VisitReferenceValue(IReferenceValue* value)
{
    return VisitValue(value);
}

bool IValueIterator::VisitStringValue(IStringValue* value)
{
    return VisitValue(value);
}

bool IValueIterator::VisitBoolValue(IBoolValue* value)
{
    return VisitValue(value);
}

bool IValueIterator::VisitArrayValue(IArrayValue* value)
{
    return VisitValue(value);
}

#define QUOR_ASSETS_VISIT_NUMERIC_VALUE(T)                                                                   \
    bool IValueIterator::VisitNumericValue(INumericValue<T>* value)                                          \
    {                                                                                                        \
        return VisitValue(value);                                                                            \
    }
QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_VALUE)
#undef QUOR_ASSETS_VISIT_NUMERIC_VALUE

} // namespace QuorAssets2009
