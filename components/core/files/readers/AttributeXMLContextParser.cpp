#include "files/readers/DeferredValue.h"
#include "files/readers/ElementNames.h"
#include "files/readers/PackageXMLContextParserImpl.h"
#include "files/readers/PropertyValueSlots.h"
#include "foundation/ExactClass.h"
#include "model/types/PropertyImpl.h"
#include "model/values/ValueSize.h"
#include "xml/ParserImpl.h"
#include "xml/XMLParserAccess.h"

#include <QuorAssets/files/readers/AttributeXMLContextParser.h>
#include <QuorAssets/files/readers/DefaultValueXMLContextParser.h>
#include <QuorAssets/files/readers/MaxValueXMLContextParser.h>
#include <QuorAssets/files/readers/MinValueXMLContextParser.h>
#include <QuorAssets/files/readers/SetValueVisitor.h>
#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/annotations/LOD.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/types/UnknownType.h>
#include <QuorAssets/model/values/IValue.h>
#include <QuorAssets/xml/XMLParser.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

const String AttributeXMLContextParser::sTagName = Tags::kAttribute;

namespace
{

/// A value that a property took before its type was known, to be checked against it after the file.
struct UncheckedValue
{
    Link<AttributeProperty> mProperty;
    std::size_t mSlot;
    const IValue* mValue;
    int mLine;
};

/// The attributes of a property's element, looked up in one pass over its start tag; the inline values
/// last, in the order of `kValueSlots`.
enum Asked : std::size_t
{
    kName,
    kVersion,
    kType,
    kReference,
    kLevelOfDetail,
    kFirstInlineValue
};
constexpr std::array<std::string_view, kFirstInlineValue + 3> kAsked{
    "name",     "version",           "type",          "reference",
    Tags::kLOD, Tags::kDefaultValue, Tags::kMaxValue, Tags::kMinValue};

/// The slot of a value element; the count of slots for any other tag.
std::size_t SlotOf(const char* tag)
{
    std::size_t slot = 0;
    while (slot < kValueSlots.size() && !IsTag(tag, kValueSlots[slot].mTag))
        ++slot;
    return slot;
}

} // namespace

struct AttributeXMLContextParser::Impl : PackageXMLContextParser::Impl
{
    using PackageXMLContextParser::Impl::Impl;

    Template* mTemplate = nullptr;
    std::unique_ptr<AttributeProperty> mAttribute;
    LOD* mLOD = nullptr;
    /// The readers of the value elements, in the order of `kValueSlots`.
    std::array<AssetXMLContextParser*, 3> mValueReaders{};
    std::vector<UncheckedValue> mUnchecked;
    /// The own type names of the values that waited for one and that a later element of the same kind
    /// replaced, each with its line: the name is still checked once the file is read.
    std::vector<std::pair<std::string, int>> mReplacedOwnTypes;
    bool mChildrenRegistered = false;
};

AttributeXMLContextParser::AttributeXMLContextParser(TemplateManager* manager, XMLContextParser* parent)
    : AttributeXMLContextParser(manager, sTagName, parent)
{
}

AttributeXMLContextParser::AttributeXMLContextParser(TemplateManager* manager, XMLParser* parser)
    : AttributeXMLContextParser(manager, sTagName, parser)
{
}

AttributeXMLContextParser::AttributeXMLContextParser(TemplateManager* manager, const char* elementName,
                                                     XMLContextParser* parent)
    : PackageXMLContextParser(new Impl(manager), elementName, parent)
{
    AddChildReaders();
}

AttributeXMLContextParser::AttributeXMLContextParser(TemplateManager* manager, const char* elementName,
                                                     XMLParser* parser)
    : PackageXMLContextParser(new Impl(manager), elementName, parser)
{
    AddChildReaders();
}

AttributeXMLContextParser::~AttributeXMLContextParser() = default;

void AttributeXMLContextParser::AddChildReaders()
{
    AddLabelReaders();
    Impl& impl = GetImplAs<Impl>();
    impl.mValueReaders = {AddChildReader<DefaultValueXMLContextParser>(),
                          AddChildReader<MaxValueXMLContextParser>(),
                          AddChildReader<MinValueXMLContextParser>()};
}

void AttributeXMLContextParser::SetTemplate(Template* owner)
{
    GetImplAs<Impl>().mTemplate = owner;
}

Template* AttributeXMLContextParser::GetOwner() const
{
    return GetImplAs<Impl>().mTemplate;
}

AttributeProperty* AttributeXMLContextParser::GetAttribute() const
{
    return GetImplAs<Impl>().mAttribute.get();
}

LOD* AttributeXMLContextParser::GetLOD() const
{
    return GetImplAs<Impl>().mLOD;
}

