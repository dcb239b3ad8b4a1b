#include "files/readers/DeferredValue.h"
#include "files/readers/ElementNames.h"
#include "files/readers/ForwardTemplate.h"
#include "files/readers/PackageXMLContextParserImpl.h"
#include "files/readers/TemplateVersions.h"
#include "foundation/Text.h"
#include "model/registry/Revival.h"
#include "model/registry/TemplateManagerImpl.h"
#include "model/types/ModelChange.h"
#include "model/types/ModelLinks.h"
#include "model/types/TemplateImpl.h"
#include "model/types/TypeImpl.h"
#include "model/types/TypeKinds.h"
#include "model/values/ValueSize.h"

#include <QuorAssets/files/readers/AttributeXMLContextParser.h>
#include <QuorAssets/files/readers/OverrideXMLContextParser.h>
#include <QuorAssets/files/readers/TemplateXMLContextParser.h>
#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/registry/SubstituteTypeVisitor.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/types/UnknownType.h>
#include <QuorAssets/xml/XMLParser.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

const String TemplateXMLContextParser::sTagName = Tags::kTemplate;

namespace
{

/// Whether the registered `type` is of the kind that a reader made `created` of; a template named ahead
/// was made a plain template.
bool IsOfKind(const Template& type, const Template& created)
{
    const std::type_info& kind = typeid(created);
    return typeid(type) == kind || (dynamic_cast<const ForwardTemplate*>(&type) && kind == typeid(Template));
}

std::vector<Template*> ParentsOf(const Template& type)
{
    std::vector<Template*> parents;
    for (std::size_t i = 0; i < type.GetParentCount(); ++i)
        parents.push_back(type.GetParentAt(i));
    return parents;
}

/// The parents of `child` from `old` on are taken off and put back with `replacement` in its place, so
/// that the order of the inherited properties stays as it was.
void ReplaceParent(Template& child, Template* old, Template* replacement)
{
    std::vector<Template*> parents = ParentsOf(child);
    std::size_t at = 0;
    while (at < parents.size() && parents[at] != old)
        ++at;
    if (at == parents.size())
        return;
    for (std::size_t i = at; i < parents.size(); ++i)
        child.RemoveParent(parents[i]);
    parents[at] = replacement;
    for (std::size_t i = at; i < parents.size(); ++i)
        child.AddParent(parents[i]);
}

/// Files each view or binding set filed under `old` under `replacement`.
template <class T>
void MoveFiled(TemplateManager& manager, const Template* old, Template* replacement,
               std::size_t (TemplateManager::*count)(const Template*),
               T* (TemplateManager::*at)(const Template*, std::size_t), bool (TemplateManager::*remove)(T*),
               bool (TemplateManager::*add)(T*))
{
    while ((manager.*count)(old) > 0)
    {
        T* item = (manager.*at)(old, 0);
        if (!(manager.*remove)(item))
            return;
        item->SetTemplate(replacement);
        (manager.*add)(item); // the names were unique under `old`, so they are under the new template
    }
}

/// Whether something other than the child lists of `type`'s parents links to it.
bool IsLinkedBeyondParents(const Template& type)
{
    return Anchor::CountLinks(type) > type.GetParentCount();
}

/// Substitutes in the own properties of each of `users` and in the arrays and references that their types
/// are made of.
void SubstituteInUsers(SubstituteTypeVisitor& substitution, const std::vector<Link<Template>>& users)
{
    for (Template* user : users)
        for (std::size_t i = 0; user; ++i)
        {
            Property* property = user->GetPropertyAt(i, false);
            if (!property)
                break;
            property->Visit(&substitution);
            const AttributeProperty* attribute = AsAttribute(property);
            for (Type* part = attribute ? attribute->GetType() : nullptr; part;)
                if (auto* array = As<ArrayType>(part))
                {
                    array->Visit(&substitution);
                    part = array->GetContentType();
                }
                else if (auto* reference = As<ReferenceType>(part))
                {
                    reference->Visit(&substitution);
                    part = reference->GetReferencedType();
                }
                else
                    part = nullptr;
        }
}

/// Puts `replacement`, a template of another kind with the same key, in the place of the registered
/// `old`, wherever the registry uses it, and deletes `old`. The registry owns the replacement, which is
/// returned. `users` are templates that are likely to hold what links to `old`.
Template* Replace(TemplateManager& manager, Template* old, std::unique_ptr<Template> replacement,
                  const std::vector<Link<Template>>& users)
{
    std::vector<Template*> children;
    for (std::size_t i = 0; i < old->GetChildCount(); ++i)
        children.push_back(old->GetChildAt(static_cast<int>(i)));
    for (Template* child : children)
        ReplaceParent(*child, old, replacement.get());
    replacement->SetLatestVersion(old->GetLatestVersion());
    // Its parents list it as a child. What else links to it (properties, arrays, aliases, references) is
    // looked for in the templates that named it first; only when something is left is the whole registry
    // walked, which also hands the parents over.
    SubstituteTypeVisitor substitution(old, replacement.get());
    if (IsLinkedBeyondParents(*old))
        SubstituteInUsers(substitution, users);
    if (IsLinkedBeyondParents(*old))
        substitution.Substitute();
    else
        for (Template* parent : ParentsOf(*old))
        {
            old->RemoveParent(parent);
            replacement->AddParent(parent);
        }
    // What is filed under it is the replacement's: removing it would delete its views and binding sets.
    MoveFiled(manager, old, replacement.get(), &TemplateManager::GetViewCount, &TemplateManager::GetViewAt,
              &TemplateManager::RemoveView, &TemplateManager::AddView);
    MoveFiled(manager, old, replacement.get(), &TemplateManager::GetBindingSetCount,
              &TemplateManager::GetBindingSetAt, &TemplateManager::RemoveBindingSet,
              &TemplateManager::AddBindingSet);
    manager.RemoveTemplate(old);
    delete old;
    // The key that the old template held is free.
    manager.AddTemplate(replacement.get());
    return replacement.release();
}

/// Makes a template that was named ahead of its definition the kind of `created`: version 1 becomes
/// `created`, and every later version a copy of it.
void ConvertForwardTemplate(TemplateManager& manager, ForwardTemplate* ahead,
                            std::unique_ptr<Template> created)
{
    const std::vector<Template*> later = LaterVersions(manager, *ahead);
    const std::vector<Link<Template>> users = std::move(ahead->mUsers);
    Template* previous = Replace(manager, ahead, std::move(created), users);
    for (Template* version : later)
    {
        std::unique_ptr<Template> copy(previous->Clone());
        copy->SetVersion(version->GetVersion());
        ChargeCopiedValues(manager, *copy);
        previous = Replace(manager, version, std::move(copy), users);
    }
}

/// The template that a type name written in a file names: the type itself, or what an array or a
/// reference is made of. Null for a placeholder, which is settled after the file.
const Template* NamedTemplate(const Type* type)
{
    while (type)
        if (const auto* record = As<Template>(type))
            return As<UnknownType>(record) ? nullptr : record;
        else if (const auto* array = As<ArrayType>(type))
            type = array->GetContentType();
        else if (const auto* reference = As<ReferenceType>(type))
            type = reference->GetReferencedType();
        else
            return nullptr;
    return nullptr;
}

/// Notes that `open` is being read while `named` is a template that only an "extends" has named so far,
/// and with `ancestors`, also while such templates are ancestors of `named`: those noted for `named`
/// when it was read, as far as they are still undefined (a parent reads before its children, so that is
/// every one). The saved file writes `open` ahead of each of them again.
void NoteReadAhead(TemplateManager& manager, const Template& open, const Template* named, bool ancestors)
{
    if (!named)
        return;
    TemplateManagerAccess::Data& impl = TemplateManagerAccess::Of(manager);
    const std::string_view self = ViewOf(open.GetFullName());
    std::vector<std::string> found;
    const auto note = [&](std::string_view name) {
        if (name != self && IsUndefinedAhead(manager.GetTemplateVersion(std::string(name).c_str(), 1)))
            found.emplace_back(name);
    };
    note(ViewOf(named->GetFullName()));
    if (ancestors)
        if (const auto read = impl.mReadAhead.find(ViewOf(named->GetFullName()));
            read != impl.mReadAhead.end())
            for (const std::string& name : read->second.mNames)
                note(name);
    if (found.empty())
        return;
    ReadAhead& read = impl.mReadAhead[std::string(self)];
    if (read.mNames.empty())
        read.mOrder = ++impl.mReadAheadCount;
    for (std::string& name : found)
        if (std::find(read.mNames.begin(), read.mNames.end(), name) == read.mNames.end())
            read.mNames.push_back(std::move(name));
}

/// Notes, under the key of each file that was read while `ahead` was named there and undefined (as a
/// parent of one of its versions, or by the properties of a template of that file), that the name was
/// found after the file (see `TemplateManager::Impl::mTypesFoundWithoutUsing`): that file was read
/// without the definition, which the element of file `source` begins now, and a "using" added at the top
/// of the saved file for its sake would read the definition first.
void NoteDefinedAfter(TemplateManager& manager, const ForwardTemplate& ahead, const char* source)
{
    TemplateManagerAccess::Data& data = TemplateManagerAccess::Of(manager);
    const std::string defining = FileIndex::KeyOf(ViewOf(source));
    const auto note = [&](const Template* user) {
        if (!user || !*user->GetFileName())
            return;
        std::string key = FileIndex::KeyOf(ViewOf(user->GetFileName()));
        if (key != defining && data.mPackagesRead.contains(key))
            data.mTypesFoundWithoutUsing[std::move(key)].emplace(ViewOf(ahead.GetFullName()));
    };
    const auto noteChildren = [&note](const Template& version) {
        for (std::size_t i = 0; i < version.GetChildCount(); ++i)
            note(version.GetChildAt(static_cast<int>(i)));
    };
    noteChildren(ahead);
    for (const Template* version : LaterVersions(manager, ahead))
        noteChildren(*version);
    for (const Link<Template>& user : ahead.mUsers)
        note(user.Get());
}

/// Notes `user` as a template that uses `named` while that is a template named ahead and undefined.
void NoteUser(const TemplateManager& manager, const Template* named, Template* user)
{
    if (!named)
        return;
    auto* ahead = dynamic_cast<ForwardTemplate*>(manager.GetTemplateVersion(named->GetFullName(), 1));
    if (!ahead || ahead->IsDefined())
        return;
    if (ahead->mUsers.empty() || ahead->mUsers.back() != user)
        ahead->mUsers.emplace_back(user);
}

} // namespace

