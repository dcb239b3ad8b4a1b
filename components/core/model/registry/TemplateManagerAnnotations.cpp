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
    return true;
}

template <class T>
bool Unfile(FiledLists<T>& lists, T* item, const TemplateManager* registry)
{
    const Template* type = item ? item->GetTemplate() : nullptr;
    if (!type || HolderOf(*item).mRegistry != registry)
        return false;
    const auto list = lists.find(type);
    // This very object, though another may have its name after a rename; the list stays.
    if (list == lists.end() || !list->second.remove_item(item))
        return false;
    HolderOf(*item).mRegistry = nullptr;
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

/// A template reached through two parents is searched once: it has nothing the second time either.
template <class T>
T* Find(TemplateManagerAccess::Data& impl, const FiledLists<T>& lists, const Template* type, const char* name,
        bool inherited, std::unordered_set<const Template*>& searched)
{
    if (!searched.insert(type).second)
        return nullptr;
    if (const auto* list = ListOf(impl, lists, type))
        if (T* item = list->get(name))
            return item;
    if (inherited)
        for (std::size_t i = 0; i < type->GetParentCount(); ++i)
            if (T* item = Find(impl, lists, type->GetParentAt(i), name, true, searched))
                return item;
    return nullptr;
}

template <class T>
T* Find(TemplateManagerAccess::Data& impl, const FiledLists<T>& lists, const Template* type, const char* name,
        bool inherited)
{
    std::unordered_set<const Template*> searched;
    return type ? Find(impl, lists, type, name, inherited, searched) : nullptr;
}

template <class T>
std::size_t Collect(TemplateManagerAccess::Data& impl, const FiledLists<T>& lists, const Template* type,
                    Vector<T*>& out, bool inherited)
{
    if (!type)
        return 0;
    std::size_t count = 0;
    if (const auto* list = ListOf(impl, lists, type))
        count += AppendAll(out, *list);
    if (inherited)
        for (std::size_t i = 0; i < type->GetParentCount(); ++i)
            count += Collect(impl, lists, type->GetParentAt(i), out, true);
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
    if (!lod || HolderOf(*lod).mRegistry != this || !mImpl->mLODs.remove_item(lod))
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
