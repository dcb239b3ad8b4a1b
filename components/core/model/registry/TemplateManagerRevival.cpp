#include "foundation/Text.h"
#include "model/annotations/Holder.h"
#include "model/registry/Revival.h"
#include "model/registry/TemplateManagerImpl.h"
#include "model/types/TemplateImpl.h"
#include "model/values/ValueSize.h"

#include <QuorAssets/model/annotations/Binding.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/annotations/ViewProperty.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>

#include <algorithm>
#include <climits>
#include <string>
#include <typeinfo>
#include <vector>

namespace QuorAssets2009::Revival
{

namespace
{

/// Where a kept property waits: under its template's name when a version owns it, which an element of
/// the file defines again; under the name and number of the version that lists it when it is a copy of
/// a lower version's property, which the copy of that version makes again.
std::string WaitingKey(const Template& owner, const Property& property, bool own)
{
    std::string key(owner.GetFullName());
    if (!own)
        key += '#' + std::to_string(owner.GetVersion());
    key += '.';
    key += property.GetName();
    key += '#';
    key += std::to_string(property.GetVersion());
    return key;
}

/// Drops the labels, descriptions and comment, which the file's elements give again.
void ForgetNotes(NamedObject& item)
{
    const std::string name = item.NamedObject::GetName();
    item.NamedObject::operator=(NamedObject(name.c_str()));
}

/// Gives a function the input and output of `from`, or none: the file names them again.
void TakeEnds(Template& type, const Template* from)
{
    auto* function = dynamic_cast<Function*>(&type);
    if (!function)
        return;
    const auto* source = dynamic_cast<const Function*>(from);
    function->SetInputType(source ? source->GetInputType() : nullptr);
    function->SetOutputType(source ? source->GetOutputType() : nullptr);
}

/// The waiting property under `key`, no longer waiting, when it is of the kind of `read`; it takes what
/// `read` defines and is the caller's.
AttributeProperty* TakeWaiting(TemplateManager& manager, const std::string& key,
                               const AttributeProperty& read)
{
    auto& waiting = TemplateManagerAccess::Of(manager).mWaitingProperties;
    const auto found = waiting.find(key);
    if (found == waiting.end())
        return nullptr;
    const Property& kept = *found->second.mProperty;
    if (typeid(kept) != typeid(read))
        return nullptr;
    auto* property = static_cast<AttributeProperty*>(found->second.mProperty.release());
    waiting.erase(found);
    *property = read;
    return property;
}

/// Takes the properties that `type`, a recycled version of `family`, lists out of it and out of the other
/// recycled versions. Those that no version lists any more wait for the file to define them again.
void TakeKeptProperties(TemplateManager& manager, Template& type,
                        const std::vector<std::pair<int, Template*>>& family)
{
    std::vector<Property*> listed;
    for (std::size_t i = 0; Property* property = type.GetPropertyAt(i, false); ++i)
        listed.push_back(property);
    auto& waiting = TemplateManagerAccess::Of(manager).mWaitingProperties;
    const std::string file = FileIndex::KeyOf(ViewOf(type.GetFileName()));
    for (Property* property : listed)
    {
        // One that a caller took back from another version is the caller's: it only leaves these lists.
        const bool ours = Anchor::IsShared(*property);
        bool held = false;
        for (const auto& [number, version] : family)
            if (version == &type || version->IsRecycled())
                WithdrawProperty(*version, property);
            else if (version->GetProperty(property->GetName(), false) == property)
                held = true;
        if (held || !ours)
            continue;
        std::unique_ptr<Property> owned(property);
        const Template* owner = property->GetTemplate();
        const bool own = owner && owner->GetVersion() == property->GetVersion();
        waiting.try_emplace(WaitingKey(type, *property, own), WaitingProperty{file, std::move(owned)});
    }
}

/// Deletes the entries of `top` and of the groups inside it that show a property that is gone.
void DropEntriesOfGone(Group& top)
{
    std::vector<Group*> pending{&top};
    while (!pending.empty())
    {
        Group& group = *pending.back();
        pending.pop_back();
        for (std::size_t i = group.GetViewItemCount(); i-- > 0;)
        {
            ViewItem* item = group.GetViewItemAt(i);
            if (const auto* shown = dynamic_cast<const ViewProperty*>(item); shown && !shown->GetProperty())
            {
                group.RemoveViewItemAt(static_cast<int>(i));
                delete item;
            }
            else if (auto* inner = dynamic_cast<Group*>(item))
                pending.push_back(inner);
        }
    }
}

void DropEntriesOfGone(BindingSet& set)
{
    for (std::size_t i = set.GetBindingCount(); i-- > 0;)
        if (Binding* binding = set.GetBindingAt(i); !binding->GetProperty())
        {
            set.RemoveBindingAt(i);
            delete binding;
        }
}

/// Deletes the views or binding sets kept under `type` from before its file was unloaded: the reading
/// of the file that revives it makes again those that the file still defines.
template <class T>
void DropStale(TemplateManager& manager, const Template& type,
               T* (TemplateManager::*at)(const Template*, std::size_t), bool (TemplateManager::*remove)(T*))
{
    std::vector<T*> stale;
    for (std::size_t i = 0; T* item = (manager.*at)(&type, i); ++i)
        if (HolderOf(*item).mStale)
            stale.push_back(item);
    for (T* item : stale)
        if ((manager.*remove)(item))
            delete item;
}

void DropStale(TemplateManager& manager, const Template& type)
{
    DropStale(manager, type, &TemplateManager::GetViewAt, &TemplateManager::RemoveView);
    DropStale(manager, type, &TemplateManager::GetBindingSetAt, &TemplateManager::RemoveBindingSet);
}

} // namespace

bool IsRecycledFrom(const Type* type, const char* file)
{
    return type && type->IsRecycled() &&
           FileIndex::KeyOf(ViewOf(type->GetFileName())) == FileIndex::KeyOf(ViewOf(file));
}

void ReviveTemplate(TemplateManager& manager, Template& first)
{
    auto& registry = TemplateManagerAccess::Of(manager);
    const auto family = VersionsOf(registry.mTemplates, ViewOf(first.GetFullName()), 1, INT_MAX);
    TakeKeptProperties(manager, first, family);
    DropStale(manager, first);
    first.SetRecycled(false);
    ForgetNotes(first);
    TakeEnds(first, nullptr);
    if (first.GetParentCount() == 0)
        first.AddParent(registry.mRoot);
    // The later versions that are still recycled count again once the file makes them again.
    int latest = 1;
    for (const auto& [number, version] : family)
        if (!version->IsRecycled())
            latest = number;
    for (const auto& [number, version] : family)
        if (!version->IsRecycled())
            version->SetLatestVersion(latest);
}

void ReviveVersion(TemplateManager& manager, const char* name, int number, const char* file)
{
    Template* type = manager.GetTemplateVersion(name, number);
    if (number <= 1 || !IsRecycledFrom(type, file))
        return;
    auto& registry = TemplateManagerAccess::Of(manager);
    const auto family = VersionsOf(registry.mTemplates, ViewOf(name), 1, INT_MAX);
    const Template* lower = nullptr;
    for (const auto& [other, version] : family)
        if (other < number && !version->IsRecycled())
            lower = version;
    if (!lower)
        return;

    // What `TemplateManager::CreateTemplateVersion` would make of `lower`, in the object that waits.
    TakeKeptProperties(manager, *type, family);
    DropStale(manager, *type);
    type->SetRecycled(false);
    type->NamedObject::operator=(*lower);
    TakeEnds(*type, lower);
    for (std::size_t i = 0; i < lower->GetParentCount(); ++i)
        type->AddParent(lower->GetParentAt(i));
    if (type->GetParentCount() == 0)
        type->AddParent(registry.mRoot);
    int index = 0;
    for (std::size_t i = 0; i < lower->GetPropertyCount(); ++i)
    {
        const Property* source = lower->GetPropertyAt(i, true);
        std::unique_ptr<Property> copy(source->Clone());
        if (auto* attribute = dynamic_cast<AttributeProperty*>(copy.get()))
        {
            if (AttributeProperty* kept = TakeWaiting(manager, WaitingKey(*type, *copy, false), *attribute))
            {
                kept->SetPreviousVersion(const_cast<Property*>(source));
                copy.reset(kept);
            }
            else // During a load, what the copy holds counts against what the load may build.
                ChargeCopiedProperty(manager, *attribute);
        }
        if (!type->AddProperty(copy.get(), index++))
            continue;
        // A copy owns what its original owned, although the version numbers differ.
        if (source->GetVersion() == lower->GetVersion())
            copy->SetTemplate(type);
        static_cast<void>(copy.release());
    }
    const int latest = std::max(number, lower->GetLatestVersion());
    for (const auto& [other, version] : family)
        if (other <= number && !version->IsRecycled())
            version->SetLatestVersion(latest);
}

AttributeProperty* Claim(TemplateManager& manager, const Template& owner, const AttributeProperty& read)
{
    if (TemplateManagerAccess::Of(manager).mWaitingProperties.empty())
        return nullptr;
    return TakeWaiting(manager, WaitingKey(owner, read, true), read);
}

void DropUnclaimed(TemplateManager& manager, const char* file)
{
    auto& registry = TemplateManagerAccess::Of(manager);
    auto& waiting = registry.mWaitingProperties;
    if (waiting.empty() && registry.mStaleAnnotated.empty())
        return;
    const std::string fileKey = FileIndex::KeyOf(ViewOf(file));
    // The templates that the reading did not define again keep nothing of the file's own either.
    if (const auto stale = registry.mStaleAnnotated.find(fileKey); stale != registry.mStaleAnnotated.end())
    {
        const std::vector<Link<Template>> types = std::move(stale->second);
        registry.mStaleAnnotated.erase(stale);
        for (const Link<Template>& type : types)
            if (type)
                DropStale(manager, *type);
    }
    if (std::erase_if(waiting, [&](const auto& entry) { return entry.second.mFile == fileKey; }) == 0)
        return;
    // The views and binding sets that other files keep for the file's templates no longer show what went.
    // Only through its link: what is filed under a template that is gone waits there for its next lookup,
    // and that address names nothing to be read.
    const auto ofFile = [&](const Template* owner) {
        const auto filed = registry.mAnnotated.find(owner);
        return filed != registry.mAnnotated.end() && filed->second &&
               FileIndex::KeyOf(ViewOf(filed->second->GetFileName())) == fileKey;
    };
    for (auto& [owner, views] : registry.mViews)
        if (ofFile(owner))
            for (View* view : views)
                DropEntriesOfGone(*view);
    for (auto& [owner, sets] : registry.mBindingSets)
        if (ofFile(owner))
            for (BindingSet* set : sets)
                DropEntriesOfGone(*set);
}

Alias* ReviveAlias(TemplateManager& manager, const Alias& read, const char* file)
{
    const Type& kind = read;
    Alias* recycled = dynamic_cast<const Enumeration*>(&read)
                          ? manager.GetEnumeration(read.GetFullName())
                          : dynamic_cast<Alias*>(manager.GetType(read.GetFullName()));
    if (!IsRecycledFrom(recycled, file))
        return nullptr;
    if (const Type& found = *recycled; typeid(found) != typeid(kind))
        return nullptr;
    Type* base = read.GetBaseType();
    recycled->SetBaseType(base);
    if (recycled->GetBaseType() != base)
        return nullptr;
    recycled->SetAlignment(read.Type::GetAlignment());
    ForgetNotes(*recycled);
    if (auto* enumeration = dynamic_cast<Enumeration*>(recycled))
        TemplateManagerAccess::Of(manager).DeleteItemsHeldAsAssets(enumeration);
    recycled->SetRecycled(false);
    return recycled;
}

} // namespace QuorAssets2009::Revival
