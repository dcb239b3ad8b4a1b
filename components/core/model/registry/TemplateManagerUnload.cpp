#include "foundation/Text.h"
#include "model/annotations/Holder.h"
#include "model/registry/FileIndex.h"
#include "model/registry/TemplateManagerImpl.h"
#include "model/types/TemplateImpl.h"

#include <QuorAssets/foundation/FileNames.h>
#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/annotations/Binding.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/annotations/ViewProperty.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

namespace
{

/// An array or reference type that type resolution made for a name such as "T[3]" or "T*": it belongs to
/// no file and stands for what it is made of.
bool IsDerived(const Type& type)
{
    return (dynamic_cast<const ArrayType*>(&type) || dynamic_cast<const ReferenceType*>(&type)) &&
           !*type.GetFileName();
}

/// What is made of `type`: an array's content, a reference's target.
const Type* PartOf(const Type& type)
{
    if (const auto* array = dynamic_cast<const ArrayType*>(&type))
        return array->GetContentType();
    if (const auto* reference = dynamic_cast<const ReferenceType*>(&type))
        return reference->GetReferencedType();
    return nullptr;
}

/// Finds which items of a file something outside the file points at, and so must stay: types,
/// properties, values, views and binding sets outside point at types and properties. An item that stays
/// keeps what it still holds afterwards, so that is followed too: the kept properties of a template, the
/// base and items of an alias or enumeration, the part of an array or reference.
class Pointees
{
public:
    explicit Pointees(const std::unordered_set<const Type*>& file) : mFile(file) {}

    bool Holds(const Type* type) const { return mTypes.count(type) != 0; }
    bool Holds(const Property* property) const { return mProperties.count(property) != 0; }

    /// What a registered item outside the file points at.
    void FromItem(const Type& type)
    {
        if (const auto* record = dynamic_cast<const Template*>(&type))
        {
            for (std::size_t i = 0; i < record->GetParentCount(); ++i)
                Need(record->GetParentAt(i));
            for (std::size_t i = 0; i < record->GetPropertyCount(); ++i)
                for (const bool byName : {false, true})
                    if (const Property* property = record->GetPropertyAt(i, byName))
                        FromProperty(*property);
            if (const auto* function = dynamic_cast<const Function*>(record))
            {
                Need(function->GetInputType());
                Need(function->GetOutputType());
            }
        }
        else
            FromKept(type);
    }

    void FromValue(const IValue* value)
    {
        if (!value)
            return;
        Need(value->GetType());
        if (const auto* array = dynamic_cast<const IArrayValue*>(value))
            for (std::size_t i = 0; i < array->GetDimension(); ++i)
                FromValue(array->GetContentValue(i));
        if (const auto* record = dynamic_cast<const IInstance*>(value))
            for (std::size_t i = 0; i < record->GetAttributeInstanceCount(); ++i)
            {
                const IAttributeInstance* attribute = record->GetAttributeInstanceAt(i);
                if (const Property* property = attribute->GetProperty())
                    NeedProperty(*property);
                FromValue(attribute->GetValue());
            }
        if (const auto* function = dynamic_cast<const IFunctionValue*>(value))
        {
            FromValue(function->GetInput());
            FromValue(function->GetOutput());
        }
        if (const auto* relation = dynamic_cast<const IRelationValue*>(value))
        {
            FromValue(relation->GetSource());
            FromValue(relation->GetTarget());
        }
    }

    /// The groups inside are taken in turn, so that a tree of any depth is walked without a call per level.
    void FromGroup(const Group& top)
    {
        std::vector<const Group*> pending{&top};
        while (!pending.empty())
        {
            const Group& group = *pending.back();
            pending.pop_back();
            for (std::size_t i = 0; i < group.GetViewItemCount(); ++i)
            {
                const ViewItem* item = group.GetViewItemAt(i);
                if (const auto* shown = dynamic_cast<const ViewProperty*>(item);
                    shown && shown->GetProperty())
                    NeedProperty(*shown->GetProperty());
                else if (const auto* inner = dynamic_cast<const Group*>(item))
                    pending.push_back(inner);
            }
        }
    }

    void FromBindingSet(const BindingSet& set)
    {
        for (std::size_t i = 0; i < set.GetBindingCount(); ++i)
            if (const Property* property = set.GetBindingAt(i)->GetProperty())
                NeedProperty(*property);
    }

private:
    void Need(const Type* type)
    {
        if (!type || !mTypes.insert(type).second)
            return;
        // A type outside the file is followed as an item of its own; one of the file stays, and with it
        // what it keeps. A derived type stands for its part.
        if (mFile.count(type) ? !dynamic_cast<const Template*>(type) : IsDerived(*type))
            FromKept(*type);
    }

    /// A template of the file stays with the properties that something points at.
    void NeedProperty(const Property& property)
    {
        if (!mProperties.insert(&property).second)
            return;
        Need(property.GetTemplate());
        FromProperty(property);
    }