struct TemplateXMLContextParser::Impl : PackageXMLContextParser::Impl
{
    using PackageXMLContextParser::Impl::Impl;

    Template* mTemplate = nullptr;
    /// Whether the open template was made by its element, rather than re-opened.
    bool mCreated = false;
    AttributeXMLContextParser* mAttributes = nullptr;
    OverrideXMLContextParser* mOverrides = nullptr;
};

TemplateXMLContextParser::TemplateXMLContextParser(TemplateManager* manager, XMLContextParser* parent)
    : TemplateXMLContextParser(manager, sTagName, parent)
{
}

TemplateXMLContextParser::TemplateXMLContextParser(TemplateManager* manager, XMLParser* parser)
    : TemplateXMLContextParser(manager, sTagName, parser)
{
}

TemplateXMLContextParser::TemplateXMLContextParser(TemplateManager* manager, const char* elementName,
                                                   XMLContextParser* parent)
    : PackageXMLContextParser(new Impl(manager), elementName, parent)
{
    AddChildReaders();
}

TemplateXMLContextParser::TemplateXMLContextParser(TemplateManager* manager, const char* elementName,
                                                   XMLParser* parser)
    : PackageXMLContextParser(new Impl(manager), elementName, parser)
{
    AddChildReaders();
}

TemplateXMLContextParser::~TemplateXMLContextParser() = default;

