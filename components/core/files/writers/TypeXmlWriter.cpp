#include "files/readers/TemplateVersions.h"
#include "files/writers/BlockPackage.h"
#include "files/writers/ItemBase.h"
#include "files/writers/TypeReadAs.h"
#include "foundation/Numbers.h"
#include "foundation/Text.h"

#include <QuorAssets/files/writers/TypeXmlWriter.h>
#include <QuorAssets/files/writers/ValueXMLWriter.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Relation.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/xml/IXMLWriter.h>

#include <algorithm>
#include <functional>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

namespace
{

/// The full name of `type`; for a type named by text that breaks the type-name rule, which therefore has
/// no full name (a placeholder for such a name in a file), that text, so that the file reads back alike.
const char* NameOf(const Type& type)
{
    return *type.GetFullName() ? type.GetFullName() : type.GetName();
}

/// The name under which `type` reads back. A reference goes by its target's name and a '*', whatever
/// its own name: one made for a property declared as a reference bears the target's bare name.

std::string TypeNameOf(const Type& type)
{
    if (const auto* reference = dynamic_cast<const ReferenceType*>(&type))
        if (const Type* target = reference->GetReferencedType())
            return std::string(NameOf(*target)) + '*';
    return NameOf(type);
}

/// Values that have a text of their own and so fit in an attribute.
bool IsScalar(const IValue& value)
{
    return !dynamic_cast<const IArrayValue*>(&value) && !dynamic_cast<const IInstance*>(&value);
}

/// The versions of `type` from 1 up to its own, as its registry holds them; only `type` itself when it
/// has none. The cost depends on the number of versions, not on their numbers.
std::vector<Template*> VersionsUpTo(Template* type)
{
    const TemplateManager* manager = type->GetTemplateManager();
    if (!manager)
        return {type};
    std::vector<Template*> versions;
    if (type->GetVersion() > 1)
        versions = RegisteredVersions(*manager, *type, 1, type->GetVersion() - 1);
    versions.push_back(type);
    return versions;
}

/// What names a template's element: the version that a reader fills from it. Its comment, labels and
/// descriptions are those of the element, whatever version is written.
NamedObject* FrameOf(Template* type)
{
    const TemplateManager* manager = type->GetTemplateManager();
    Template* first = manager ? manager->GetTemplateVersion(type->GetFullName(), 1) : nullptr;
    return first ? first : type;
}

/// The template that a registry gives every template without a parent of its own; no file names it.
bool IsRoot(const Template& parent, const Template& child)
{
    if (TemplateManager* manager = child.GetTemplateManager())
        return &parent == manager->GetRoot();
    return parent.GetParentCount() == 0;
}

bool HasParent(const Template& type, const Template* parent)
{
    for (std::size_t i = 0; i < type.GetParentCount(); ++i)
        if (type.GetParentAt(i) == parent)
            return true;
    return false;
}

/// Writes the "extends" of `versions` where a later version holds parents of its own between those that
/// it shares with the one before, which writing the new parents of each version in turn cannot give: a
/// reader appends a parent to its version and to every later version made so far, and makes a version as
/// a copy of the nearest one below it. Each parent of the latest version is written, in the order held
/// there, for the first version that holds it; a version that no parent makes is made by naming one
/// that it has. False, with nothing written, where the versions need no such order or where it would
/// not give each version the parents that it holds (as for those made in code).
template <class NamesRoot, class WriteExtends>
bool WriteInterleavedParents(const std::vector<Template*>& versions, const NamesRoot& namesRoot,
                             const WriteExtends& writeExtends)
{
    // The parents that a file names for each version: its own, and the root where it stands beside them.
    std::vector<std::vector<const Template*>> named(versions.size());
    for (std::size_t v = 0; v < versions.size(); ++v)
        for (std::size_t i = 0; i < versions[v]->GetParentCount(); ++i)
            if (const Template* parent = versions[v]->GetParentAt(i);
                parent && (!IsRoot(*parent, *versions[v]) || namesRoot(*versions[v])))
                named[v].push_back(parent);
    bool appended = true;
    for (std::size_t v = 1; v < versions.size() && appended; ++v)
        appended = named[v].size() >= named[v - 1].size() &&
                   std::equal(named[v - 1].begin(), named[v - 1].end(), named[v].begin());
    if (appended)
        return false;

    const std::vector<const Template*>& latest = named.back();
    std::vector<std::size_t> first(latest.size(), versions.size());
    for (std::size_t p = 0; p < latest.size(); ++p)
        for (std::size_t v = 0; v < versions.size() && first[p] == versions.size(); ++v)
            if (std::find(named[v].begin(), named[v].end(), latest[p]) != named[v].end())
                first[p] = v;
    for (std::size_t v = 0; v < versions.size(); ++v)
    {
        std::vector<const Template*> given;
        for (std::size_t p = 0; p < latest.size(); ++p)
            if (first[p] <= v)
                given.push_back(latest[p]);
        if (given != named[v])
            return false;
    }
    // The root stays only where another parent came before it.
    for (std::size_t p = 0; p < latest.size(); ++p)
        if (IsRoot(*latest[p], *versions.back()) &&
            std::none_of(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(p),
                         [&](std::size_t v) { return v <= first[p]; }))
            return false;

    // A version with the root alone is made first, since naming the root reaches the later versions.
    for (std::size_t v = 1; v < versions.size(); ++v)
        if (named[v].empty())
            writeExtends(*versions[v], *versions[v]->GetTemplateManager()->GetRoot());
    for (std::size_t p = 0; p < latest.size(); ++p)
        writeExtends(*versions[first[p]], *latest[p]);
    for (std::size_t v = 1; v < versions.size(); ++v)
        if (!named[v].empty() && std::find(first.begin(), first.end(), v) == first.end())
            writeExtends(*versions[v], *named[v].front());
    return true;
}

/// `properties` (each once, by name and version) reordered so that every version declares its own in
/// the order it had: a property that the latest version does not list, hidden there by a newer one, still
/// goes where its own version had it. Among the orders that do so, the one closest to `properties`; when
/// the versions disagree, `properties` as it is.
std::vector<Property*> KeepEveryDeclarationOrder(const std::vector<Template*>& versions,
                                                 std::vector<Property*> properties)
{
    std::map<std::pair<std::string_view, int>, std::size_t> position;
    for (std::size_t i = 0; i < properties.size(); ++i)
        position.emplace(std::pair(ViewOf(properties[i]->GetName()), properties[i]->GetVersion()), i);
    std::vector<std::vector<std::size_t>> after(properties.size());
    std::vector<std::size_t> before(properties.size(), 0);
    for (const Template* version : versions)
    {
        std::size_t previous = properties.size();
        for (std::size_t i = 0; const Property* property = version->GetPropertyAt(i, false); ++i)
        {
            const auto found = position.find(std::pair(ViewOf(property->GetName()), property->GetVersion()));
            if (found == position.end())
                continue;
            if (previous != properties.size() && previous != found->second)
            {
                after[previous].push_back(found->second);
                ++before[found->second];
            }
            previous = found->second;
        }
    }
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> ready;
    for (std::size_t i = 0; i < properties.size(); ++i)
        if (before[i] == 0)
            ready.push(i);
    std::vector<Property*> ordered;
    while (!ready.empty())
    {
        const std::size_t next = ready.top();
        ready.pop();
        ordered.push_back(properties[next]);
        for (const std::size_t later : after[next])
            if (--before[later] == 0)
                ready.push(later);
    }
    return ordered.size() == properties.size() ? ordered : properties;
}

} // namespace