    void FromProperty(const Property& property)
    {
        if (const auto* attribute = dynamic_cast<const AttributeProperty*>(&property))
        {
            Need(attribute->GetType());
            FromValue(attribute->GetDefaultValue());
            FromValue(attribute->GetMinValue());
            FromValue(attribute->GetMaxValue());
        }
    }

    /// What a type that is not a template keeps pointing at.
    void FromKept(const Type& type)
    {
        if (const auto* alias = dynamic_cast<const Alias*>(&type))
            Need(alias->GetBaseType());
        if (const auto* enumeration = dynamic_cast<const Enumeration*>(&type))
            for (std::size_t i = 0; i < enumeration->GetItemCount(); ++i)
                FromValue(enumeration->GetItemAt(i)->GetValue());
        Need(PartOf(type));
    }

    const std::unordered_set<const Type*>& mFile;
    std::unordered_set<const Type*> mTypes;
    std::unordered_set<const Property*> mProperties;
};

/// Empties a template that must stay: it leaves its parents and children and lets go of its properties,
/// except those that something outside points at.
void Recycle(Template& type, const Pointees& pointees)
{
    // Each with whether the model shared it: one that a caller took back from another version stays the
    // caller's.
    std::vector<std::pair<Property*, bool>> kept;
    std::unordered_set<const Property*> seen;
    for (const bool byName : {false, true})
        for (std::size_t i = 0; i < type.GetPropertyCount(); ++i)
            if (Property* property = type.GetPropertyAt(i, byName);
                property && pointees.Holds(property) && seen.insert(property).second)
                kept.emplace_back(property, Anchor::IsShared(*property));
    for (const auto& [property, shared] : kept)
        WithdrawProperty(type, property);
    type.clear();
    for (const auto& [property, shared] : kept)
        if (type.AddProperty(property, -1) && !shared)
            Anchor::Unshare(*property);
    type.SetRecycled(true);
}

/// Takes each of `leaving` out of its parents' lists of children and empties its own list of parents.
/// One pass over each parent's list: a template that left on its own would search that list, and the
/// templates of a file often share a parent, the root at least.
void LeaveParents(const std::vector<Template*>& leaving)
{
    std::unordered_map<Template*, std::unordered_set<const Template*>> byParent;
    for (Template* type : leaving)
        for (Template* parent : ImplOf(*type).mParents)
            if (parent)
                byParent[parent].insert(type);
    for (const auto& [parent, children] : byParent)
        ImplOf(*parent).mChildren.RemoveAll(children);
    for (Template* type : leaving)
        if (!std::exchange(ImplOf(*type).mParents, {}).empty())
            NoteChange(*type);
}

/// Whether a view or binding set filed under `owner` was made by the reading of a file other than the
/// template's own. One that a caller made counts as neither that nor the template's own.
template <class T>
bool DefinedElsewhere(const T& item, const Template& owner)
{
    const std::string& by = HolderOf(item).mFile;
    return !by.empty() && by != FileIndex::KeyOf(ViewOf(owner.GetFileName()));
}

template <class T>
bool DefinedByOwnFile(const T& item, const Template& owner)
{
    const std::string& by = HolderOf(item).mFile;
    return !by.empty() && by == FileIndex::KeyOf(ViewOf(owner.GetFileName()));
}

/// The views and binding sets filed under `type` for which `wanted` holds.
template <class T, class Wanted>
std::vector<T*> FiledUnder(const FiledLists<T>& lists, const Template* type, Wanted wanted)
{
    std::vector<T*> found;
    if (const auto list = lists.find(type); list != lists.end())
        for (T* item : list->second)
            if (wanted(*item, *type))
                found.push_back(item);
    return found;
}

} // namespace