void AttributeXMLContextParser::Reset(bool keep)
{
    Impl& impl = GetImplAs<Impl>();
    if (keep)
        static_cast<void>(impl.mAttribute.release());
    impl.mAttribute.reset();
    impl.mLOD = nullptr;
}

AttributeProperty* AttributeXMLContextParser::CreateProperty(const char* name, int version)
{
    return MakeAttributeProperty(name, version);
}

String AttributeXMLContextParser::GetTypeName(String)
{
    return String(GetParser()->FindAttribute("type"));
}

void AttributeXMLContextParser::Activate()
{
    XMLContextParser::Activate();
    GetImplAs<Impl>().mChildrenRegistered = false;
}

void AttributeXMLContextParser::DeActivate()
{
    if (std::exchange(GetImplAs<Impl>().mChildrenRegistered, false))
        PackageXMLContextParser::DeActivate();
    else
        XMLContextParser::DeActivate();
}

bool AttributeXMLContextParser::OnBeginElement(const char* tag)
{
    if (IsUnknownElementRegistered())
        return true;
    if (IsTag(tag, GetElementName()))
        return BeginProperty();
    if (!std::exchange(GetImplAs<Impl>().mChildrenRegistered, true))
        PackageXMLContextParser::Activate();
    // The values of a refused property are skipped unread, so that nothing of them reaches a registry.
    if (const std::size_t slot = SlotOf(tag); slot < kValueSlots.size())
    {
        AttributeProperty* property = GetAttribute();
        if (!property)
        {
            RegisterUnknownElement(tag);
            return true;
        }
    }
    return XMLContextParser::OnBeginElement(tag);
}

bool AttributeXMLContextParser::BeginProperty()
{
    Impl& impl = GetImplAs<Impl>();
    const XMLParser& parser = *GetParser();
    if (impl.mAttribute)
    {
        Report(Messages::kNestedAttribute, {impl.mAttribute->GetName()});
        impl.mAttribute.reset();
        return false;
    }
    std::array<const char*, kAsked.size()> texts;
    XMLParserAccess::FindAttributes(parser, kAsked, texts);
    const char* name = texts[kName];
    if (!NamedObject::IsValidGenericName(name))
    {
        Report(Messages::kAttributeWithoutName);
        return true;
    }
    int version = 0;
    if (texts[kVersion] && !ReadWholeNumber("version", version))
        return true;
    version = std::max(version, 1); // version 0 is version 1
    // The reader's own kind reads the type name where it stands; a subclass says what it is.
    const bool ownKind = IsExactly<AttributeXMLContextParser>(*this);
    const String asked = ownKind ? String() : GetTypeName(String(name));
    const std::string_view typeName = ownKind ? ViewOf(texts[kType]) : asked.View();
    if (typeName.empty())
    {
        Report(Messages::kInvalidAttributeName, {name});
        return true;
    }
    // Inside a refused template the element is checked but nothing is built: no type is looked up. The
    // template reader reports the element's end.
    if (!impl.mTemplate)
        return true;

    // A reference made this way is the type that the name followed by '*' gives, so that it is
    // registered and settled like one.
    const bool reference = Parser::IsValueTrue(texts[kReference]);
    std::string referenceName;
    if (reference)
        referenceName.assign(typeName).append(1, '*');
    const char* resolvedName = reference ? referenceName.c_str() : typeName.data();
    TemplateManager& manager = *GetTemplateManager();
    Type* type = manager.ResolveType(resolvedName, GetUsingPackages());
    NoteFoundWithoutUsing(manager, *this, type, GetUsingPackages());
    if (!type && HasOversizedDimension(resolvedName))
    {
        Report(Messages::kValueTooLarge, {typeName});
        return true;
    }

    std::unique_ptr<AttributeProperty> property(CreateProperty(name, version));
    property->SetTemplate(impl.mTemplate);
    UnknownType* placeholder = nullptr;
    if (!type)
    {
        type = placeholder = AddUnknownType(resolvedName);
        type->SetTemplateManager(&manager);
    }
    if (reference)
        Report(Messages::kDeprecatedReference, {typeName});
    if (!property->SetType(type))
    {
        Report(Messages::kCircularAttribute, {typeName, property->GetFullName()});
        return true;
    }
    // The template may be another file's, which the file's own types do not lead to.
    if (placeholder)
        placeholder->AddUser(impl.mTemplate);
    impl.mAttribute = std::move(property);
    // Only an accepted property names a level of detail, which is registered at once.
    if (const char* lod = texts[kLevelOfDetail]; lod && *lod)
    {
        impl.mLOD = manager.GetLOD(lod);
        if (!impl.mLOD)
        {
            auto created = std::make_unique<LOD>(lod);
            if (manager.AddLOD(created.get()))
                impl.mLOD = created.release();
        }
    }
    for (AssetXMLContextParser* reader : impl.mValueReaders)
        reader->SetType(type);
    if (std::any_of(texts.begin() + kFirstInlineValue, texts.end(), [](const char* text) { return text; }))
        ReadInlineValues(*type);
    return true;
}