bool WritesTypeOfValue(const IValue& value, const Type& type)
{
    const Type* own = value.GetType();
    return !IsScalar(value) && own && own != &type && own != TypeReadAs(type);
}

TypeXmlWriter::TypeXmlWriter(IXMLWriter* writer) : mWriter(writer) {}

TypeXmlWriter::TypeXmlWriter(const TypeXmlWriter& other)
    : Object(other), ITypeVisitor(other), mWriter(other.mWriter), mPackage(other.mPackage)
{
}

TypeXmlWriter& TypeXmlWriter::operator=(const TypeXmlWriter& other)
{
    mWriter = other.mWriter;
    mPackage = other.mPackage;
    return *this;
}

TypeXmlWriter::~TypeXmlWriter() = default;

TypeXmlWriter* TypeXmlWriter::Clone() const
{
    return new TypeXmlWriter(*this);
}

void SetBlockPackage(TypeXmlWriter& writer, const char* package)
{
    writer.mPackage.emplace(ViewOf(package));
}

std::string TypeXmlWriter::ElementName(const Template& type) const
{
    const std::string_view package = ViewOf(type.GetPackageName());
    if (!mPackage || package == *mPackage)
        return type.GetName();
    if (mPackage->empty())
        return std::string(package) + '.' + type.GetName();
    if (package.size() > mPackage->size() && package.starts_with(*mPackage) &&
        package[mPackage->size()] == '.')
        return std::string(package.substr(mPackage->size() + 1)) + '.' + type.GetName();
    return type.GetName();
}