void TemplateXMLContextParser::AddChildReaders()
{
    Impl& impl = GetImplAs<Impl>();
    impl.mAttributes = AddChildReader<AttributeXMLContextParser>();
    impl.mOverrides = AddChildReader<OverrideXMLContextParser>();
    AddLabelReaders();
}

Template* TemplateXMLContextParser::GetTemplate() const
{
    return GetImplAs<Impl>().mTemplate;
}

void TemplateXMLContextParser::Reset(bool)
{
    GetImplAs<Impl>().mTemplate = nullptr;
    GetImplAs<Impl>().mCreated = false;
}

Template* TemplateXMLContextParser::CreateTemplate(const char* fullName)
{
    return MakeTemplate(fullName, 1);
}

void TemplateXMLContextParser::DeActivate()
{
    PackageXMLContextParser::DeActivate();
    const Impl& impl = GetImplAs<Impl>();
    impl.mAttributes->SetTemplate(impl.mTemplate);
    impl.mOverrides->SetTemplate(impl.mTemplate);
}

bool TemplateXMLContextParser::OnBeginElement(const char* tag)
{
    if (IsUnknownElementRegistered())
        return true;
    bool result = true;
    if (IsTag(tag, GetElementName()))
        result = BeginTemplate();
    else if (IsTag(tag, Tags::kExtends))
        result = BeginExtends();
    else
        return XMLContextParser::OnBeginElement(tag);
    // The values that the versions copied for the element left out, past the budget of the load.
    for (const std::string& type :
         std::exchange(TemplateManagerAccess::Of(*GetTemplateManager()).mRefusedCopies, {}))
        Report(Messages::kValueTooLarge, {type});
    return result;
}

