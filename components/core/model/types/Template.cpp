#include "foundation/FlatMap.h"
#include "foundation/VersionedKey.h"
#include "model/types/Containment.h"
#include "model/types/ModelChange.h"
#include "model/types/ModelLinks.h"
#include "model/types/PropertyImpl.h"
#include "model/types/TemplateImpl.h"
#include "model/types/TypeKinds.h"
#include "model/types/TypeWalk.h"

#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/ITypeVisitor.h>
#include <QuorAssets/model/types/Relation.h>
#include <QuorAssets/model/types/UnknownType.h>
#include <QuorAssets/model/values/IValueFactory.h>
#include <QuorAssets/model/values/Instance.h>

#include <algorithm>
#include <tuple>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace QuorAssets2009
{

namespace
{

/// Takes the last link to `item` out of `links`; false when there is none. The search starts at the end,
/// where the most recent links are.
template <class Links, class T>
bool EraseLink(Links& links, const T* item)
{
    const auto found =
        std::find_if(links.rbegin(), links.rend(), [item](const auto& link) { return link == item; });
    if (found == links.rend())
        return false;
    links.erase(std::next(found).base());
    return true;
}

/// Appends the own properties of `impl` to `list`, whose entries from `start` on are its parents'
/// inherited ones: an override takes the place of the first of those of its name.
void AppendOwnProperties(const Template::Impl& impl, std::vector<Property*>& list, std::size_t start)
{
    // Where each name is first listed, kept from the first override on.
    std::unordered_map<std::string_view, std::size_t> firstOfName;
    bool indexed = false;
    for (Property* property : impl.mProperties)
    {
        if (!property)
            continue;
        if (IsExactly<AttributeProperty>(*property) || !dynamic_cast<PropertyOverride*>(property))
        {
            if (indexed)
                firstOfName.try_emplace(property->GetName(), list.size());
            list.push_back(property);
            continue;
        }
        if (!std::exchange(indexed, true))
            for (std::size_t index = list.size(); index-- > start;)
                firstOfName[list[index]->GetName()] = index;
        if (const auto first = firstOfName.find(property->GetName()); first != firstOfName.end())
            list[first->second] = property;
    }
}

/// What the inherited properties of `type` are: each parent's, in order, then its own. Worked out with a
/// stack of its own rather than by recursion, and without keeping the lists of the ancestors that were not
/// kept already. A parent whose list is kept adds it as it stands instead of being walked again, so that
/// asking each template of a line of parents in turn, the farthest first, costs each one its own list.
std::vector<Property*> WorkOutInheritedProperties(const Template& type)
{
    struct Open
    {
        const Template* mType;
        std::size_t mNextParent;
        std::size_t mStart; ///< Where its part of the list begins.
    };
    std::vector<Property*> list;
    std::vector<Open> open{{&type, 0, 0}};
    while (!open.empty())
    {
        const Template::Impl& impl = ImplOf(*open.back().mType);
        if (open.back().mNextParent < impl.mParents.size())
        {
            if (const Template* parent = impl.mParents[open.back().mNextParent++])
            {
                if (const auto* kept = ImplOf(*parent).KeptMakeup(); kept && kept->mInherited.Holds(*parent))
                    list.insert(list.end(), kept->mInherited.Peek().begin(), kept->mInherited.Peek().end());
                else
                    open.push_back({parent, 0, list.size()});
            }
            continue;
        }
        AppendOwnProperties(impl, list, open.back().mStart);
        open.pop_back();
    }
    return list;
}

/// Calls `action` with each template that a value of `type` holds directly: its parents, and the
/// templates at the end of its members' and its function's aliases and arrays.
template <class Action>
void ForEachHeldTemplate(const Template& type, Action action)
{
    const auto through = [&action](const Type* part) {
        // Aliases and arrays are followed here, so that their own walks are one step deep.
        for (std::size_t steps = 0; part && steps < 4096; ++steps)
        {
            if (const auto* record = As<Template>(part))
                return action(record);
            if (const auto* alias = As<Alias>(part))
                part = alias->GetBaseType();
            else if (const auto* array = As<ArrayType>(part))
                part = array->GetContentType();
            else
                return;
        }
    };
    const Template::Impl& impl = ImplOf(type);
    for (const Template* parent : impl.mParents)
        if (parent)
            action(parent);
    for (const Property* property : impl.mProperties)
        if (const auto* attribute = AsAttribute(property))
            through(attribute->GetType());
    if (const auto* function = As<Function>(&type))
    {
        through(function->GetInputType());
        through(function->GetOutputType());
    }
}

/// Works out, the farthest first and without recursion, the answers kept in `cache` of the templates that
/// `type` holds and that are not kept yet, so that working out the answer of `type` itself, which asks its
/// parts, goes one step deep however long the chain below it.
template <class Cache, class Ask>
void WorkOutPartsFirst(const Template& type, Cache cache, Ask ask)
{
    struct Open
    {
        const Template* mType;
        bool mPartsPushed;
    };
    // Parts whose answers are kept, as every part of a template asked in turn here is, are not noted as
    // seen: the walk of such a template allocates nothing.
    std::vector<Open> open;
    FlatMap<const Template*, bool> seen;
    const auto push = [&](const Template* part) {
        if (part != &type && !(ImplOf(*part).mLayout.*cache).Holds(*part) &&
            seen.try_emplace(part, true).second)
            open.push_back({part, false});
    };
    ForEachHeldTemplate(type, push);
    while (!open.empty())
    {
        Open& top = open.back();
        if (top.mPartsPushed)
        {
            const Template* done = top.mType;
            open.pop_back();
            ask(*done);
            continue;
        }
        top.mPartsPushed = true;
        ForEachHeldTemplate(*top.mType, push);
    }
}

/// Whether `type` compares with other types as a template does (`Template::IsBinaryCompatible`), or as an
/// alias does (by its base): the library's own kinds, which `CompareRecords` follows itself. A client's
/// kind may compare in its own way and is asked.
bool ComparesAsTemplate(const Type& type)
{
    const std::type_info& kind = typeid(type);
    return kind == typeid(Template) || kind == typeid(Function) || kind == typeid(Relation) ||
           kind == typeid(UnknownType);
}

bool ComparesAsAlias(const Type& type)
{
    const std::type_info& kind = typeid(type);
    return kind == typeid(Alias) || kind == typeid(Enumeration);
}

bool ComparesAsAttribute(const Property& property)
{
    const std::type_info& kind = typeid(property);
    return kind == typeid(AttributeProperty) || kind == typeid(PropertyOverride);
}

/// What comparing two members comes to: an answer, or two templates still to compare.
struct MemberComparison
{
    bool mCompatible = true;
    const Template* mMine = nullptr;
    const Template* mTheirs = nullptr;
};

/// Compares `mine` with `theirs` as their own `IsBinaryCompatible` would, except that where that would
/// go on to compare two templates, the two are handed back instead.
MemberComparison CompareMembers(const Property& mine, const Property& theirs)
{
    if (!ComparesAsAttribute(mine))
        return {mine.IsBinaryCompatible(&theirs)};
    const auto* that = dynamic_cast<const AttributeProperty*>(&theirs);
    if (!that)
        return {false};
    const Type* type = static_cast<const AttributeProperty&>(mine).GetType();
    const Type* other = that->GetType();
    if (type == other)
        return {true};
    if (!type || !other)
        return {false};
    // An alias compares by its base, and one with none as the type itself; so does the other type then.
    if (ComparesAsAlias(*type))
    {
        type = BelowAliases(type);
        other = BelowAliases(other);
        if (ComparesAsAlias(*type))
            return {type == other};
    }
    if (type == other)
        return {true};
    if (!ComparesAsTemplate(*type))
        return {type->IsBinaryCompatible(other)};
    const auto* record = dynamic_cast<const Template*>(other);
    if (!record)
        return {false};
    return {true, static_cast<const Template*>(type), record};
}

/// Whether `mine` and `theirs` have as many inherited properties, pairwise binary compatible. The pairs of
/// templates that members lead to are compared with a stack of their own, each pair once per outermost
/// question however many members lead to it; a pair met again while it is being compared is taken as
/// compatible. Must run inside a walk of `BinaryCompatibleQuestion`.
bool CompareRecords(const Template& mine, const Template& theirs)
{
    using Answers = Walk<BinaryCompatibleQuestion, bool>;
    struct Open
    {
        WalkKey mKey;
        // The lists kept by the two templates, which stay while nothing changes the model.
        const std::vector<Property*>* mMine;
        const std::vector<Property*>* mTheirs;
        std::size_t mNext = 0;
    };
    std::vector<Open> open;
    const auto start = [&open](const Template& a, const Template& b) {
        const WalkKey key{&a, &b};
        if (const bool* known = Answers::Known(key))
            return *known;
        Answers::Keep(key, true);
        open.push_back({key, &InheritedPropertiesOf(a), &InheritedPropertiesOf(b)});
        return true;
    };
    if (!start(mine, theirs))
        return false;
    bool result = true;
    while (!open.empty())
    {
        Open& top = open.back();
        bool compatible = result && top.mMine->size() == top.mTheirs->size();
        if (compatible && top.mNext < top.mMine->size())
        {
            const std::size_t index = top.mNext++;
            const MemberComparison members = CompareMembers(*(*top.mMine)[index], *(*top.mTheirs)[index]);
            if (members.mCompatible && !(members.mMine && !start(*members.mMine, *members.mTheirs)))
                continue;
            compatible = false;
        }
        // The top is answered: all its members are compatible, or one is not.
        Answers::Keep(top.mKey, compatible);
        result = compatible;
        open.pop_back();
    }
    return result;
}
} // namespace

const std::vector<Property*>& InheritedPropertiesOf(const Template& type)
{
    const Template::Impl& impl = ImplOf(type);
    return impl.MakeupAnswers().mInherited.Get(type, [&type] { return WorkOutInheritedProperties(type); });
}

Template::Template(const char* name, int alignment) : Template(new Impl(name, alignment)) {}

Template* MakeTemplate(const char* name, int alignment)
{
    return MakeWithData<Template, Template::Impl>(std::tuple(), name, alignment);
}

Template::Template(Impl* impl) : Type(impl), VersionedObject(1)
{
    MarkKind(*this, true);
    UpdateKey();
}

Template::Template(const Template& other) : Type(other), VersionedObject(other)
{
    MarkKind(*this, true);
    for (Template* parent : ImplOf(other).mParents)
        if (parent)
            AddParent(parent);
    int index = 0;
    ImplOf(other).mPropertiesByName.ForEach([&](const Property* property) {
        std::unique_ptr<Property> clone(property->Clone());
        if (AddProperty(clone.get(), index++))
            static_cast<void>(clone.release());
    });
}

Template::~Template()
{
    Template::clear();
    MarkKind(*this, false);
}

const char* Template::GetKey() const
{
    return ImplOf(*this).mKey.c_str();
}

Template* Template::Clone() const
{
    return new Template(*this);
}

bool Template::IsA(const Type* other) const
{
    const auto* ancestor = dynamic_cast<const Template*>(other);
    return other == this || (ancestor && IsDescendantOf(ancestor));
}

IInstance* Template::NewValue(const Type*, IValueFactory* factory) const
{
    return factory ? factory->NewInstance(this) : new Instance(this);
}

int Template::GetAlignment() const
{
    return ImplOf(*this).mLayout.mAlignment.Get(*this, [this] {
        WorkOutPartsFirst(*this, &Impl::Layout::mAlignment,
                          [](const Template& part) { static_cast<void>(part.GetAlignment()); });
        return Walk<AlignmentQuestion, int>::Answer({this}, 0, [this] {
            const Impl& impl = ImplOf(*this);
            int alignment = 0;
            const std::size_t count = std::min(impl.mPropertiesByName.Size(), impl.mProperties.size());
            for (std::size_t index = 0; index < count; ++index)
                if (const auto* property = AsAttribute(impl.mProperties[index].Get()))
                    if (const Type* type = property->GetType())
                        alignment = std::max(alignment, type->GetAlignment());
            for (const Template* parent : impl.mParents)
                if (parent)
                    alignment = std::max(alignment, parent->GetAlignment());
            return alignment;
        });
    });
}

bool Template::Visit(ITypeConstVisitor* visitor) const
{
    return visitor && visitor->VisitTemplate(this);
}

bool Template::Visit(ITypeVisitor* visitor)
{
    return visitor && visitor->VisitTemplate(this);
}

bool Template::IsBinaryCompatible(const Type* other) const
{
    if (other == this)
        return true;
    const auto* that = dynamic_cast<const Template*>(other);
    if (!that)
        return false;
    return Walk<BinaryCompatibleQuestion, bool>::Within(
        [this, that] { return CompareRecords(*this, *that); });
}

bool Template::UsesType(Type* type, const char* file) const
{
    using Answers = Walk<UsesTypeQuestion, bool>;
    return Answers::Within([&] {
        if (!Answers::Known({this, type, file}))
            AnswerUsesOfPartsFirst(*this, type, file);
        return Answers::Answer({this, type, file}, false, [&] {
            const Impl& impl = ImplOf(*this);
            const auto own = [&] {
                if (file && EqualIgnoringCase(impl.mFileName.View(), file))
                    return false;
                if (type == this)
                    return true;
                if (dynamic_cast<const Template*>(type))
                    for (const Template* parent : impl.mParents)
                        if (parent && (parent == type || parent->UsesType(type, file)))
                            return true;
                return impl.mPropertiesByName.Any(
                    [&](const Property* property) { return property->UsesType(type, file); });
            };
            // A function's ends count whatever file the function is in. They are answered here, in the
            // same walk, so that a chain of functions, each the input of the next, is asked once per link.
            const auto ends = [&] {
                const Function* function = As<Function>(this);
                if (!function)
                    return false;
                const Type* input = function->GetInputType();
                const Type* output = function->GetOutputType();
                return (input && input->UsesType(type, file)) || (output && output->UsesType(type, file));
            };
            return own() || ends();
        });
    });
}

std::size_t Template::GetValueSize() const
{
    return ImplOf(*this).mLayout.mSize.Get(*this, [this] {
        WorkOutPartsFirst(*this, &Impl::Layout::mSize,
                          [](const Template& part) { static_cast<void>(part.GetValueSize()); });
        return Walk<ValueSizeQuestion, std::size_t>::Answer({this}, 0, [this] {
            const Impl& impl = ImplOf(*this);
            std::size_t size = 0;
            for (const Template* parent : impl.mParents)
                if (parent)
                    size += parent->GetValueSize();
            for (const Property* property : impl.mProperties)
                if (const std::size_t own = property ? property->GetSize() : 0; own != 0)
                    size +=
                        static_cast<std::size_t>(property->GetBinaryAlignmentSize(std::int64_t(size))) + own;
            if (size != 0)
                size += static_cast<std::size_t>(GetBinaryAlignmentSize(std::int64_t(size)));
            return size;
        });
    });
}

void Template::SetVersion(int version)
{
    VersionedObject::SetVersion(version);
    UpdateKey();
    if (TemplateManager* manager = GetTemplateManager())
        Registry::KeyChanged(manager, this);
}

Template& Template::operator=(const Template& other)
{
    Type::operator=(other);
    VersionedObject::operator=(other);
    return *this;
}

void Template::clear()
{
    Impl& impl = ImplOf(*this);
    for (Template* parent : std::exchange(impl.mParents, {}))
        if (parent)
            parent->RemoveChild(this);
    const std::vector<Link<Template>> children = impl.mChildren.Take();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (*child)
            (*child)->RemoveParent(this);
    DeleteAllProperties();
}

bool Template::AddParent(Template* parent)
{
    // Itself, a descendant, or a template that holds this one would make a record hold itself.
    if (!parent || HoldsByValue(parent, this))
        return false;
    Impl& impl = ImplOf(*this);
    if (Template* root = Registry::Root(impl.mManager);
        root && impl.mParents.size() == 1 && impl.mParents[0] == root)
        RemoveParent(root);
    if (IsChildOf(parent))
        return false;
    impl.mParents.emplace_back(parent);
    // Not a child yet, as it was no parent: the root may have thousands of children to search.
    ImplOf(*parent).mChildren.push_back(this);
    NoteLinked(*this, parent);
    return true;
}

bool Template::RemoveParent(Template* parent)
{
    Impl& impl = ImplOf(*this);
    const bool removed = EraseLink(impl.mParents, parent);
    if (removed)
    {
        parent->RemoveChild(this);
        NoteChange(*this);
    }
    if (Template* root = Registry::Root(impl.mManager); root && impl.mParents.empty() && parent != root)
        AddParent(root);
    return removed;
}

std::size_t Template::GetParentCount() const
{
    return ImplOf(*this).mParents.size();
}

Template* Template::GetParentAt(std::size_t index) const
{
    const auto& parents = ImplOf(*this).mParents;
    return index < parents.size() ? parents[index].Get() : nullptr;
}

Template* Template::GetParent(const char* name) const
{
    const std::string_view wanted = ViewOf(name);
    for (Template* parent : ImplOf(*this).mParents)
        if (parent && parent->GetName() == wanted)
            return parent;
    return nullptr;
}

std::size_t Template::GetChildCount() const
{
    return ImplOf(*this).mChildren.size();
}

Template* Template::GetChildAt(int index) const
{
    const ChildList& children = ImplOf(*this).mChildren;
    return index >= 0 && static_cast<std::size_t>(index) < children.size()
               ? children[static_cast<std::size_t>(index)]
               : nullptr;
}

Template* Template::GetChild(const char* key) const
{
    const std::string_view wanted = ViewOf(key);
    for (Template* child : ImplOf(*this).mChildren)
        if (child && child->GetKey() == wanted)
            return child;
    return nullptr;
}

bool Template::IsChildOf(const Template* parent) const
{
    const auto& parents = ImplOf(*this).mParents;
    return std::find(parents.begin(), parents.end(), parent) != parents.end();
}

bool Template::IsDescendantOf(const Template* ancestor) const
{
    // Each ancestor once, without recursion, however long or wide the line of parents.
    std::vector<const Template*> open{this};
    std::unordered_set<const Template*> seen{this};
    while (!open.empty())
    {
        const auto& parents = ImplOf(*open.back()).mParents;
        open.pop_back();
        for (auto parent = parents.rbegin(); parent != parents.rend(); ++parent)
        {
            if (*parent == ancestor && ancestor)
                return true;
            if (*parent && seen.insert(*parent).second)
                open.push_back(*parent);
        }
    }
    return false;
}

bool Template::AddProperty(Property* property, int index)
{
    if (!property)
        return false;
    // An attribute's type must not hold this template; that search knows at once when nothing holds it,
    // as for a template that a file is still reading.
    if (const auto* attribute = AsAttribute(property))
    {
        if (HoldsByValue(attribute->GetType(), this))
            return false;
        // Nor its values: each new record would copy a default that holds one without end.
        for (const IValue* value :
             {attribute->GetDefaultValue(), attribute->GetMinValue(), attribute->GetMaxValue()})
            if (value && HoldsByValue(value->GetType(), this))
                return false;
    }
    else if (property->UsesType(this, nullptr))
        return false;
    Impl& impl = ImplOf(*this);
    // The name's place is found once: nothing below changes the index or the name.
    const std::string_view name = property->GetName();
    const PropertyIndex::Place place = impl.mPropertiesByName.PlaceOf(name);
    if (Property* existing = impl.mPropertiesByName.Get(place))
    {
        if (existing == property || existing->GetVersion() == GetVersion())
            return false;
        if (GetVersion() < existing->GetVersion())
        {
            property->SetPreviousVersion(existing->GetPreviousVersion());
            existing->SetPreviousVersion(property);
        }
        else
            property->SetPreviousVersion(existing);
    }
    if (property->GetVersion() == GetVersion())
        property->SetTemplate(this);

    impl.mPropertiesByName.Put(place, name, property);
    const std::size_t count = impl.mProperties.size();
    impl.mProperties.insert(index < 0 ? count : std::min(static_cast<std::size_t>(index), count), property);
    ImplOf(*property).mListers.Add(this);
    Anchor::Share(*property);
    if (const auto* attribute = AsAttribute(property))
        NoteLinked(*this, attribute->GetType());
    else
        NoteChange(*this);
    return true;
}

namespace
{

/// The first place of `property` in `list`, or `npos`.
std::size_t FindListed(const PropertyList& list, const Property& property)
{
    return list.Find(&property, [&property](const Link<Property>& link) { return link == &property; });
}

} // namespace

bool WithdrawProperty(Template& from, Property* property)
{
    Template::Impl& impl = ImplOf(from);
    const std::size_t listed = property ? FindListed(impl.mProperties, *property) : PropertyList::npos;
    if (listed == PropertyList::npos)
        return false;
    impl.mPropertiesByName.Remove(property);
    Listers& listers = ImplOf(*property).mListers;
    listers.Remove(&from);
    // Given back before the link goes, so that letting go does not delete it; while another template
    // lists it, it stays theirs.
    if (listers.size() == 0)
        Anchor::Unshare(*property);
    impl.mProperties.erase(listed);
    NoteChange(from);
    return true;
}

bool Template::RemoveProperty(Property* property)
{
    if (!WithdrawProperty(*this, property))
        return false;
    // The caller's, also while a later version lists it: should the caller delete it, it leaves that
    // version's lists at once.
    Anchor::Unshare(*property);
    return true;
}

void ForgetProperty(Template& lister, const Property& property)
{
    Template::Impl& impl = ImplOf(lister);
    impl.mPropertiesByName.Remove(&property);
    for (std::size_t listed; (listed = FindListed(impl.mProperties, property)) != PropertyList::npos;)
        impl.mProperties.erase(listed);
    NoteChange(lister);
}

Property* Template::GetProperty(const char* name, bool inherited) const
{
    const std::string_view wanted = ViewOf(name);
    if (Property* own = ImplOf(*this).mPropertiesByName.Get(wanted))
        return own;
    if (!inherited)
        return nullptr;
    // The parents depth first, in order, each once, with a stack of its own: a line of parents of any
    // length is searched without recursion.
    std::vector<const Template*> open;
    std::unordered_set<const Template*> seen{this};
    const auto pushParents = [&](const Template& type) {
        const auto& parents = ImplOf(type).mParents;
        for (auto parent = parents.rbegin(); parent != parents.rend(); ++parent)
            if (*parent && !seen.contains(*parent))
                open.push_back(*parent);
    };
    pushParents(*this);
    while (!open.empty())
    {
        const Template* next = open.back();
        open.pop_back();
        if (!seen.insert(next).second)
            continue;
        if (Property* found = ImplOf(*next).mPropertiesByName.Get(wanted))
            return found;
        pushParents(*next);
    }
    return nullptr;
}

Property* Template::GetPropertyAt(std::size_t index, bool byName) const
{
    const Impl& impl = ImplOf(*this);
    if (byName)
        return index < impl.mPropertiesByName.Size() ? impl.mPropertiesByName.At(index) : nullptr;
    return index < impl.mProperties.size() ? impl.mProperties[index].Get() : nullptr;
}

std::size_t Template::GetPropertyCount() const
{
    return ImplOf(*this).mPropertiesByName.Size();
}

std::size_t Template::GetInheritedProperties(Vector<Property*>& list) const
{
    AppendAll(list, InheritedPropertiesOf(*this));
    return list.GetCount();
}

void Template::DeleteAllProperties()
{
    Impl& impl = ImplOf(*this);
    impl.mPropertiesByName.Clear();
    // Each property that no other template lists goes with its last link.
    PropertyList properties = std::exchange(impl.mProperties, {});
    for (Property* property : properties)
        if (property)
            ImplOf(*property).mListers.Remove(this);
    // One that slots keep lets go of its values while it is still held here, so that properties whose
    // values hold records of each other go once their records do. One that only this list holds goes
    // with its values when the list goes.
    for (Property* property : properties)
        if (property && Anchor::CountLinks(*property) > 1 && IsKeptBySlotsOnly(*property))
            LetGoOfValues(*property);
    while (!properties.empty())
        properties.pop_back();
    NoteChange(*this);
}

int Template::GetLatestVersion() const
{
    return ImplOf(*this).LatestVersion();
}

void Template::SetLatestVersion(int version)
{
    Impl& impl = ImplOf(*this);
    impl.mSharedLatestVersion.reset();
    impl.mLatestVersion = version;
}

void Template::UpdateKey()
{
    // Another key is another version, or another name: the number shared with the old one is no longer
    // this template's.
    ImplOf(*this).KeepOwnLatestVersion();
    ImplOf(*this).mKey = VersionedKey(ViewOf(GetFullName()), GetVersion());
}

bool Template::AddChild(Template* child)
{
    if (!child)
        return false;
    auto& children = ImplOf(*this).mChildren;
    if (std::find(children.begin(), children.end(), child) != children.end())
        return false;
    children.push_back(child);
    return true;
}

bool Template::RemoveChild(Template* child)
{
    return ImplOf(*this).mChildren.Remove(child);
}

} // namespace QuorAssets2009