bool TypeXmlWriter::BeginNamedObject(const char* element, NamedObject* object)
{
    if (const char* comment = object->GetComment(); comment && *comment)
    {
        mWriter->NewLine();
        mWriter->WriteComment(comment);
    }
    mWriter->WriteOpeningElement(element);
    return true;
}

bool TypeXmlWriter::EndNamedObject(NamedObject* object)
{
    const auto writeTexts = [this](const char* element, int count, auto language, auto text) {
        for (int i = 0; i < count; ++i)
        {
            mWriter->WriteOpeningElement(element);
            mWriter->WriteAttribute("language", language(i));
            mWriter->WriteText(text(i));
            mWriter->WriteClosingElement();
        }
    };
    writeTexts(
        "label", object->GetLabelCount(), [object](int i) { return object->GetLabelLanguageAt(i); },
        [object](int i) { return object->GetLabelTextAt(i); });
    writeTexts(
        "description", object->GetDescriptionCount(),
        [object](int i) { return object->GetDescriptionLanguageAt(i); },
        [object](int i) { return object->GetDescriptionTextAt(i); });
    mWriter->WriteClosingElement();
    return true;
}

bool TypeXmlWriter::VisitPropertyOverride(PropertyOverride* property)
{
    return WriteAttributeProperty(property, "override");
}

bool TypeXmlWriter::VisitAttributeProperty(AttributeProperty* property)
{
    return WriteAttributeProperty(property, "attribute");
}

bool TypeXmlWriter::VisitEnumeration(Enumeration* type)
{
    BeginNamedObject("enum", type);
    mWriter->WriteAttribute("name", type->GetName());
    if (const Type* base = type->GetBaseType())
        mWriter->WriteAttribute("type", TypeNameOf(*base).c_str());
    ValueXMLWriter items(mWriter, "value", "item");
    items.SetPackageName(mPackage ? mPackage->c_str() : type->GetPackageName());
    // Items of a built-in base keep naming it, as they always have.
    if (const Type* base = type->GetBaseType(); base && typeid(*base) == typeid(Alias))
        SetItemBase(items, base);
    for (std::size_t i = 0; i < type->GetItemCount(); ++i)
        type->GetItemAt(i)->Visit(&items);
    return EndNamedObject(type);
}

bool TypeXmlWriter::VisitTemplate(Template* type)
{
    NamedObject* frame = FrameOf(type);
    BeginNamedObject("template", frame);
    mWriter->WriteAttribute("name", ElementName(*type).c_str());
    const bool written = WriteTemplate(type);
    EndNamedObject(frame);
    return written;
}

bool TypeXmlWriter::VisitAlias(Alias* type)
{
    BeginNamedObject("type", type);
    mWriter->WriteAttribute("name", type->GetName());
    if (const Type* base = type->GetBaseType())
    {
        mWriter->WriteAttribute("type", TypeNameOf(*base).c_str());
        // The alias's stored alignment; its `GetAlignment` would answer the larger of that and the base's.
        if (const int alignment = type->Type::GetAlignment(); alignment != base->GetAlignment())
            mWriter->WriteAttribute("align", alignment);
    }
    return EndNamedObject(type);
}

