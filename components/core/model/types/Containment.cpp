#include "model/types/Containment.h"

#include "model/types/TemplateImpl.h"
#include "model/types/TypeWalk.h"

#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>

#include <unordered_set>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

namespace
{

/// Whether `visit` answers true for one of the parts that a value of `type` holds directly.
template <class Visit>
bool AnyPart(const Type* type, Visit visit)
{
    if (const auto* alias = dynamic_cast<const Alias*>(type))
        return visit(alias->GetBaseType());
    if (const auto* array = dynamic_cast<const ArrayType*>(type))
        return visit(array->GetContentType());
    const auto* record = dynamic_cast<const Template*>(type);
    if (!record)
        return false;
    for (std::size_t index = 0; index < record->GetParentCount(); ++index)
        if (visit(record->GetParentAt(index)))
            return true;
    for (const Property* listed : ImplOf(*record).mProperties)
        if (const auto* property = dynamic_cast<const AttributeProperty*>(listed))
            if (visit(property->GetType()))
                return true;
    const auto* function = dynamic_cast<const Function*>(record);
    return function && (visit(function->GetInputType()) || visit(function->GetOutputType()));
}

/// The order of types kept on this thread while a reader links placeholders' uses to their replacements.
thread_local HoldingOrder* tHoldingOrder = nullptr;

} // namespace

bool HasParts(const Type& type)
{
    if (const auto* record = dynamic_cast<const Template*>(&type))
        return record->GetParentCount() > 0 || !ImplOf(*record).mProperties.empty() ||
               dynamic_cast<const Function*>(record);
    return dynamic_cast<const Alias*>(&type) || dynamic_cast<const ArrayType*>(&type);
}

bool HoldsByValue(const Type* type, const Type* part)
{
    if (!type || !part)
        return false;
    if (type == part)
        return true;
    // Only what a part link leads to can be inside anything: most new types are not yet.
    if (!IsHeld(*part) || !HasParts(*type))
        return false;
    if (tHoldingOrder && !tHoldingOrder->MayHold(*type, *part))
        return false;
    // Each type below `type` once, however many paths lead to it, and without recursion, so that a chain
    // of any length is searched in proportion to its length.
    std::vector<const Type*> open{type};
    std::unordered_set<const Type*> seen{type};
    while (!open.empty())
    {
        const Type* next = open.back();
        open.pop_back();
        const bool found = AnyPart(next, [&](const Type* inner) {
            if (inner == part)
                return true;
            if (inner && HasParts(*inner) && seen.insert(inner).second)
                open.push_back(inner);
            return false;
        });
        if (found)
            return true;
    }
    return false;
}

HoldingOrder::HoldingOrder(Replacements replacements)
    : mReplacements(std::move(replacements)), mOuter(std::exchange(tHoldingOrder, this))
{
}

HoldingOrder::~HoldingOrder()
{
    tHoldingOrder = mOuter;
}

bool HoldingOrder::MayHold(const Type& type, const Type& part)
{
    if (mState == State::Unbuilt)
        Build();
    if (mState != State::Built)
        return true;
    const auto holder = mPlaces.find(&type);
    const auto held = mPlaces.find(&part);
    return holder == mPlaces.end() || held == mPlaces.end() || held->second < holder->second;
}

void HoldingOrder::Linked(const Type& holder, const Type* part)
{
    if (mState != State::Built || !part)
        return;
    const auto from = mPlaces.find(&holder);
    if (from == mPlaces.end())
        return;
    // A part that holds nothing leads nowhere else; any other must come before its new holder.
    const auto to = mPlaces.find(part);
    if (to != mPlaces.end() ? to->second >= from->second : HasParts(*part))
    {
        mState = State::Dropped;
        mPlaces.clear();
    }
}

void HoldingOrder::Build()
{
    // Depth first from each replacement, without recursion; a type takes its place once all it leads to
    // have theirs. A type met again while the walk is still below it lies on a loop.
    struct Open
    {
        const Type* mType;
        bool mPartsOpened;
    };
    std::vector<Open> open;
    std::unordered_set<const Type*> opened;
    for (const auto& entry : mReplacements)
        open.push_back({entry.second, false});
    while (!open.empty())
    {
        const Open top = open.back();
        open.pop_back();
        if (top.mPartsOpened)
        {
            opened.erase(top.mType);
            mPlaces.emplace(top.mType, mPlaces.size());
            continue;
        }
        if (mPlaces.count(top.mType) != 0)
            continue;
        if (!opened.insert(top.mType).second)
        {
            mState = State::Dropped;
            mPlaces.clear();
            return;
        }
        open.push_back({top.mType, true});
        const auto push = [&](const Type* inner) {
            if (inner && mPlaces.count(inner) == 0)
                open.push_back({inner, false});
            return false;
        };
        if (HasParts(*top.mType))
            AnyPart(top.mType, push);
        if (const auto replacement = mReplacements.find(top.mType); replacement != mReplacements.end())
            push(replacement->second);
    }
    mState = State::Built;
}

void NoteHolding(const Type& holder, const Type* part)
{
    if (tHoldingOrder)
        tHoldingOrder->Linked(holder, part);
}

void AnswerUsesOfPartsFirst(const Type& type, Type* used, const char* file)
{
    using Answers = Walk<UsesTypeQuestion, bool>;
    const bool parents = dynamic_cast<const Template*>(used) != nullptr;
    const auto known = [&](const Type* part) {
        return Answers::Known({part, used, nullptr}) && (!file || Answers::Known({part, used, file}));
    };
    // The parts whose answers `UsesType` asks for, as far as it follows them: aliases answer by their
    // base alone, references by themselves.
    const auto forEachPart = [parents](const Type& of, auto action) {
        if (const auto* array = dynamic_cast<const ArrayType*>(&of))
            return action(array->GetContentType());
        const auto* record = dynamic_cast<const Template*>(&of);
        if (!record)
            return;
        if (parents)
            for (const Template* parent : ImplOf(*record).mParents)
                action(parent);
        for (const Property* listed : ImplOf(*record).mProperties)
            if (const auto* property = dynamic_cast<const AttributeProperty*>(listed))
                action(property->GetType());
        if (const auto* function = dynamic_cast<const Function*>(record))
        {
            action(function->GetInputType());
            action(function->GetOutputType());
        }
    };
    struct Open
    {
        const Type* mType;
        bool mPartsPushed;
    };
    std::vector<Open> open;
    std::unordered_set<const Type*> seen{&type};
    const auto push = [&](const Type* part) {
        if (part && HasParts(*part) && seen.insert(part).second && !known(part))
            open.push_back({part, false});
    };
    forEachPart(type, push);
    while (!open.empty())
    {
        Open& top = open.back();
        if (top.mPartsPushed)
        {
            const Type* done = top.mType;
            open.pop_back();
            static_cast<void>(done->UsesType(used, nullptr));
            if (file)
                static_cast<void>(done->UsesType(used, file));
            continue;
        }
        top.mPartsPushed = true;
        forEachPart(*top.mType, push);
    }
}

} // namespace QuorAssets2009
