#include "model/types/ModelChange.h"

#include "foundation/OutOfLine.h"
#include "model/types/Containment.h"
#include "model/types/PropertyImpl.h"
#include "model/types/TemplateImpl.h"
#include "model/types/TypeImpl.h"
#include "model/types/TypeKinds.h"

#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/ReferenceType.h>

#include <algorithm>
#include <vector>

namespace QuorAssets2009
{

namespace
{

/// Calls `action` with each type that `type` leads to directly.
template <class Action>
void ForEachPart(const Type& type, Action action)
{
    if (const auto* alias = As<Alias>(&type))
        action(alias->GetBaseType());
    else if (const auto* array = As<ArrayType>(&type))
        action(array->GetContentType());
    else if (const auto* reference = As<ReferenceType>(&type))
        action(reference->GetReferencedType());
    else if (const auto* record = As<Template>(&type))
    {
        const Template::Impl& impl = ImplOf(*record);
        for (const Template* parent : impl.mParents)
            action(parent);
        for (const Property* property : impl.mProperties)
            if (const auto* attribute = AsAttribute(property))
                action(attribute->GetType());
        if (const auto* function = As<Function>(record))
        {
            action(function->GetInputType());
            action(function->GetOutputType());
        }
    }
}

/// Makes the types that `type` leads to, and what they lead to in turn, report to `changes`, down to
/// registered types and to types that report there already. Each type is met once, without recursion.
void AdoptParts(const Type& type, const std::shared_ptr<ModelChange>& changes)
{
    std::vector<const Type*> open;
    ForEachPart(type, [&open](const Type* part) { open.push_back(part); });
    while (!open.empty())
    {
        const Type* part = open.back();
        open.pop_back();
        if (!part)
            continue;
        std::shared_ptr<ModelChange>& theirs = ImplOf(*part).mChanges;
        if (theirs && ModelChange::Resolve(theirs) == changes.get())
            continue;
        // Another registry's type stays with its registry, which tells this one of its changes. A free
        // type comes along; should it have reported to another registry, whose types may lead to it, that
        // registry hears of its changes from now on.
        if (theirs && theirs->IsRegistry())
        {
            if (part->GetTemplateManager())
                theirs->AddWatcher(changes);
            else
                changes->AddWatcher(theirs);
        }
        if (part->GetTemplateManager())
            continue;
        theirs = changes;
        ForEachPart(*part, [&open](const Type* next) { open.push_back(next); });
    }
}

/// Gives `link` a count of its own.
QUOR_ASSETS_OUT_OF_LINE void MakeCount(std::shared_ptr<ModelChange>& link)
{
    link = std::make_shared<ModelChange>();
}

/// The link of `type` to its count, made and moved to the end of its joins. Most links lead to their count
/// directly, and this costs them no call.
inline std::shared_ptr<ModelChange>& LinkOf(const Type& type)
{
    std::shared_ptr<ModelChange>& link = ImplOf(type).mChanges;
    if (!link)
        MakeCount(link);
    ModelChange::Resolve(link);
    return link;
}

} // namespace

ModelChange* ModelChange::ResolveJoined(std::shared_ptr<ModelChange>& link)
{
    std::shared_ptr<ModelChange> root = link->mInto;
    while (root->mInto)
        root = root->mInto;
    // Every count on the way forwards straight to the end, so that no way is followed twice.
    for (std::shared_ptr<ModelChange> at = std::exchange(link, root); at != root;)
        at = std::exchange(at->mInto, root);
    return link.get();
}

void ModelChange::Forward(const std::shared_ptr<ModelChange>& from, const std::shared_ptr<ModelChange>& into)
{
    if (from == into)
        return;
    // The smaller of two free groups joins the larger, so that joins stay few steps long.
    if (!from->mRegistry && !into->mRegistry && from->mJoined > into->mJoined)
    {
        into->mInto = from;
        from->mJoined += into->mJoined;
        from->mCount = std::max(into->mCount, from->mCount);
        return;
    }
    into->mJoined += from->mJoined;
    from->mInto = into;
    // Answers remember the count they were for, so those worked out under `from` are stale now; those
    // under `into` are not, since nothing of it led to what `from` counted.
    into->mCount = std::max(into->mCount, from->mCount);
}

ModelChange::~ModelChange()
{
    // What the watchers worked out from the types that reported here is stale once they are gone.
    NoteWatchers();
}

void ModelChange::AddWatcher(const std::shared_ptr<ModelChange>& watcher)
{
    if (watcher.get() == this)
        return;
    std::erase_if(mWatchers, [](const std::weak_ptr<ModelChange>& link) { return link.expired(); });
    const auto same = [&watcher](const std::weak_ptr<ModelChange>& link) { return link.lock() == watcher; };
    if (std::none_of(mWatchers.begin(), mWatchers.end(), same))
        mWatchers.push_back(watcher);
}

void ModelChange::NoteWatchers()
{
    // Registries may watch each other in a ring, so each count is met once, without recursion.
    std::vector<std::shared_ptr<ModelChange>> met, open;
    const auto follow = [&](const ModelChange& changes) {
        for (const std::weak_ptr<ModelChange>& link : changes.mWatchers)
        {
            std::shared_ptr<ModelChange> watcher = link.lock();
            if (watcher && watcher.get() != this && std::find(met.begin(), met.end(), watcher) == met.end())
            {
                met.push_back(watcher);
                open.push_back(std::move(watcher));
            }
        }
    };
    follow(*this);
    while (!open.empty())
    {
        const std::shared_ptr<ModelChange> next = std::move(open.back());
        open.pop_back();
        ++next->mCount;
        follow(*next);
    }
}

ModelChange* ChangesOf(const Type* type)
{
    return type ? LinkOf(*type).get() : nullptr;
}

std::weak_ptr<ModelChange> WatchChangesOf(const Type& type)
{
    return LinkOf(type);
}

ModelChange* ChangesOf(const Property& property)
{
    const Property::Impl& impl = ImplOf(property);
    if (const Template* owner = impl.mTemplate)
        return ChangesOf(owner);
    ModelChange* changes = nullptr;
    impl.mListers.Any([&changes](const Template* lister) {
        changes = ChangesOf(lister);
        return changes != nullptr;
    });
    return changes;
}

std::uint64_t OwnChangesOf(const Type& type)
{
    return ImplOf(type).mOwnChanges;
}

void NoteChange(const Type& type)
{
    Type::Impl& impl = ImplOf(type);
    ++impl.mOwnChanges;
    if (!IsHeld(type))
        return;
    // A type that reports nowhere has had nothing worked out from it.
    if (ModelChange* changes = ModelChange::Resolve(impl.mChanges))
        changes->Note();
}

void NoteChange(const Property& property)
{
    // Its owner and every template that lists it work out something from it.
    const Property::Impl& impl = ImplOf(property);
    if (const Template* owner = impl.mTemplate)
        NoteChange(*owner);
    impl.mListers.Any([](const Template* lister) {
        if (lister)
            NoteChange(*lister);
        return false;
    });
}

void NoteLinked(const Type& holder, const Type* part)
{
    NoteHolding(holder, part);
    const std::shared_ptr<ModelChange>& mine = LinkOf(holder);
    if (part && part != &holder)
    {
        const std::shared_ptr<ModelChange>& theirs = LinkOf(*part);
        if (!theirs->IsRegistry())
            ModelChange::Forward(theirs, mine);
        else if (!mine->IsRegistry())
            ModelChange::Forward(mine, theirs);
        else if (theirs != mine)
            theirs->AddWatcher(mine);
    }
    NoteChange(holder);
}

void NoteLinked(const Property& holder, const Type* part)
{
    const Property::Impl& impl = ImplOf(holder);
    const Template* owner = impl.mTemplate;
    // Every template that lists the property holds its type now.
    impl.mListers.Any([part](const Template* lister) {
        if (lister)
            NoteHolding(*lister, part);
        return false;
    });
    if (!owner)
        impl.mListers.Any([&owner](const Template* lister) {
            owner = lister;
            return lister != nullptr;
        });
    if (owner)
        NoteLinked(*owner, part);
}

void ReportTo(const Type& type, const std::shared_ptr<ModelChange>& changes)
{
    std::shared_ptr<ModelChange>& mine = ImplOf(type).mChanges;
    if (ModelChange* current = ModelChange::Resolve(mine); current == changes.get())
        return;
    if (mine && !mine->IsRegistry())
        ModelChange::Forward(mine, changes);
    else
        mine = changes;
    // Parts that report to another registry, as those of a type that came from one, come along.
    AdoptParts(type, changes);
    NoteChange(type);
}

} // namespace QuorAssets2009
