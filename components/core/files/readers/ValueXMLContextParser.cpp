/*
 * Turns value elements into model values, up to an optional limit on their number. The start of an
 * element resolves its "type" attribute and visits that type with a `SetValueVisitor`. A
 * scalar-like value is finished by that visit and stored at once; when the visit returns true, the
 * visitor waits in the state, and the end of the element visits the type again to complete the
 * value. The stored values belong to the state until `TakeValues` hands them over.
 * `SetContentType` and `ShareBudget` affect only elements that start after the call, because the
 * start is where their settings are read.
 */
#include "files/readers/ElementNames.h"
#include "files/readers/PackageXMLContextParserImpl.h"
#include "files/readers/ValueText.h"
#include "foundation/Containers.h"
#include "foundation/Text.h"
#include "model/values/ValueSize.h"

#include <QuorAssets/files/readers/SetValueVisitor.h>
#include <QuorAssets/files/readers/ValueXMLContextParser.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/types/Type.h>
#include <QuorAssets/model/types/UnknownType.h>
#include <QuorAssets/model/values/IValue.h>
#include <QuorAssets/xml/XMLParser.h>

#include <memory>

namespace QuorAssets2009
{

const String ValueXMLContextParser::sTagName = Tags::kValue;

struct ValueXMLContextParser::Impl : PackageXMLContextParser::Impl
{
    Impl(TemplateManager* manager, unsigned long long dimension)
        : PackageXMLContextParser::Impl(manager), mDimension(dimension)
    {
    }
    // Deletes what nobody took: the values still listed, then the result of a visitor whose
    // element never reached its end. Nothing is deleted twice, because `OnEndElement` drops the
    // visitor once its result is in the list.
    ~Impl() override
    {
        for (IValue* value : mValues)
            delete value;
        if (mVisitor)
            delete mVisitor->GetResult();
    }

    IValue* mLastValue = nullptr;
    /// The reader's until an array takes them.
    Vector<IValue*> mValues;
    // The number of values at which further elements are refused; 0 sets no limit.
    unsigned long long mDimension;
    /// Held between the two phases of an element that is an array or a record.
    std::unique_ptr<SetValueVisitor> mVisitor;
    Type* mType = nullptr;
    // Borrowed, and null until `ShareBudget` is called; it has to outlive the reading of the
    // elements.
    ValueBudget* mBudget = nullptr;
    const Type* mSlot = nullptr;
    const Type* mContent = nullptr;
};

ValueXMLContextParser::ValueXMLContextParser(TemplateManager* manager, XMLParser* parser,
                                             unsigned long long dimension)
    : PackageXMLContextParser(new Impl(manager, dimension), Tags::kValue, parser)
{
}

ValueXMLContextParser::ValueXMLContextParser(TemplateManager* manager, XMLContextParser* parent,
                                             unsigned long long dimension)
    : PackageXMLContextParser(new Impl(manager, dimension), Tags::kValue, parent)
{
}

ValueXMLContextParser::~ValueXMLContextParser() = default;

ValueXMLContextParser::Impl& ValueXMLContextParser::State() const
{
    return GetImplAs<Impl>();
}

bool ValueXMLContextParser::OnBeginElement(const char* tag)
{
    if (IsUnknownElementRegistered())
        return true;
    if (IsActive() || !IsTag(tag, Tags::kValue))
        return XMLContextParser::OnBeginElement(tag);

    Impl& state = State();
    state.mType = nullptr;
    // Only stored values count, so an element that was rejected uses up no place. With a dimension
    // of 3, an element that starts when three values are stored is reported and makes nothing.
    if (state.mDimension != 0 && state.mValues.GetCount() >= state.mDimension)
    {
        Report(Messages::kElementOutOfBounds);
        return true;
    }
    const char* typeName = GetParser()->FindAttribute("type");
    if (!typeName || !*typeName)
    {
        Report(Messages::kElementWithoutType);
        return true;
    }
    TemplateManager* manager = GetTemplateManager();
    state.mType = manager ? manager->ResolveType(typeName, nullptr) : nullptr;
    // A type name carries no version: one that names the template of the array's elements means the
    // version that the array holds, which may be older than the latest when the array's type was read
    // before the template had its later versions.
    if (const auto* held = dynamic_cast<const Template*>(state.mContent);
        held && state.mType != held && dynamic_cast<const Template*>(state.mType) &&
        !dynamic_cast<const UnknownType*>(held) &&
        ViewOf(state.mType->GetFullName()) == ViewOf(held->GetFullName()))
        state.mType = const_cast<Template*>(held);
    if (!state.mType)
    {
        // A type name refused for its dimension gets its own message, and its content is skipped,
        // so that the elements inside the refused value are not read either.
        if (!HasOversizedDimension(typeName))
            Report(Messages::kElementTypeNotFound, {typeName});
        else
        {
            Report(Messages::kValueTooLarge, {typeName});
            GetParser()->SkipCurrentElementContent();
        }
        return true;
    }
    SetValueVisitor visitor(this, manager, kValueAttribute, false);
    visitor.Share(state.mBudget, state.mSlot);
    // The visitor moves to the heap only when it must outlive this call. Otherwise its work ends
    // here, and a null result adds nothing to the list.
    if (state.mType->Visit(&visitor))
        state.mVisitor = std::make_unique<SetValueVisitor>(std::move(visitor));
    else if (IValue* value = visitor.GetResult())
        Append(state.mValues, value);
    return true;
}

bool ValueXMLContextParser::OnEndElement(const char* tag)
{
    if (IsUnknownElementRegistered(tag))
        return true;
    if (!IsActive() || !IsTag(tag, Tags::kValue))
        return true;
    Impl& state = State();
    // A visitor waits only where the start resolved a type, so `mType` is not null here. A value
    // that was finished or refused at the start has none and passes straight on.
    if (state.mVisitor)
    {
        state.mType->Visit(state.mVisitor.get());
        if (IValue* value = state.mVisitor->GetResult())
        {
            state.mLastValue = value;
            Append(state.mValues, value);
        }
        else
            Report(Messages::kElementWithoutValue);
        state.mVisitor.reset();
    }
    return XMLContextParser::OnEndElement(tag);
}

const Vector<IValue*>& ValueXMLContextParser::GetValues() const
{
    return State().mValues;
}

IValue* ValueXMLContextParser::GetValue() const
{
    return State().mLastValue;
}

void ValueXMLContextParser::SetContentType(const Type* content)
{
    State().mContent = content;
}

void ValueXMLContextParser::ShareBudget(ValueBudget* budget, const Type* slot)
{
    State().mBudget = budget;
    State().mSlot = slot;
}

// Hands the values to the caller, who must delete them. The list is cleared because the destructor
// would delete them too, and the last value is forgotten because it may be among them.
Vector<IValue*> ValueXMLContextParser::TakeValues()
{
    Impl& state = State();
    Vector<IValue*> values = state.mValues;
    state.mValues.Clear();
    state.mLastValue = nullptr;
    return values;
}

} // namespace QuorAssets2009
