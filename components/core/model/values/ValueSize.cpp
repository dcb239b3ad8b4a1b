/*
 * Limits how many elements the values built from files may hold. The count is taken from a type,
 * for a value that may not exist yet, or from a finished value by walking it; a plain scan of a
 * type name finds single dimensions that are too large. Copies are charged to the budget that the
 * template manager keeps while a budgeted load runs, and a property's copied value that does not
 * fit is removed and its type name noted.
 */
#include "model/values/ValueSize.h"

#include "model/registry/TemplateManagerImpl.h"
#include "model/types/TemplateImpl.h"

#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/ITypeVisitor.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/IValue.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <charconv>
#include <cstdint>
#include <system_error>
#include <vector>

namespace QuorAssets2009
{

namespace
{

// One past the limit is enough to say "too many"; the true size is not worked out.
constexpr std::size_t kTooMany = kMaxValueElements + 1;
/// Deeper than any type a file can sensibly describe; a chain this long is taken for a cycle.
constexpr int kMaxDepth = 512;

/// Counts the elements of a value of the visited type into `mCount`, which ends above the limit when
/// the value would hold more.
class ElementCounter : public ITypeConstVisitor
{
public:
    // All levels share `mCount`, and a nested call overwrites it. A visit method must therefore
    // finish its nested counts first and call `Set` last. A type whose visit sets nothing keeps
    // the 1 given here.
    std::size_t Count(const Type* type)
    {
        if (!type)
            return 1;
        // A cycle ends here, and its answer exceeds the limit, which also stops the property loops
        // of the templates further out.
        if (mDepth == kMaxDepth)
            return kTooMany;
        ++mDepth;
        mCount = 1;
        type->Visit(this);
        --mDepth;
        return mCount;
    }

    bool VisitAlias(const Alias* type) override { return Set(Count(type->GetBaseType())); }
    bool VisitEnumeration(const Enumeration* type) override { return VisitAlias(type); }
    bool VisitArrayType(const ArrayType* type) override
    {
        // An array type without a fixed dimension says nothing about its contents, so it counts as
        // one element.
        const std::size_t dimension = type->GetDimension();
        if (dimension == 0)
            return Set(1);
        if (dimension > kMaxValueElements)
            return Set(kTooMany);
        const std::size_t content = Count(type->GetContentType());
        // Dividing first avoids an overflowing product: for 1000 elements of 20000 each, 16777216
        // / 1000 is 16777, less than 20000, so the answer is too many.
        return Set(content > kMaxValueElements / dimension ? kTooMany : dimension * content);
    }
    bool VisitTemplate(const Template* type) override
    {
        // The record itself is one element. With a number and an array of 3 numbers as attributes
        // it comes to 1 + 1 + 3 = 5.
        std::size_t total = 1;
        for (const Property* property : InheritedPropertiesOf(*type))
        {
            if (const auto* attribute = dynamic_cast<const AttributeProperty*>(property))
                total += Count(attribute->GetType());
            if (total > kMaxValueElements)
                break;
        }
        return Set(total);
    }

private:
    bool Set(std::size_t count)
    {
        mCount = count;
        return true;
    }