bool TypeXmlWriter::VisitFunction(Function* type)
{
    NamedObject* frame = FrameOf(type);
    BeginNamedObject("function", frame);
    mWriter->WriteAttribute("name", ElementName(*type).c_str());
    for (const auto& [element, end] :
         {std::pair("input", type->GetInputType()), std::pair("output", type->GetOutputType())})
        if (end)
        {
            mWriter->WriteOpeningElement(element);
            mWriter->WriteAttribute("type", TypeNameOf(*end).c_str());
            mWriter->WriteClosingElement();
        }
    const bool written = WriteTemplate(type);
    EndNamedObject(frame);
    return written;
}

bool TypeXmlWriter::VisitReferenceType(ReferenceType* type)
{
    BeginNamedObject("type", type);
    mWriter->WriteAttribute("name", type->GetName());
    if (type->GetReferencedType())
        mWriter->WriteAttribute("type", TypeNameOf(*type).c_str());
    return EndNamedObject(type);
}

bool TypeXmlWriter::VisitRelation(Relation* type)
{
    NamedObject* frame = FrameOf(type);
    BeginNamedObject("directed_relation", frame);
    mWriter->WriteAttribute("name", ElementName(*type).c_str());
    const bool written = WriteTemplate(type);
    EndNamedObject(frame);
    return written;
}

bool TypeXmlWriter::VisitType(Type* type)
{
    BeginNamedObject("type", type);
    mWriter->WriteAttribute("name", type->GetName());
    return EndNamedObject(type);
}

bool TypeXmlWriter::VisitArrayType(ArrayType* type)
{
    BeginNamedObject("type", type);
    mWriter->WriteAttribute("name", type->GetName());
    if (const Type* content = type->GetContentType())
    {
        const std::string name = TypeNameOf(*content) + '[' + FormatNumber(type->GetDimension()) + ']';
        mWriter->WriteAttribute("type", name.c_str());
    }
    return EndNamedObject(type);
}

bool TypeXmlWriter::WriteAttributeProperty(AttributeProperty* property, const char* element)
{
    BeginNamedObject(element, property);
    mWriter->WriteAttribute("name", property->GetName());

    const Type* type = property->GetType();
    const std::pair<const char*, IValue*> values[] = {{"defaultvalue", property->GetDefaultValue()},
                                                      {"maxvalue", property->GetMaxValue()},
                                                      {"minvalue", property->GetMinValue()}};
    if (type)
    {
        mWriter->WriteAttribute("type", TypeNameOf(*type).c_str());
        ValueXMLWriter inlineValues(mWriter, "value", "asset");
        for (const auto& [name, value] : values)
            if (value && IsScalar(*value))
            {
                inlineValues.SetValueTagName(name);
                value->Visit(&inlineValues);
            }
    }
    if (property->GetVersion() != 1)
        mWriter->WriteAttribute("version", property->GetVersion());

    // Arrays and records cannot be attributes: each becomes an element that holds the value's elements,
    // after every attribute of the property.
    if (type)
        for (const auto& [name, value] : values)
            if (value && !IsScalar(*value))
            {
                mWriter->WriteOpeningElement(name);
                // Without a "type", the reader takes the property's type, also before it is defined or
                // while the chain of an alias still ends in a name to be defined: a value of the type
                // that the property's type gives names none.
                if (WritesTypeOfValue(*value, *type))
                    mWriter->WriteAttribute("type", TypeNameOf(*value->GetType()).c_str());
                ValueXMLWriter members(mWriter, "value", name);
                value->Visit(&members);
                mWriter->WriteClosingElement();
            }
    return EndNamedObject(property);
}

