#include "foundation/Containers.h"
#include "model/annotations/Holder.h"
#include "model/annotations/ViewItemImpl.h"
#include "model/registry/TemplateManagerImpl.h"

#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/LOD.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/types/Template.h>

#include <unordered_set>

namespace QuorAssets2009
{

namespace
{

/// Views and binding sets are filed alike: under their template, by name.
template <class T>
bool File(TemplateManagerAccess::Data& impl, FiledLists<T>& lists, T* item, const TemplateManager* registry)
{
    Template* type = item ? item->GetTemplate() : nullptr;
    if (!type || HolderOf(*item).mRegistry)
        return false;
    impl.DropAnnotationsOfGone(type);
    impl.mAnnotated.try_emplace(type, type);
    std::size_t index = 0;
    if (!lists[type].add_unique(item->GetKey(), item, index))
        return false;
    HolderOf(*item).mRegistry = registry;
    HolderOf(*item).mFiledUnder = type;
    return true;
}

template <class T>
bool Refile(TemplateManagerAccess::Data& impl, FiledLists<T>& lists, T& item, Template* owner)
{
    Holder& holder = HolderOf(item);
    if (!owner)
        return false;
    if (owner == holder.mFiledUnder)
        return true;
    impl.DropAnnotationsOfGone(owner);
    impl.mAnnotated.try_emplace(owner, owner);
    std::size_t index = 0;
    if (!lists[owner].add_unique(item.GetKey(), &item, index))
        return false;
    // The former list stays, as after a removal.
    if (const auto former = lists.find(holder.mFiledUnder); former != lists.end())
        former->second.remove_item(&item, item.GetKey());
    holder.mFiledUnder = owner;
    holder.mFile.clear();
    holder.mStale = false;
    return true;
}

template <class T>
bool Unfile(FiledLists<T>& lists, T* item, const TemplateManager* registry)
{
    if (!item || HolderOf(*item).mRegistry != registry)
        return false;
    // Under the template it is filed under, also when that one is gone.
    const auto list = lists.find(HolderOf(*item).mFiledUnder);
    // This very object, though another may have its name after a rename; the list stays.
    if (list == lists.end() || !list->second.remove_item(item, item->GetKey()))
        return false;
    HolderOf(*item).mRegistry = nullptr;
    HolderOf(*item).mFiledUnder = nullptr;
    return true;
}

template <class T>
const sorted_named_vector<T>* ListOf(TemplateManagerAccess::Data& impl, const FiledLists<T>& lists,
                                     const Template* type)
{
    impl.DropAnnotationsOfGone(type);
    const auto list = lists.find(type);
    return list == lists.end() ? nullptr : &list->second;
}

/// The first of `name` found from `type` and then, with `inherited`, through its parents, depth first in
/// their order. A template reached through two parents is searched once: it has nothing the second time
/// either. The walk keeps its own stack, so that a line of parents of any length is searched.
template <class T>
T* Find(TemplateManagerAccess::Data& impl, const FiledLists<T>& lists, const Template* type, const char* name,
        bool inherited)
{
    std::unordered_set<const Template*> searched;
    std::vector<const Template*> pending;
    if (type)
        pending.push_back(type);
    while (!pending.empty())
    {
        const Template* next = pending.back();
        pending.pop_back();
        if (!searched.insert(next).second)
            continue;
        if (const auto* list = ListOf(impl, lists, next))
            if (T* item = list->get(name))
                return item;
        if (inherited)
            for (std::size_t i = next->GetParentCount(); i-- > 0;)
                pending.push_back(next->GetParentAt(i));
    }
    return nullptr;
}

/// The templates from which `type` inherits something filed in `lists`: those with a list of their own
/// that is not empty, and those with such a template among their ancestors.
template <class T>
std::unordered_set<const Template*> ReachingFiled(TemplateManagerAccess::Data& impl,
                                                  const FiledLists<T>& lists, const Template* type)
{
    std::unordered_set<const Template*> reaching;
    std::unordered_set<const Template*> entered;
    // Each template is settled after its parents: first entered, then, on its second turn, settled.
    std::vector<std::pair<const Template*, bool>> pending{{type, false}};
    while (!pending.empty())
    {
        const auto [next, parentsDone] = pending.back();
        pending.pop_back();
        if (parentsDone)
        {
            const auto* list = ListOf(impl, lists, next);
            bool reaches = list && !list->empty();
            for (std::size_t i = 0; !reaches && i < next->GetParentCount(); ++i)
                reaches = reaching.count(next->GetParentAt(i)) != 0;
            if (reaches)
                reaching.insert(next);
            continue;
        }
        if (!entered.insert(next).second)
            continue;
        pending.emplace_back(next, true);
        for (std::size_t i = 0; i < next->GetParentCount(); ++i)
            pending.emplace_back(next->GetParentAt(i), false);
    }
    return reaching;
}

/// Appends what is filed under `type`, then, with `inherited`, under each parent in turn, depth first: a
/// template reached through two parents gives its items twice. Only the parents through which something
/// is reached are walked, so that the paths through a lattice of parents that files nothing are not
/// counted out one by one.
template <class T>
std::size_t Collect(TemplateManagerAccess::Data& impl, const FiledLists<T>& lists, const Template* type,
                    Vector<T*>& out, bool inherited)
{
    if (!type)
        return 0;
    if (!inherited)
    {
        const auto* list = ListOf(impl, lists, type);
        return list ? AppendAll(out, *list) : 0;
    }
    const std::unordered_set<const Template*> reaching = ReachingFiled(impl, lists, type);
    std::size_t count = 0;
    std::vector<const Template*> pending;
    if (reaching.count(type))
        pending.push_back(type);
    while (!pending.empty())
    {
        const Template* next = pending.back();
        pending.pop_back();
        if (const auto* list = ListOf(impl, lists, next))
            count += AppendAll(out, *list);
        for (std::size_t i = next->GetParentCount(); i-- > 0;)
            if (const Template* parent = next->GetParentAt(i); reaching.count(parent))
                pending.push_back(parent);
    }
    return count;
}

template <class T>
T* ItemAt(TemplateManagerAccess::Data& impl, const FiledLists<T>& lists, const Template* type,
          std::size_t index)
{
    const auto* list = ListOf(impl, lists, type);
    return list && index < list->size() ? (*list)[index] : nullptr;
}

template <class T>
std::size_t CountOf(TemplateManagerAccess::Data& impl, const FiledLists<T>& lists, const Template* type)
{
    const auto* list = ListOf(impl, lists, type);
    return list ? list->size() : 0;
}

template <class T>
void DeleteFiled(FiledLists<T>& lists, const Template* type)
{
    const auto list = lists.find(type);
    if (list == lists.end())
        return;
    for (T* item : list->second)
        delete item;
    lists.erase(list);
}

} // namespace

bool TemplateManager::AddLOD(LOD* lod)
{
    std::size_t index = 0;
    if (!lod || HolderOf(*lod).mRegistry || !mImpl->mLODs.add_unique(lod->GetKey(), lod, index))
        return false;
    HolderOf(*lod).mRegistry = this;
    return true;
}

bool TemplateManager::RemoveLOD(LOD* lod)
{
    if (!lod || HolderOf(*lod).mRegistry != this || !mImpl->mLODs.remove_item(lod, lod->GetKey()))
        return false;
    HolderOf(*lod).mRegistry = nullptr;
    return true;
}

LOD* TemplateManager::GetLOD(const char* name)
{
    return mImpl->mLODs.get(name);
}

LOD* TemplateManager::GetLODAt(std::size_t index)
{
    return index < mImpl->mLODs.size() ? mImpl->mLODs[index] : nullptr;
}

std::size_t TemplateManager::GetLODCount()
{
    return mImpl->mLODs.size();
}

bool TemplateManager::AddView(View* view)
{
    // A view inside a group is the group's.
    return !(view && ViewItems::OwnerOf(*view)) && File(*mImpl, mImpl->mViews, view, this);
}

bool TemplateManager::RemoveView(View* view)
{
    return Unfile(mImpl->mViews, view, this);
}

View* TemplateManager::GetView(const Template* type, const char* name, bool inherited)
{
    return Find(*mImpl, mImpl->mViews, type, name, inherited);
}

View* TemplateManager::GetViewAt(const Template* type, std::size_t index)
{
    return ItemAt(*mImpl, mImpl->mViews, type, index);
}

std::size_t TemplateManager::GetViewCount(const Template* type)
{
    return CountOf(*mImpl, mImpl->mViews, type);
}

std::size_t TemplateManager::GetViews(const Template* type, Vector<View*>& out, bool inherited)
{
    return Collect(*mImpl, mImpl->mViews, type, out, inherited);
}

bool TemplateManager::AddBindingSet(BindingSet* bindingSet)
{
    return File(*mImpl, mImpl->mBindingSets, bindingSet, this);
}

bool TemplateManager::RemoveBindingSet(BindingSet* bindingSet)
{
    return Unfile(mImpl->mBindingSets, bindingSet, this);
}

BindingSet* TemplateManager::GetBindingSet(const Template* type, const char* name, bool inherited)
{
    return Find(*mImpl, mImpl->mBindingSets, type, name, inherited);
}

BindingSet* TemplateManager::GetBindingSetAt(const Template* type, std::size_t index)
{
    return ItemAt(*mImpl, mImpl->mBindingSets, type, index);
}

std::size_t TemplateManager::GetBindingSetCount(const Template* type)
{
    return CountOf(*mImpl, mImpl->mBindingSets, type);
}

std::size_t TemplateManager::GetBindingSets(const Template* type, Vector<BindingSet*>& out, bool inherited)
{
    return Collect(*mImpl, mImpl->mBindingSets, type, out, inherited);
}

bool FileUnder(View& view, Template* owner)
{
    auto& registry = TemplateManagerAccess::Of(const_cast<TemplateManager&>(*HolderOf(view).mRegistry));
    return Refile(registry, registry.mViews, view, owner);
}

bool FileUnder(BindingSet& bindingSet, Template* owner)
{
    auto& registry = TemplateManagerAccess::Of(const_cast<TemplateManager&>(*HolderOf(bindingSet).mRegistry));
    return Refile(registry, registry.mBindingSets, bindingSet, owner);
}

void TemplateManager::Impl::DeleteAnnotationsOf(const Template* type)
{
    DeleteFiled(mViews, type);
    DeleteFiled(mBindingSets, type);
    mAnnotated.erase(type);
}

void TemplateManager::Impl::DropAnnotationsOfGone(const Template* type)
{
    if (const auto filed = mAnnotated.find(type); filed != mAnnotated.end() && !filed->second)
        DeleteAnnotationsOf(type);
}

void TemplateManager::Impl::DeleteLODs()
{
    for (LOD* lod : mLODs)
        delete lod;
    mLODs.clear();
}

} // namespace QuorAssets2009