    std::size_t mCount = 1;
    int mDepth = 0;
};

} // namespace

// Judges each bracket pair alone: "[99999999]" is oversized, but "[5000][5000]" passes, though its
// product is above the limit. Such products are caught by counting the type.
bool HasOversizedDimension(std::string_view name)
{
    for (std::size_t open = name.find('['); open != std::string_view::npos; open = name.find('[', open + 1))
    {
        const std::size_t close = name.find(']', open);
        if (close == std::string_view::npos)
            return false;
        std::uint64_t dimension = 0;
        const char* begin = name.data() + open + 1;
        const char* end = name.data() + close;
        const auto [stop, error] = std::from_chars(begin, end, dimension);
        // `from_chars` reads to the end of the digits even when the number overflows, so a
        // dimension too long for 64 bits counts as oversized. Empty brackets, or ones holding more
        // than digits, are passed over.
        if (stop == end && (error == std::errc::result_out_of_range ||
                            (error == std::errc() && dimension > kMaxValueElements)))
            return true;
    }
    return false;
}

// Null means that there is nothing to charge: no manager, or no budgeted load running.
ValueBudget* LoadBudgetOf(TemplateManager* manager)
{
    if (!manager)
        return nullptr;
    TemplateManagerAccess::Data& registry = TemplateManagerAccess::Of(*manager);
    return registry.mBudgetedLoads > 0 ? &registry.mLoadBudget : nullptr;
}

// A result above `kMaxValueElements` means only that the type is too large.
std::size_t CountElements(const Type& type)
{
    // Worked out once per template and state of the model: records of one template come by the thousand.
    if (const Template* record = AsTemplate(&type))
        return ImplOf(*record).mLayout.mElementCount.Get(*record,
                                                         [&type] { return ElementCounter().Count(&type); });
    return ElementCounter().Count(&type);
}

// Keeps its own stack instead of recursing, so deep nesting cannot exhaust the call stack. It
// stops once the count passes `limit`, so a larger result is not the full size.
std::size_t CountValueElements(const IValue& value, std::size_t limit)
{
    std::size_t count = 0;
    std::vector<const IValue*> open{&value};
    while (!open.empty() && count <= limit)
    {
        const IValue* next = open.back();
        open.pop_back();
        if (const auto* array = dynamic_cast<const IArrayValue*>(next))
        {
            const auto* type = dynamic_cast<const ArrayType*>(next->GetType());
            // An array of fixed dimension counts only its contents, as in `ElementCounter`: 3
            // numbers make 3. Otherwise the array counts too, so 3 numbers make 4 and an empty one
            // still costs 1.
            if (!type || type->GetDimension() == 0)
                ++count;
            for (std::size_t index = array->GetDimension(); index-- > 0;)
                if (const IValue* element = array->GetContentValue(index))
                    open.push_back(element);
                else
                    ++count;
            continue;
        }
        ++count;
        if (const auto* record = dynamic_cast<const IInstance*>(next))
            for (std::size_t index = record->GetAttributeInstanceCount(); index-- > 0;)
                if (const IValue* member = record->GetAttributeInstanceAt(index)->GetValue())
                    open.push_back(member);
    }
    return count;
}

bool ChargeCopy(TemplateManager& manager, const IValue& value)
{
    ValueBudget* budget = LoadBudgetOf(&manager);
    if (!budget)
        return true;
    // The minimum keeps the unsigned subtraction from wrapping: 12 used of 10 leaves 0.
    const std::size_t left = budget->mLimit - std::min(budget->mUsed, budget->mLimit);
    const std::size_t count = CountValueElements(value, left);
    // A refused copy is not charged, so a smaller one may still fit later.
    if (count > left)
        return false;
    budget->mUsed += count;
    return true;
}

void ChargeCopiedProperty(TemplateManager& manager, AttributeProperty& property)
{
    if (!LoadBudgetOf(&manager))
        return;
    using Get = IValue* (AttributeProperty::*)() const;
    using Set = void (AttributeProperty::*)(IValue*);
    // The order decides who gets the last of the budget: default, then maximum, then minimum.
    static constexpr std::pair<Get, Set> kSlots[] = {
        {&AttributeProperty::GetDefaultValue, &AttributeProperty::SetDefaultValue},
        {&AttributeProperty::GetMaxValue, &AttributeProperty::SetMaxValue},
        {&AttributeProperty::GetMinValue, &AttributeProperty::SetMinValue}};
    for (const auto& [get, set] : kSlots)
        if (const IValue* value = (property.*get)(); value && !ChargeCopy(manager, *value))
        {
            // The name is taken while the property still has the value, before the setter replaces
            // it with null. A type without a name is noted as an empty text, so the refusal is
            // still recorded.
            const Type* type = value->GetType();
            TemplateManagerAccess::Of(manager).mRefusedCopies.emplace_back(
                type && type->GetFullName() ? type->GetFullName() : "");
            (property.*set)(nullptr);
        }
}

void ChargeCopiedValues(TemplateManager& manager, Template& copy)
{
    if (!LoadBudgetOf(&manager))
        return;
    // Each property is charged by itself, so one refused value does not keep later, smaller ones
    // from staying.
    for (std::size_t index = 0; index < copy.GetPropertyCount(); ++index)
        if (auto* property = dynamic_cast<AttributeProperty*>(copy.GetPropertyAt(index, false)))
            ChargeCopiedProperty(manager, *property);
}

} // namespace QuorAssets2009