bool TemplateManager::UnloadTemplateFile(const char* file, bool recursive)
{
    Impl& impl = *mImpl;
    std::vector<Template*> templates;
    std::vector<Enumeration*> enumerations;
    std::vector<Type*> types;
    std::unordered_set<const Type*> inFile;
    std::unordered_set<const IAsset*> items;
    for (Type* type : impl.mFiles.TypesOfFile(ViewOf(file)))
    {
        // The root lives as long as the registry, whatever file it names.
        if (type == impl.mRoot)
            continue;
        inFile.insert(type);
        if (auto* record = dynamic_cast<Template*>(type))
            templates.push_back(record);
        else if (auto* enumeration = dynamic_cast<Enumeration*>(type))
        {
            enumerations.push_back(enumeration);
            for (std::size_t i = 0; i < enumeration->GetItemCount(); ++i)
                items.insert(enumeration->GetItemAt(i));
        }
        else
            types.push_back(type);
    }
    std::sort(templates.begin(), templates.end(), TypeKeyLess());
    std::sort(enumerations.begin(), enumerations.end(), TypeKeyLess());
    std::sort(types.begin(), types.end(), TypeKeyLess());

    // From here on the file does not count as loaded, under whatever name its items know it.
    impl.MarkUnloaded(file);
    std::unordered_set<std::string_view> fileNames;
    for (const Type* type : inFile)
        if (fileNames.insert(type->GetFileName()).second)
            impl.MarkUnloaded(type->GetFileName());

    // One walk over what stays outside the file, rather than one for each item of the file.
    Pointees pointees(inFile);
    const auto fromItems = [&](const auto& list) {
        for (const Type* type : list)
            if (!inFile.count(type) && !IsDerived(*type))
                pointees.FromItem(*type);
    };
    fromItems(impl.mTemplates);
    fromItems(impl.mEnumerations);
    fromItems(impl.mTypes);
    if (AssetManager* assets = impl.mAssetManager.get())
    {
        Vector<String> names;
        assets->GetAssets(names);
        for (const String& name : names)
            if (IAsset* asset = assets->GetAsset(name); asset && !items.count(asset))
                pointees.FromValue(asset->GetValue());
    }
    for (const auto& [owner, views] : impl.mViews)
        if (!inFile.count(owner))
            for (const View* view : views)
                pointees.FromGroup(*view);
    for (const auto& [owner, sets] : impl.mBindingSets)
        if (!inFile.count(owner))
            for (const BindingSet* set : sets)
                pointees.FromBindingSet(*set);
    // Views and binding sets that another file defined stay with a template of the file that stays, and
    // keep the properties they name; what they keep may make one more template stay, so this goes on
    // until none does. A template that goes takes them along.
    std::vector<Template*> annotatedElsewhere;
    for (Template* type : templates)
        if (!FiledUnder(impl.mViews, type, DefinedElsewhere<View>).empty() ||
            !FiledUnder(impl.mBindingSets, type, DefinedElsewhere<BindingSet>).empty())
            annotatedElsewhere.push_back(type);
    std::unordered_set<const Template*> followed;
    for (bool more = true; more;)
    {
        more = false;
        for (const Template* type : annotatedElsewhere)
            if (pointees.Holds(type) && followed.insert(type).second)
            {
                more = true;
                for (const View* view : FiledUnder(impl.mViews, type, DefinedElsewhere<View>))
                    pointees.FromGroup(*view);
                for (const BindingSet* set :
                     FiledUnder(impl.mBindingSets, type, DefinedElsewhere<BindingSet>))
                    pointees.FromBindingSet(*set);
            }
    }

    std::set<Template*> parents;
    if (recursive)
        for (const Template* type : templates)
            for (std::size_t i = 0; i < type->GetParentCount(); ++i)
                if (Template* parent = type->GetParentAt(i);
                    parent && *parent->GetFileName() && !inFile.count(parent))
                    parents.insert(parent);
    // Every template of the file leaves its parents, whether it goes or stays recycled.
    LeaveParents(templates);

    bool result = false;
    std::vector<std::unique_ptr<Template>> removed;
    for (auto at = templates.rbegin(); at != templates.rend(); ++at)
    {
        Template* type = *at;
        // A template that goes takes its views and binding sets with it; one that stays recycled keeps
        // them, whichever file defined them. Those of its own file wait for the file's next reading.
        result = !pointees.Holds(type);
        if (result)
        {
            type->clear();
            RemoveTemplate(type);
            removed.emplace_back(type);
        }
        else
        {
            bool stale = false;
            for (View* view : FiledUnder(impl.mViews, type, DefinedByOwnFile<View>))
                stale = HolderOf(*view).mStale = true;
            for (BindingSet* set : FiledUnder(impl.mBindingSets, type, DefinedByOwnFile<BindingSet>))
                stale = HolderOf(*set).mStale = true;
            if (stale)
                impl.mStaleAnnotated[FileIndex::KeyOf(ViewOf(type->GetFileName()))].emplace_back(type);
            Recycle(*type, pointees);
        }
    }
    // Only now, since a template may share properties with the versions handled after it.
    removed.clear();

    for (auto at = enumerations.rbegin(); at != enumerations.rend(); ++at)
    {
        result = !pointees.Holds(*at);
        if (result)
        {
            RemoveEnumeration(*at);
            delete *at;
        }
        else
            (*at)->SetRecycled(true);
    }
    for (auto at = types.rbegin(); at != types.rend(); ++at)
    {
        result = !pointees.Holds(*at);
        if (result)
        {
            RemoveType(*at);
            delete *at;
        }
        else
            (*at)->SetRecycled(true);
    }

    // Derived types made of what is gone would be found again by their names: they go too. One is made
    // of another that sorts before it ("T[2]" before "T[2][3]"), so one walk in key order finds them all.
    // The walk goes over a copy of the order: each removal would have the registry sort its list again.
    const std::vector<Type*> ordered(impl.mTypes.begin(), impl.mTypes.end());
    for (Type* type : ordered)
        if (IsDerived(*type) && !PartOf(*type))
        {
            RemoveType(type);
            delete type;
        }

    if (recursive)
    {
        // A parent that an earlier unload of this loop deleted reads as null.
        std::vector<Link<Template>> noted(parents.begin(), parents.end());
        for (const Link<Template>& parent : noted)
            if (parent && parent->GetChildCount() == 0)
                UnloadTemplateFile(std::string(parent->GetFileName()).c_str(), true);
    }
    return result;
}

} // namespace QuorAssets2009