bool TemplateXMLContextParser::BeginTemplate()
{
    Impl& impl = GetImplAs<Impl>();
    TemplateManager& manager = *GetTemplateManager();
    XMLParser& parser = *GetParser();

    if (impl.mTemplate)
    {
        Report(Messages::kNestedTemplate);
        // A template that an earlier element or file made stays: others may use it.
        if (impl.mCreated && manager.RemoveTemplate(impl.mTemplate))
            delete impl.mTemplate;
        Reset(false);
        return false;
    }
    const std::string_view name = ViewOf(parser.FindAttribute("name"));
    if (name.empty())
    {
        Report(Messages::kTemplateWithoutName);
        return true;
    }
    const std::string fullName = Qualify(GetPackage().View(), name);
    if (!Type::IsValidPackageName(fullName.c_str()))
    {
        Report(Messages::kInvalidTemplateName, {name});
        parser.SkipCurrentElementContent();
        return true;
    }

    TemplateManagerAccess::Data& data = TemplateManagerAccess::Of(manager);
    data.mReadOrder.insert_or_assign(fullName, ++data.mTemplatesRead);
    std::unique_ptr<Template> created(CreateTemplate(fullName.c_str()));
    // Named after the file before the registry takes it, so that the registry files it there at once
    // rather than under its former name first.
    const SharedFileName previous = NameFileAhead(*created, manager, parser.GetSourceName());
    if (manager.AddTemplate(created.get()))
    {
        impl.mTemplate = created.release();
        Registry::FileChanged(&manager, impl.mTemplate, previous.c_str(), impl.mTemplate->GetFileName());
        impl.mCreated = true;
        return true;
    }
    // One that the registry kept when this file was unloaded is filled again.
    if (Template* first = manager.GetTemplateVersion(fullName.c_str(), 1);
        Revival::IsRecycledFrom(first, parser.GetSourceName()) && IsOfKind(*first, *created))
    {
        Revival::ReviveTemplate(manager, *first);
        impl.mTemplate = first;
        return true;
    }
    // A template that an "extends" named ahead takes its kind and its file from its definition.
    if (auto* ahead = dynamic_cast<ForwardTemplate*>(manager.GetTemplateVersion(fullName.c_str(), 1));
        ahead && !ahead->IsDefined())
    {
        NoteDefinedAfter(manager, *ahead, parser.GetSourceName());
        const Template& kind = *created;
        if (typeid(kind) == typeid(Template))
        {
            ahead->Define();
            ahead->mUsers.clear();
            // What is worked out about the templates below it (whether they are complete) changes.
            NoteChange(*ahead);
            ahead->SetFileName(parser.GetSourceName());
            // The later versions that other files asked for are copies of it, and as much its own.
            for (Template* version : LaterVersions(manager, *ahead))
                version->SetFileName(parser.GetSourceName());
        }
        else
        {
            created->SetFileName(parser.GetSourceName());
            ConvertForwardTemplate(manager, ahead, std::move(created));
        }
        // What the element defines is version 1; the later versions made ahead list it.
        impl.mTemplate = manager.GetTemplateVersion(fullName.c_str(), 1);
        return true;
    }
    // Otherwise its children are read into the template defined before, which keeps its file.
    impl.mTemplate = dynamic_cast<Template*>(manager.ResolveLoadedType(fullName.c_str()));
    return true;
}

bool TemplateXMLContextParser::BeginExtends()
{
    Template* open = GetTemplate();
    if (!open)
        return true;
    const XMLParser& parser = *GetParser();
    const std::string parentName(ViewOf(parser.FindAttribute("template")));
    if (parentName.empty())
    {
        Report(Messages::kExtendsWithoutTemplate);
        return true;
    }
    // Version 0 is version 1.
    int parentVersion = 0;
    int version = 0;
    if (!ReadWholeNumber("templateVersion", parentVersion) || !ReadWholeNumber("version", version))
        return true;
    parentVersion = std::max(parentVersion, 1);
    version = std::max(version, 1);

    Template* parent = GetTemplateVersion(parentName.c_str(), parentVersion);
    if (!parent)
    {
        Report(Messages::kParentNotFound, {parentName});
        return true;
    }
    Revival::ReviveVersion(*GetTemplateManager(), open->GetFullName(), version, parser.GetSourceName());
    NoteReadAhead(*GetTemplateManager(), *open, parent, true);
    // A parent that descends from the template would make it its own ancestor.
    Template* child = GetTemplateManager()->AddTemplateParent(open->GetFullName(), version, parent);
    if (child && !child->IsChildOf(parent))
        Report(Messages::kCircularParent, {parentName});
    return true;
}