bool TypeXmlWriter::WriteTemplate(Template* type)
{
    const std::vector<Template*> versions = VersionsUpTo(type);

    // Later versions list the properties of earlier ones, or copies of them: each is written once, by
    // name and version, in the order in which the latest version declares them and then in that of the
    // earlier ones, since a reader appends each to its version and lists it in the later ones. The name
    // order follows the declaration order, since a newer version of a property may be listed by name only.
    std::vector<Template*> order(versions.rbegin(), versions.rbegin() + 1);
    order.insert(order.end(), versions.begin(), versions.end() - 1);
    std::vector<Property*> properties;
    std::set<std::pair<std::string, int>> listed;
    for (Template* version : order)
        for (const bool byName : {false, true})
            for (std::size_t i = 0; i < version->GetPropertyCount(); ++i)
                if (Property* property = version->GetPropertyAt(i, byName);
                    property && listed.emplace(property->GetName(), property->GetVersion()).second)
                    properties.push_back(property);
    properties = KeepEveryDeclarationOrder(versions, std::move(properties));

    const auto writeExtends = [this](const Template& version, const Template& parent) {
        mWriter->WriteOpeningElement("extends");
        if (version.GetVersion() != 1)
            mWriter->WriteAttribute("version", version.GetVersion());
        mWriter->WriteAttribute("template", parent.GetFullName());
        if (parent.GetVersion() != 1)
            mWriter->WriteAttribute("templateVersion", parent.GetVersion());
        mWriter->WriteClosingElement();
    };
    TemplateManager* manager = type->GetTemplateManager();
    // The root beside other parents was named: a template loses the root that it has alone once it
    // gets another parent. A version that copied it so from the one before keeps it.
    const auto namesRoot = [&](const Template& held) {
        const Template* root = manager ? manager->GetRoot() : nullptr;
        return root && held.GetParentCount() > 1 && HasParent(held, root);
    };
    // The "extends" elements of each version; a later version with the parents of the one before is
    // made by naming one of them again, or the root: the reader makes a version where one names it.
    const auto writeParents = [&](const Template& version, const Template* previous) {
        bool made = !previous;
        const Template* first = nullptr;
        for (std::size_t i = 0; i < version.GetParentCount(); ++i)
        {
            const Template* parent = version.GetParentAt(i);
            if (!parent || IsRoot(*parent, *type))
                continue;
            first = first ? first : parent;
            if (previous && HasParent(*previous, parent))
                continue;
            writeExtends(version, *parent);
            made = true;
        }
        if (first && namesRoot(version) && !(previous && namesRoot(*previous)))
        {
            writeExtends(version, *manager->GetRoot());
            made = true;
        }
        if (const Template* parent = first ? first : manager ? manager->GetRoot() : nullptr; !made && parent)
            writeExtends(version, *parent);
    };
    // A version that holds copies of the properties of earlier ones was made after those were read: its
    // "extends" go after them, so that the reader copies them again. Any other version is made first,
    // and the properties read afterwards are listed in it.
    const auto holdsCopies = [](const Template& version) {
        for (std::size_t i = 0; const Property* property = version.GetPropertyAt(i, false); ++i)
            if (property->GetTemplate() == &version && property->GetVersion() < version.GetVersion())
                return true;
        return false;
    };
    std::vector<std::pair<const Template*, const Template*>> deferred;
    for (std::size_t v = 1; v < versions.size(); ++v)
        if (holdsCopies(*versions[v]))
            deferred.emplace_back(versions[v], versions[v - 1]);
    if (!deferred.empty() || !WriteInterleavedParents(versions, namesRoot, writeExtends))
        for (std::size_t v = 0; v < versions.size(); ++v)
        {
            const Template* previous = v ? versions[v - 1] : nullptr;
            if (!previous || !holdsCopies(*versions[v]))
                writeParents(*versions[v], previous);
        }

    auto next = deferred.begin();
    for (Property* property : properties)
    {
        for (; next != deferred.end() && property->GetVersion() >= next->first->GetVersion(); ++next)
            writeParents(*next->first, next->second);
        if (!property->Visit(this))
            return false;
    }
    for (; next != deferred.end(); ++next)
        writeParents(*next->first, next->second);
    return true;
}

} // namespace QuorAssets2009
