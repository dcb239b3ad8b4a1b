#include "foundation/Text.h"
#include "model/annotations/Holder.h"
#include "model/registry/FileIndex.h"
#include "model/registry/TemplateManagerImpl.h"
#include "model/types/PropertyImpl.h"
#include "model/types/TemplateImpl.h"
#include "model/values/HeldValues.h"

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
#include <QuorAssets/model/values/ArrayValue.h>
#include <QuorAssets/model/values/AttributeInstance.h>
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/model/values/Instance.h>
#include <QuorAssets/model/values/ReferenceValue.h>
#include <QuorAssets/model/values/ScalarValues.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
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

/// Calls `action` with the property of each `ViewProperty` in `top` and the groups inside it, which may be
/// null. The groups inside are taken in turn, so that a tree of any depth is walked without a call per
/// level.
template <class Action>
void ForEachShownProperty(const Group& top, Action action)
{
    std::vector<const Group*> pending{&top};
    while (!pending.empty())
    {
        const Group& group = *pending.back();
        pending.pop_back();
        for (std::size_t i = 0; i < group.GetViewItemCount(); ++i)
        {
            const ViewItem* item = group.GetViewItemAt(i);
            if (const auto* shown = dynamic_cast<const ViewProperty*>(item))
                action(shown->GetProperty());
            else if (const auto* inner = dynamic_cast<const Group*>(item))
                pending.push_back(inner);
        }
    }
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
                FromValue(ValueHeldBy(*attribute));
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

    void FromGroup(const Group& top)
    {
        ForEachShownProperty(top, [this](const Property* property) {
            if (property)
                NeedProperty(*property);
        });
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

/// `templates`, each under each of its parents.
std::unordered_map<Template*, std::unordered_set<const Template*>> ByParent(
    const std::vector<Template*>& templates)
{
    std::unordered_map<Template*, std::unordered_set<const Template*>> byParent;
    for (Template* type : templates)
        for (Template* parent : ImplOf(*type).mParents)
            if (parent)
                byParent[parent].insert(type);
    return byParent;
}

/// Up to how many children of one parent are searched for one by one, from both ends of its list, rather
/// than in one pass over the list. Children mostly leave in the order in which they came, or in the
/// opposite one, and are found near an end: so a file leaves a parent that many other files' templates
/// extend at a cost that does not grow with those; the many templates of one file that share a parent,
/// the root at least, take one pass.
constexpr std::size_t kSearchedOneByOne = 4;

/// Whether the lists of `registry` hold `item`.
bool HeldBy(const TemplateManagerAccess::Data& registry, const Type* item)
{
    if (const auto* record = dynamic_cast<const Template*>(item))
        return registry.mTemplates.contains(record);
    if (const auto* enumeration = dynamic_cast<const Enumeration*>(item))
        return registry.mEnumerations.contains(enumeration);
    return registry.mTypes.contains(item);
}

/// Whether a registry other than `registry` holds `item`.
bool IsHeldElsewhere(const TemplateManagerAccess::Data& registry, const Type* item)
{
    TemplateManager* other = item->GetTemplateManager();
    return other && &TemplateManagerAccess::Of(*other) != &registry &&
           HeldBy(TemplateManagerAccess::Of(*other), item);
}

/// The items that other registries hold and that link into a file of `registry` through the links that its
/// types know of: as users of the file's types (also through the array and reference types made of them),
/// as children of its templates, as listers of their properties. A walk over what `registry` holds does
/// not reach them, and they keep what they use.
std::vector<const Type*> ItemsOfOtherRegistries(const TemplateManagerAccess::Data& registry,
                                                const std::unordered_set<const Type*>& file,
                                                const std::vector<Template*>& templates)
{
    std::vector<const Type*> items;
    const auto take = [&](const Type* item) {
        if (item && !file.count(item) && IsHeldElsewhere(registry, item))
            items.push_back(item);
    };
    const auto listers = [&](const Property* property) {
        if (property)
            ImplOf(*property).mListers.Any([&](const Template* lister) {
                take(lister);
                return false;
            });
    };
    std::unordered_set<const Type*> seen(file.begin(), file.end());
    std::vector<const Type*> open(file.begin(), file.end());
    while (!open.empty())
    {
        const Type* type = open.back();
        open.pop_back();
        if (const auto* uses = UsesOf(*type))
            for (const TypeUse* use : *uses)
            {
                if (use->Get() != type)
                    continue;
                if (const auto* property = dynamic_cast<const Property*>(use->Holder()))
                    listers(property);
                else if (const auto* user = dynamic_cast<const Type*>(use->Holder()))
                {
                    if (!IsDerived(*user))
                        take(user);
                    else if (seen.insert(user).second)
                        open.push_back(user);
                }
            }
    }
    for (const Template* type : templates)
    {
        const Template::Impl& impl = ImplOf(*type);
        for (const Template* child : impl.mChildren)
            take(child);
        impl.mPropertiesByName.ForEach(listers);
        for (const Link<Property>& property : impl.mProperties)
            listers(property.Get());
    }
    return items;
}

/// Whether `value` is of one of the library's own classes, each of which links its type once.
bool LinksItsTypeOnce(const IValue& value)
{
    const std::type_info& kind = typeid(value);
#define QUOR_ASSETS_IS_NUMERIC_VALUE(T) kind == typeid(NumericValue<T>) ||
    return QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_IS_NUMERIC_VALUE) kind == typeid(BoolValue) ||
           kind == typeid(StringValue) || kind == typeid(ArrayValue) || kind == typeid(ReferenceValue) ||
           (kind == typeid(Instance) && value.GetType());
#undef QUOR_ASSETS_IS_NUMERIC_VALUE
}

/// Finds which registered items outside a file link into it, from the links that the file's types and
/// properties count, so that a walk of those items alone tells what of the file must stay: no other item
/// links into the file.
///
/// Each link into the file is accounted for by its holder: the file's own types, properties and their
/// values, the views and binding sets filed under its templates, the registry's lists of annotated
/// templates, the parents' lists of children, and the users that a type knows of (`UsesOf`: properties,
/// arrays, references, aliases and enumerations, functions), which lead through the array and reference
/// types made of the file's types. A holder outside the file is one of the items to walk when a
/// registry holds it (this one, or another to which a template was moved), and its own values, views and
/// binding sets account for the links they hold too; one that no registry holds is reached, if at all, from
/// an item that links to it, and so keeps nothing of the file. When a link is left that none of these
/// accounts for (an asset's value, a value, view or binding set of an item that does not otherwise link into
/// the file, a value of another class than the library's, a caller's own link), its holder is not known and
/// `Find` answers false: then everything outside must be walked. `Registry` is the registry's data.
template <class Registry>
class FileUsers
{
public:
    FileUsers(const Registry& impl, const std::unordered_set<const Type*>& file) : mImpl(impl), mFile(file) {}

    /// The items outside the file to walk, in `items`; false when some link into the file is not
    /// accounted for.
    bool Find(const std::vector<Template*>& templates, std::vector<const Type*>& items)
    {
        mItems = &items;
        std::vector<const Type*> open;
        for (const Type* type : mFile)
            if (Target(type))
                open.push_back(type);
        for (const Template* type : templates)
            ImplOf(*type).mPropertiesByName.ForEach([this](const Property* property) { Target(property); });
        for (const Template* type : templates)
            for (const Link<Property>& property : ImplOf(*type).mProperties)
                Target(property.Get());
        // The array and reference types made of the file's types, and those made of these.
        std::vector<const Type*> types = open;
        while (!open.empty())
        {
            const Type* type = open.back();
            open.pop_back();
            if (const auto* uses = UsesOf(*type))
                for (const TypeUse* use : *uses)
                {
                    const auto* made = dynamic_cast<const Type*>(use->Holder());
                    if (use->Get() == type && made && !mFile.count(made) && IsDerived(*made) && Target(made))
                    {
                        open.push_back(made);
                        types.push_back(made);
                    }
                }
        }

        for (const Type* type : types)
            if (!FromUsers(*type))
                return false;
        // The parents' lists of children, searched as the templates will leave them.
        for (const auto& [parent, children] : ByParent(templates))
        {
            const ChildList& list = ImplOf(*parent).mChildren;
            if (children.size() > kSearchedOneByOne)
            {
                for (const Template* child : list)
                    if (children.count(child))
                        Count(child);
            }
            else
                for (const Template* child : children)
                    if (list.Has(child))
                        Count(child);
        }
        for (const Template* type : templates)
            FromTemplate(*type);
        for (const Type* type : mFile)
            if (!dynamic_cast<const Template*>(type))
                FromOwnLinks(*type);
        if (mUnknown)
            return false;
        for (const auto& [target, accounted] : mLinks)
            if (Anchor::CountLinks(*target) != accounted)
                return false;
        return true;
    }

private:
    bool Target(const NamedObject* object) { return object && mLinks.try_emplace(object, 0).second; }

    void Count(const NamedObject* object)
    {
        if (const auto target = mLinks.find(object); target != mLinks.end())
            ++target->second;
    }

    /// Whether this registry or another holds `item`: a template that was moved to another registry keeps
    /// what it uses of this one as much as a template of this registry does.
    bool IsRegistered(const Type* item) const { return HeldBy(mImpl, item) || IsHeldElsewhere(mImpl, item); }

    /// An item outside the file that holds a link into it: walked when a registry holds it.
    void Outside(const Type& holder)
    {
        if (IsRegistered(&holder) && !IsDerived(holder))
            Walk(holder);
    }

    /// Walks `item`, registered and outside the file, and accounts for the links into the file that it
    /// holds other than through uses, once: its properties' values, an enumeration's item values, and the
    /// views and binding sets filed under a template. Its other links are its uses, which the types they
    /// lead to count, and its parents, which the parents' lists of children hold too.
    void Walk(const Type& item)
    {
        mItems->push_back(&item);
        if (!mWalked.insert(&item).second)
            return;
        if (const auto* record = dynamic_cast<const Template*>(&item))
        {
            const Template::Impl& impl = ImplOf(*record);
            impl.mPropertiesByName.ForEach([this](const Property* property) { CountValuesOf(property); });
            for (const Link<Property>& property : impl.mProperties)
                CountValuesOf(property.Get());
            CountAnnotationsOf(*record);
        }
        else
            FromOwnLinks(item);
    }

    /// The links of the default, least and greatest values of `property`, once. A value that another
    /// class of property hands out for more than one is counted once too.
    void CountValuesOf(const Property* property)
    {
        if (!property || !mValuesCounted.insert(property).second)
            return;
        if (const auto* attribute = dynamic_cast<const AttributeProperty*>(property))
            for (const IValue* value :
                 {attribute->GetDefaultValue(), attribute->GetMinValue(), attribute->GetMaxValue()})
                if (value && mTopValues.insert(value).second && !FromValue(value))
                    mUnknown = true;
    }

    /// The links of the views and binding sets filed under `type`.
    void CountAnnotationsOf(const Template& type)
    {
        if (const auto views = mImpl.mViews.find(&type); views != mImpl.mViews.end())
            for (const View* view : views->second)
            {
                Count(view->GetTemplate());
                FromGroup(*view);
            }
        if (const auto sets = mImpl.mBindingSets.find(&type); sets != mImpl.mBindingSets.end())
            for (const BindingSet* set : sets->second)
            {
                Count(set->GetTemplate());
                for (std::size_t i = 0; i < set->GetBindingCount(); ++i)
                    Count(set->GetBindingAt(i)->GetProperty());
            }
    }

    /// The links that `type`'s users, its children and the registry hold to it.
    bool FromUsers(const Type& type)
    {
        if (const auto* uses = UsesOf(type))
            for (const TypeUse* use : *uses)
            {
                if (use->Get() != &type)
                    continue;
                const NamedObject* holder = use->Holder();
                if (!holder)
                    return false;
                Count(&type);
                if (mLinks.count(holder))
                    continue;
                if (const auto* property = dynamic_cast<const Property*>(holder))
                {
                    if (!FromOutsideProperty(*property))
                        return false;
                }
                else if (const auto* user = dynamic_cast<const Type*>(holder))
                    Outside(*user);
                else
                    return false;
            }
        const auto* record = dynamic_cast<const Template*>(&type);
        if (!record || !mFile.count(record))
            return true;
        const Template::Impl& impl = ImplOf(*record);
        for (const Template* child : impl.mChildren)
        {
            if (!child)
                continue;
            for (const PartLink<Template>& parent : ImplOf(*child).mParents)
                if (parent.Get() == record)
                    Count(record);
            if (!mFile.count(child))
                Outside(*child);
        }
        if (const auto annotated = mImpl.mAnnotated.find(record);
            annotated != mImpl.mAnnotated.end() && annotated->second.Get() == record)
            Count(record);
        if (const auto stale = mImpl.mStaleAnnotated.find(FileIndex::KeyOf(ViewOf(record->GetFileName())));
            stale != mImpl.mStaleAnnotated.end())
            for (const Link<Template>& link : stale->second)
                if (link.Get() == record)
                    Count(record);
        return true;
    }

    /// A property outside the file of a type made of the file's, or one whose values link into the file:
    /// the templates that list it hold it, and are walked. One that no registered template lists may be
    /// held by a value, view or binding set anywhere, whose holders are not known: false then. (Its owner
    /// alone does not hold it: a template left recycled no longer lists what it owned.)
    bool FromOutsideProperty(const Property& property)
    {
        bool listed = false;
        ImplOf(property).mListers.Any([&](const Template* lister) {
            if (lister && !mFile.count(lister) && IsRegistered(lister))
            {
                Walk(*lister);
                listed = true;
            }
            return false;
        });
        CountValuesOf(&property);
        return listed;
    }

    /// Calls `action` once for each template that owns or lists `property`.
    template <class Action>
    static void ListersOf(const Property& property, Action action)
    {
        const Property::Impl& impl = ImplOf(property);
        std::unordered_set<const Template*> seen;
        const auto each = [&](const Template* lister) {
            if (lister && seen.insert(lister).second)
                action(*lister);
            return false;
        };
        each(impl.mTemplate.Get());
        impl.mListers.Any(each);
    }

    /// The links that a template of the file and its properties hold, and those that templates outside
    /// hold to its properties.
    void FromTemplate(const Template& type)
    {
        const Template::Impl& impl = ImplOf(type);
        impl.mPropertiesByName.ForEach([this](const Property* property) { Count(property); });
        for (const Link<Property>& property : impl.mProperties)
            Count(property.Get());
        CountAnnotationsOf(type);
        const auto fromProperty = [&](const Property* property) {
            if (!property || !mOwnProperties.insert(property).second)
                return;
            // What the property links to, but its type: its users count that.
            Count(ImplOf(*property).mTemplate.Get());
            ImplOf(*property).mListers.Any([this](const Template* lister) {
                Count(lister);
                return false;
            });
            CountValuesOf(property);
            // Templates outside that list the property hold it too.
            ListersOf(*property, [&](const Template& lister) {
                if (mFile.count(&lister))
                    return;
                const Template::Impl& outside = ImplOf(lister);
                outside.mPropertiesByName.ForEach([&](const Property* listed) {
                    if (listed == property)
                        Count(property);
                });
                for (const Link<Property>& listed : outside.mProperties)
                    if (listed.Get() == property)
                        Count(property);
                if (IsRegistered(&lister))
                    Walk(lister);
            });
        };
        impl.mPropertiesByName.ForEach(fromProperty);
        for (const Link<Property>& property : impl.mProperties)
            fromProperty(property.Get());
    }

    /// The links that a type that is not a template holds other than through its uses (see `FromUsers`):
    /// an enumeration's item values.
    void FromOwnLinks(const Type& type)
    {
        if (const auto* enumeration = dynamic_cast<const Enumeration*>(&type))
            for (std::size_t i = 0; i < enumeration->GetItemCount(); ++i)
                if (!FromValue(enumeration->GetItemAt(i)->GetValue()))
                    mUnknown = true;
    }

    void FromGroup(const Group& top)
    {
        ForEachShownProperty(top, [this](const Property* property) { Count(property); });
    }

    /// The links of a value tree of the library's own classes; false for a value of another class, whose
    /// links are not known.
    bool FromValue(const IValue* top)
    {
        std::vector<const IValue*> pending{top};
        while (!pending.empty())
        {
            const IValue* value = pending.back();
            pending.pop_back();
            if (!value)
                continue;
            if (!LinksItsTypeOnce(*value))
                return false;
            Count(value->GetType());
            if (const auto* array = dynamic_cast<const ArrayValue*>(value))
                for (std::size_t i = 0; i < array->GetDimension(); ++i)
                    pending.push_back(array->GetContentValue(i));
            if (const auto* record = dynamic_cast<const Instance*>(value))
                for (std::size_t i = 0; i < record->GetAttributeInstanceCount(); ++i)
                {
                    const IAttributeInstance* attribute = record->GetAttributeInstanceAt(i);
                    if (typeid(*attribute) != typeid(AttributeInstance))
                        return false;
                    Count(attribute->GetProperty());
                    pending.push_back(ValueHeldBy(*attribute));
                }
        }
        return true;
    }

    const Registry& mImpl;
    const std::unordered_set<const Type*>& mFile;
    /// Each type or property of the file, and each type made of them, with the links accounted for.
    std::unordered_map<const NamedObject*, std::size_t> mLinks;
    std::unordered_set<const Property*> mOwnProperties;
    /// The properties whose values are accounted for, and the items outside the file walked.
    std::unordered_set<const Property*> mValuesCounted;
    std::unordered_set<const IValue*> mTopValues;
    std::unordered_set<const Type*> mWalked;
    /// Whether some value holds links that are not known (see `FromValue`).
    bool mUnknown = false;
    std::vector<const Type*>* mItems = nullptr;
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
void LeaveParents(const std::vector<Template*>& leaving)
{
    for (const auto& [parent, children] : ByParent(leaving))
    {
        ChildList& list = ImplOf(*parent).mChildren;
        if (children.size() > kSearchedOneByOne)
            list.RemoveAll(children);
        else
            for (const Template* child : children)
                list.Remove(child);
    }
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

/// Accepts every view or binding set.
constexpr auto Any = [](const auto&, const Template&) { return true; };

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

/// Unloads the files of the templates noted as parents of a recursive unload, and theirs in turn.
void UnloadParentsFiles(TemplateManager& manager, std::vector<Link<Template>> noted)
{
    TemplateManagerAccess::Data& impl = TemplateManagerAccess::Of(manager);
    // An unload of a parent's file leaves its own parents to the outermost unload, which goes through
    // them depth first on a stack of its own: a line of parents through many files needs no machine
    // stack of that depth.
    if (impl.mParentsToUnload)
    {
        *impl.mParentsToUnload = std::move(noted);
        return;
    }
    struct Level
    {
        std::vector<Link<Template>> mParents;
        std::size_t mNext = 0;
    };
    std::vector<Level> levels;
    levels.push_back({std::move(noted)});
    std::vector<Link<Template>> left;
    impl.mParentsToUnload = &left;
    while (!levels.empty())
    {
        Level& level = levels.back();
        if (level.mNext == level.mParents.size())
        {
            levels.pop_back();
            continue;
        }
        // A parent that an earlier unload of this line deleted reads as null. The link to it is let go
        // before its file is unloaded, which would otherwise find a link into the file that no item of
        // the registry explains, and walk them all.
        Link<Template> parent = std::move(level.mParents[level.mNext++]);
        if (parent && parent->GetChildCount() == 0)
        {
            const std::string file = parent->GetFileName();
            parent = nullptr;
            left.clear();
            manager.UnloadTemplateFile(file.c_str(), true);
            levels.push_back({std::move(left)});
        }
    }
    impl.mParentsToUnload = nullptr;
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
    // The name is worked out once: it costs looks at the disk.
    const String normal = MakeFileName(file);
    for (Type* type : impl.mFiles.TypesOfNormalFile(normal.View()))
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
    impl.MarkNormalUnloaded(normal.View());
    std::unordered_set<std::string_view> fileNames{normal.View()};
    for (const Type* type : inFile)
        if (fileNames.insert(type->GetFileName()).second)
            impl.MarkUnloaded(type->GetFileName());

    // What outside the file links into it: from the items that the links into the file lead back to,
    // when every such link is accounted for; else from one walk over everything outside the file.
    Pointees pointees(inFile);
    std::vector<const Type*> users;
    if (FileUsers(impl, inFile).Find(templates, users))
    {
        std::unordered_set<const Type*> walked;
        for (const Type* user : users)
            if (walked.insert(user).second)
            {
                pointees.FromItem(*user);
                // The views and binding sets filed under an item walked are the ones outside that may
                // name the file's properties.
                if (const auto* record = dynamic_cast<const Template*>(user))
                {
                    for (const View* view : FiledUnder(impl.mViews, record, Any))
                        pointees.FromGroup(*view);
                    for (const BindingSet* set : FiledUnder(impl.mBindingSets, record, Any))
                        pointees.FromBindingSet(*set);
                }
            }
    }
    else
    {
        const auto fromItems = [&](const auto& list) {
            for (const Type* type : list)
                if (!inFile.count(type) && !IsDerived(*type))
                    pointees.FromItem(*type);
        };
        fromItems(impl.mTemplates);
        fromItems(impl.mEnumerations);
        fromItems(impl.mTypes);
        fromItems(ItemsOfOtherRegistries(impl, inFile, templates));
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
    }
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

    // Derived types made of what is gone would be found again by their names: they go too, in key order.
    // Each array or reference type whose part went was noted, by this unload or since the last one; those
    // made of one that goes here are noted in turn.
    for (std::vector<const Type*> noted; !(noted = std::exchange(impl.mPartless, {})).empty();)
    {
        std::vector<Type*> gone;
        std::unordered_set<const Type*> seen;
        for (const Type* type : noted)
            // By address alone until it is known to be registered: one that went since is not.
            if (seen.insert(type).second && impl.mTypes.contains(type) && IsDerived(*type) && !PartOf(*type))
                gone.push_back(const_cast<Type*>(type));
        std::sort(gone.begin(), gone.end(), TypeKeyLess());
        for (Type* type : gone)
        {
            RemoveType(type);
            delete type;
        }
    }

    if (recursive)
        UnloadParentsFiles(*this, std::vector<Link<Template>>(parents.begin(), parents.end()));
    return result;
}

} // namespace QuorAssets2009
