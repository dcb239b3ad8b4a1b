/*
 * Fills the members of a record from elements that name them by a `property` attribute. The begin
 * tag looks the member up and visits its property with a SetValueVisitor. A scalar is finished
 * there; an array or record keeps the visitor until the end tag, where a second visit completes
 * the value from the child elements. The visitor moves between mSpare, when idle, and mVisitor,
 * between those two visits, so one object can serve many members. Restart turns the reader to
 * another record and drops the budget, so ShareBudget has to follow it.
 */
#include "files/readers/ElementNames.h"
#include "files/readers/PackageXMLContextParserImpl.h"
#include "files/readers/ValueText.h"
#include "foundation/ExactClass.h"

#include <QuorAssets/files/readers/AttributeInstanceXMLContextParser.h>
#include <QuorAssets/files/readers/SetValueVisitor.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/values/AttributeInstance.h>
#include <QuorAssets/model/values/ValueInterfaces.h>
#include <QuorAssets/xml/XMLParser.h>

#include <memory>

namespace QuorAssets2009
{

const String AttributeInstanceXMLContextParser::sTagName = Tags::kAttributeInstance;

struct AttributeInstanceXMLContextParser::Impl : PackageXMLContextParser::Impl
{
    Impl(TemplateManager* manager, IInstance* instance)
        : PackageXMLContextParser::Impl(manager), mInstance(instance)
    {
    }
    ~Impl() override
    {
        // A parse that stopped between a member's two tags leaves a value in the visitor that no
        // member has taken.
        if (mVisitor)
            delete mVisitor->GetResult();
    }

    // Not owned. When null, each named member is reported as not found.
    IInstance* mInstance;
    // Set only while an array or record member is open; null tells the end tag that there is
    // nothing to store.
    IAttributeInstance* mCurrent = nullptr;
    /// Held between the two phases of a member that is an array or a record.
    std::unique_ptr<SetValueVisitor> mVisitor;
    /// Kept from one member to the next while it holds nothing, so that a scalar member allocates no
    /// visitor.
    std::unique_ptr<SetValueVisitor> mSpare;
    ValueBudget* mBudget = nullptr;
};

AttributeInstanceXMLContextParser::AttributeInstanceXMLContextParser(TemplateManager* manager,
                                                                     XMLParser* parser, IInstance* instance)
    : PackageXMLContextParser(new Impl(manager, instance), Tags::kAttributeInstance, parser)
{
}

AttributeInstanceXMLContextParser::AttributeInstanceXMLContextParser(TemplateManager* manager,
                                                                     XMLContextParser* parent,
                                                                     IInstance* instance)
    : PackageXMLContextParser(new Impl(manager, instance), Tags::kAttributeInstance, parent)
{
}

AttributeInstanceXMLContextParser::~AttributeInstanceXMLContextParser() = default;

AttributeInstanceXMLContextParser::Impl& AttributeInstanceXMLContextParser::State() const
{
    return GetImplAs<Impl>();
}

bool AttributeInstanceXMLContextParser::OnBeginElement(const char* tag)
{
    if (XMLContextParserAccess::IsSkipping(*this))
        return true;
    // Once this reader is active, a further tag of the same name lies inside the open member. It
    // goes to the base class, so that it cannot replace mCurrent.
    if (XMLContextParserAccess::IsActive(*this) || !IsTag(tag, Tags::kAttributeInstance))
        return XMLContextParser::OnBeginElement(tag);

    Impl& state = State();
    // Cleared before the checks, so that a member refused by one of the early returns leaves no
    // target for its end tag. Those returns still give true: the error is reported and reading
    // goes on.
    state.mCurrent = nullptr;
    const char* name = GetParser()->FindAttribute("property");
    if (!name || !*name)
    {
        Report(Messages::kMemberWithoutProperty);
        return true;
    }
    IAttributeInstance* current = state.mInstance ? state.mInstance->GetAttributeInstance(name) : nullptr;
    if (!current)
    {
        Report(Messages::kMemberNotFound, {name});
        return true;
    }
    AttributeProperty* property = current->GetProperty();
    if (!property)
    {
        Report(Messages::kMemberPropertyMissing, {name});
        return true;
    }
    if (state.mSpare)
        state.mSpare->Restart();
    else
        state.mSpare = std::make_unique<SetValueVisitor>(this, GetTemplateManager(), kValueAttribute, false);
    SetValueVisitor& visitor = *state.mSpare;
    // The record counted the member's value already.
    visitor.Share(state.mBudget, property->GetType());
    // A slot of the library's own class holds a scalar member's value itself.
    if (IsExactly<AttributeInstance>(*current))
        visitor.FillIn(static_cast<AttributeInstance*>(current));
    // True means that the value needs child elements, so the member and its visitor wait for the
    // end tag. For a scalar the result is stored now and mCurrent stays null; without a result
    // SetValue is not called.
    if (property->Visit(&visitor))
    {
        state.mCurrent = current;
        state.mVisitor = std::move(state.mSpare);
    }
    else if (IValue* value = visitor.GetResult())
        current->SetValue(value);
    return true;
}

bool AttributeInstanceXMLContextParser::OnEndElement(const char* tag)
{
    if (IsUnknownElementRegistered(tag))
        return true;
    Impl& state = State();
    // A scalar member is done at its begin tag: its end needs no look at the name.
    if (state.mCurrent && XMLContextParserAccess::IsActive(*this) && IsTag(tag, Tags::kAttributeInstance))
    {
        if (AttributeProperty* property = state.mCurrent->GetProperty(); property && state.mVisitor)
        {
            // The same visitor as at the begin tag, which still holds the value begun there; by
            // now the child elements have been read.
            property->Visit(state.mVisitor.get());
            if (IValue* value = state.mVisitor->GetResult())
                state.mCurrent->SetValue(value);
        }
        if (state.mVisitor)
        {
            state.mVisitor->Restart();
            // The move leaves mVisitor null, so the destructor does not delete a value that the
            // member has taken.
            state.mSpare = std::move(state.mVisitor);
        }
        state.mCurrent = nullptr;
    }
    return XMLContextParser::OnEndElement(tag);
}

void AttributeInstanceXMLContextParser::ShareBudget(ValueBudget* budget)
{
    State().mBudget = budget;
}

// To be called between members, not inside one: mCurrent is cleared but a held mVisitor is not, so
// the end tag of an open member would no longer store its value.
void AttributeInstanceXMLContextParser::Restart(IInstance* instance)
{
    Impl& state = State();
    state.mInstance = instance;
    state.mCurrent = nullptr;
    state.mBudget = nullptr;
    // What the last record left, kept for nothing, must not reach the next one.
    GetComment().Clear();
    GetText().Clear();
}

IInstance* AttributeInstanceXMLContextParser::GetInstance() const
{
    return State().mInstance;
}

} // namespace QuorAssets2009