void AttributeXMLContextParser::ReadInlineValues(Type& type)
{
    AttributeProperty& property = *GetAttribute();
    for (const ValueSlot& slot : kValueSlots)
    {
        if (!GetParser()->FindAttribute(slot.mTag))
            continue;
        SetValueVisitor visitor(this, GetTemplateManager(), String(slot.mTag), true);
        const bool needsElements = type.Visit(&visitor);
        std::unique_ptr<IValue> value(visitor.GetResult());
        if (needsElements)
        {
            // Arrays and records are given by child elements only: the readers of their parts go.
            for (const char* part : {Tags::kValue, Tags::kAttributeInstance})
                if (Select(part))
                    UnRegister(part);
            continue;
        }
        (property.*slot.mSet)(value.release());
    }
}

bool AttributeXMLContextParser::OnEndElement(const char* tag)
{
    if (IsUnknownElementRegistered(tag))
        return true;
    if (IsLabelOrDescription(tag))
        return EndLabelOrDescription(tag, GetAttribute(), LabelRefusals::kProperty);
    if (const std::size_t slot = SlotOf(tag); slot < kValueSlots.size())
    {
        EndValue(slot);
        return true;
    }
    return XMLContextParser::OnEndElement(tag);
}

void AttributeXMLContextParser::EndValue(std::size_t slot)
{
    AssetXMLContextParser& reader = *GetImplAs<Impl>().mValueReaders[slot];
    AttributeProperty* property = GetAttribute();
    IValue* value = reader.GetValue();
    const Type* type = property ? property->GetType() : nullptr;
    // A placeholder is no type to compare with: the value waits for the type the name stands for. A
    // value that waits for a type of its own is built, and checked, once the file is read.
    const bool unknown = value && dynamic_cast<const UnknownType*>(type);
    auto* standIn = dynamic_cast<DeferredValue*>(value);
    const bool waiting = standIn && type && standIn->GetType() != type;
    if (waiting)
        standIn->SetOwnType();
    const bool fits = value && type && (unknown || waiting || type->IsA(value->GetType()));
    bool taken = false;
    if (fits)
    {
        const auto* replaced = dynamic_cast<const DeferredValue*>((property->*kValueSlots[slot].mGet)());
        if (replaced && replaced->HasOwnType() && !replaced->GetTags().empty())
            if (const auto* placeholder = dynamic_cast<const UnknownType*>(replaced->GetType()))
                GetImplAs<Impl>().mReplacedOwnTypes.emplace_back(WrittenNameOf(*placeholder),
                                                                 replaced->GetTags().front().mLine);
        (property->*kValueSlots[slot].mSet)(value);
        // The property refuses a value that holds a record of a template listing it, which no value of
        // its type can be.
        taken = (property->*kValueSlots[slot].mGet)() == value;
    }
    if (value && !taken)
        Report(kValueSlots[slot].mMismatch);
    if (taken && unknown && !waiting)
        GetImplAs<Impl>().mUnchecked.push_back({property, slot, value, GetParser()->GetLineCount()});
    reader.Reset(taken);
}

void AttributeXMLContextParser::FinishFile()
{
    const XMLParser& parser = *GetParser();
    for (const UncheckedValue& unchecked : std::exchange(GetImplAs<Impl>().mUnchecked, {}))
    {
        AttributeProperty* property = unchecked.mProperty;
        const ValueSlot& slot = kValueSlots[unchecked.mSlot];
        // Gone with its property, or replaced since.
        if (!property || (property->*slot.mGet)() != unchecked.mValue)
            continue;
        const Type* type = property->GetType();
        if (type && type->IsA(unchecked.mValue->GetType()))
            continue;
        QuorAssets2009::Report(parser.GetErrorListener(), parser.GetSourceName(), unchecked.mLine,
                               slot.mMismatch);
        (property->*slot.mSet)(nullptr);
    }
    for (const auto& [name, line] : std::exchange(GetImplAs<Impl>().mReplacedOwnTypes, {}))
        if (!ResolveOwnTypeLater(*GetTemplateManager(), *this, name.c_str()))
            QuorAssets2009::Report(parser.GetErrorListener(), parser.GetSourceName(), line,
                                   Messages::kTypeNotResolved, {name});
    PackageXMLContextParser::FinishFile();
}

} // namespace QuorAssets2009