bool TemplateXMLContextParser::OnEndElement(const char* tag)
{
    if (IsUnknownElementRegistered(tag))
        return true;
    const Impl& impl = GetImplAs<Impl>();

    const bool isAttribute = IsTag(tag, Tags::kAttribute);
    if (isAttribute || IsTag(tag, Tags::kOverride))
    {
        AttributeXMLContextParser& reader = isAttribute ? *impl.mAttributes : *impl.mOverrides;
        if (!impl.mTemplate)
        {
            Report(isAttribute ? Messages::kAttributeOutsideTemplate : Messages::kOverrideOutsideTemplate);
            reader.Reset(false);
            return false;
        }
        AttributeProperty* read = reader.GetAttribute();
        if (!read)
            return true;
        // A property of another version that the template has goes to that version, so that a newer
        // definition of a property reaches the versions from its own on.
        Template* owner = impl.mTemplate;
        if (read->GetVersion() != owner->GetVersion())
            if (Template* version =
                    GetTemplateManager()->GetTemplateVersion(owner->GetFullName(), read->GetVersion()))
                owner = version;
        // A property that the template kept when its file was unloaded takes the definition read.
        std::unique_ptr<AttributeProperty> kept(Revival::Claim(*GetTemplateManager(), *owner, *read));
        AttributeProperty* property = kept ? kept.get() : read;
        const bool accepted = owner->AddProperty(property, -1);
        if (accepted)
        {
            const Template* named = NamedTemplate(property->GetType());
            NoteReadAhead(*GetTemplateManager(), *impl.mTemplate, named, false);
            NoteUser(*GetTemplateManager(), named, owner);
            ListInLaterVersions(*GetTemplateManager(), *owner, property);
            // A type named ahead of its definition is settled through the templates that use it: that is
            // the version the property went to, not the one being read.
            if (auto* placeholder = owner != impl.mTemplate ? As<UnknownType>(property->GetType()) : nullptr)
                placeholder->AddUser(owner);
        }
        PassCommentTo(property);
        reader.Reset(accepted && !kept);
        if (accepted)
            static_cast<void>(kept.release());
        return true;
    }
    if (IsLabelOrDescription(tag))
        return EndLabelOrDescription(tag, impl.mTemplate, LabelRefusals::kTemplate);
    if (IsTag(tag, Tags::kExtends))
        return true;
    return XMLContextParser::OnEndElement(tag);
}

void TemplateXMLContextParser::FinishFile()
{
    // What the file no longer defines goes with the reading that showed it.
    Revival::DropUnclaimed(*GetTemplateManager(), GetParser()->GetSourceName());
    PackageXMLContextParser::FinishFile();
}

Template* TemplateXMLContextParser::GetTemplateVersion(const char* name, int version)
{
    TemplateManager& manager = *GetTemplateManager();
    const char* source = GetParser()->GetSourceName();
    if (auto* found = dynamic_cast<Template*>(manager.ResolveType(name, GetUsingPackages())))
    {
        NoteFoundWithoutUsing(manager, *this, found, GetUsingPackages());
        Revival::ReviveVersion(manager, found->GetFullName(), version, source);
        return manager.CreateTemplateVersion(found->GetFullName(), version);
    }

    // An undotted name is that of a template of this file's package, which the file may go on to define.
    const std::string_view written = ViewOf(name);
    const std::string fullName = written.find('.') == std::string_view::npos
                                     ? Qualify(GetPackage().View(), written)
                                     : std::string(written);
    // A name that can be no template's never becomes a parent: nothing could settle it later.
    if (!Type::IsValidPackageName(fullName.c_str()))
        return nullptr;
    // Settled after the file like every other name, although no parent is the placeholder.
    UnknownType* placeholder = AddUnknownType(name);
    placeholder->SetTemplateManager(&manager);
    Template* first = manager.GetTemplateVersion(fullName.c_str(), 1);
    if (Revival::IsRecycledFrom(first, source))
        Revival::ReviveTemplate(manager, *first);
    else if (first)
        manager.CreateTemplate(fullName.c_str()); // revives one recycled from another file
    else
    {
        auto ahead = std::make_unique<ForwardTemplate>(fullName.c_str(), UndefinedAheadOf(manager));
        if (!manager.AddTemplate(ahead.get()))
            return nullptr;
        first = ahead.release();
    }
    first->SetFileName(source);
    Revival::ReviveVersion(manager, fullName.c_str(), version, source);
    Template* made = manager.CreateTemplateVersion(fullName.c_str(), version);
    if (made)
        made->SetFileName(source);
    return made;
}

} // namespace QuorAssets2009
