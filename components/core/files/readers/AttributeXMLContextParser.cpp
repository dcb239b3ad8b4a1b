#include "files/readers/ElementNames.h"
#include "files/readers/PackageXMLContextParserImpl.h"
#include "xml/ParserImpl.h"

#include <QuorAssets/files/readers/AttributeXMLContextParser.h>
#include <QuorAssets/files/readers/DefaultValueXMLContextParser.h>
#include <QuorAssets/files/readers/MaxValueXMLContextParser.h>
#include <QuorAssets/files/readers/MinValueXMLContextParser.h>
#include <QuorAssets/files/readers/SetValueVisitor.h>
#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/annotations/LOD.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Relation.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/types/UnknownType.h>
#include <QuorAssets/model/values/IValue.h>
#include <QuorAssets/xml/XMLParser.h>

#include <algorithm>
#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace QuorAssets2009
{

const String AttributeXMLContextParser::sTagName = Tags::kAttribute;

namespace
{

/// One of the three values of a property: the element or inline attribute that gives it, how the
/// property takes it, and what a child element of another type is told.
struct ValueSlot
{
    const char* mTag;
    void (AttributeProperty::*mSet)(IValue*);
    const Message& mMismatch;
};

/// In the order the inline attributes are read.
const std::array<ValueSlot, 3> kValueSlots{{
    {Tags::kDefaultValue, &AttributeProperty::SetDefaultValue, Messages::kDefaultValueMismatch},
    {Tags::kMaxValue, &AttributeProperty::SetMaxValue, Messages::kMaxValueMismatch},
    {Tags::kMinValue, &AttributeProperty::SetMinValue, Messages::kMinValueMismatch},
}};

/// The slot of a value element; the count of slots for any other tag.
std::size_t SlotOf(const char* tag)
{
    std::size_t slot = 0;
    while (slot < kValueSlots.size() && !IsTag(tag, kValueSlots[slot].mTag))
        ++slot;
    return slot;
}

/// A value whose type the file defines further down: its text waits until the file has been read.
struct DeferredValue
{
    Link<AttributeProperty> mProperty;
    std::size_t mSlot;
    /// An inline attribute, or else a value element.
    bool mInline;
    std::string mText;
    /// The "type" of a value element; empty for the property's type.
    std::string mTypeName;
    int mLine;
};

/// `text` as an attribute value in double quotes.
std::string Escaped(std::string_view text)
{
    std::string escaped;
    for (const char c : text)
        switch (c)
        {
        case '"':
            escaped += "&quot;";
            break;
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
        }
    return escaped;
}

/// Whether a value of `type` is given by child elements only, so that an inline text gives none.
bool NeedsElements(const Type& type)
{
    const Type* root = type.GetRootType();
    if (dynamic_cast<const Relation*>(root))
        return false;
    return dynamic_cast<const Template*>(root) || dynamic_cast<const ArrayType*>(root) ||
           dynamic_cast<const CustomType*>(root);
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
    /// In document order.
    std::vector<DeferredValue> mDeferred;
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
    return new AttributeProperty(name, version);
}

String AttributeXMLContextParser::GetTypeName(String)
{
    return String(GetParser()->FindAttribute("type"));
}

bool AttributeXMLContextParser::OnBeginElement(const char* tag)
{
    if (IsUnknownElementRegistered())
        return true;
    if (IsTag(tag, GetElementName()))
        return BeginProperty();
    // The values of a refused property are skipped unread, so that nothing of them reaches a registry;
    // those of a type defined further down are read when the file has been read.
    if (const std::size_t slot = SlotOf(tag); slot < kValueSlots.size())
    {
        AttributeProperty* property = GetAttribute();
        if (property && IsForward(*property))
        {
            const XMLParser& parser = *GetParser();
            GetImplAs<Impl>().mDeferred.push_back(
                {property, slot, false, std::string(ViewOf(parser.FindAttribute("value"))),
                 std::string(ViewOf(parser.FindAttribute("type"))), parser.GetLineCount()});
        }
        if (!property || IsForward(*property))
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
    // Inside a refused template nothing is built; the template reader reports the element's end.
    if (!impl.mTemplate)
        return true;

    const char* name = parser.FindAttribute("name");
    if (!NamedObject::IsValidGenericName(name))
    {
        Report(Messages::kAttributeWithoutName);
        return true;
    }
    int version = 0;
    if (!ReadWholeNumber("version", version))
        return true;
    version = std::max(version, 1); // version 0 is version 1
    const String typeName = GetTypeName(String(name));
    if (typeName.Empty())
    {
        Report(Messages::kInvalidAttributeName, {name});
        return true;
    }

    // A reference made this way is the type that the name followed by '*' gives, so that it is
    // registered and settled like one.
    const bool reference = Parser::IsValueTrue(parser.FindAttribute("reference"));
    const std::string resolvedName = std::string(typeName.View()) + (reference ? "*" : "");
    TemplateManager& manager = *GetTemplateManager();
    Type* type = manager.ResolveType(resolvedName.c_str(), GetUsingPackages());

    std::unique_ptr<AttributeProperty> property(CreateProperty(name, version));
    property->SetTemplate(impl.mTemplate);
    if (const char* lod = parser.FindAttribute("lod"); lod && *lod)
    {
        impl.mLOD = manager.GetLOD(lod);
        if (!impl.mLOD)
        {
            auto created = std::make_unique<LOD>(lod);
            if (manager.AddLOD(created.get()))
                impl.mLOD = created.release();
        }
    }
    if (!type)
    {
        type = AddUnknownType(resolvedName.c_str());
        type->SetTemplateManager(&manager);
    }
    if (reference)
        Report(Messages::kDeprecatedReference, {typeName.View()});
    if (!property->SetType(type))
    {
        Report(Messages::kCircularAttribute, {typeName.View(), property->GetFullName()});
        return true;
    }
    impl.mAttribute = std::move(property);
    for (AssetXMLContextParser* reader : impl.mValueReaders)
        reader->SetType(type);
    if (IsForward(*impl.mAttribute))
        DeferInlineValues();
    else
        ReadInlineValues(*type);
    return true;
}

bool AttributeXMLContextParser::IsForward(const AttributeProperty& property)
{
    return dynamic_cast<const UnknownType*>(property.GetType()) != nullptr;
}

void AttributeXMLContextParser::DeferInlineValues()
{
    Impl& impl = GetImplAs<Impl>();
    const XMLParser& parser = *GetParser();
    for (std::size_t slot = 0; slot < kValueSlots.size(); ++slot)
        if (const char* text = parser.FindAttribute(kValueSlots[slot].mTag))
            impl.mDeferred.push_back({impl.mAttribute.get(), slot, true, text, "", parser.GetLineCount()});
}

void AttributeXMLContextParser::FinishFile()
{
    PackageXMLContextParser::FinishFile();
    std::vector<DeferredValue> deferred = std::move(GetImplAs<Impl>().mDeferred);
    for (const DeferredValue& value : deferred)
    {
        AttributeProperty* property = value.mProperty.Get();
        Type* type = property ? property->GetType() : nullptr;
        if (!type || IsForward(*property) || (value.mInline && NeedsElements(*type)))
            continue;
        const ValueSlot& slot = kValueSlots[value.mSlot];
        if (value.mInline && value.mText.empty())
        {
            (property->*slot.mSet)(type->NewValue());
            continue;
        }

        // The value is read as an element of its own, standing on its line of the file, so that what
        // its reading reports carries the file's name and the line.
        std::ostringstream element;
        element << "<?xml version='1.0'?>"
                << std::string(static_cast<std::size_t>(std::max(value.mLine - 1, 0)), '\n');
        element << '<' << Tags::kDefaultValue << " value=\"" << Escaped(value.mText) << '"';
        if (!value.mTypeName.empty())
            element << " type=\"" << Escaped(value.mTypeName) << '"';
        element << "/>";

        DefaultValueXMLContextParser reader(GetTemplateManager(), static_cast<XMLParser*>(nullptr));
        String package = GetPackage();
        reader.SetCurrentPackage(&package);
        reader.SetUsingPackages(GetUsingPackages());
        reader.SetType(type);
        XMLParser& parser = *reader.GetParser();
        parser.SetErrorListener(GetParser()->GetErrorListener());
        reader.Activate();
        parser.Parse(GetParser()->GetSourceName(), element.str().c_str());
        TakeValue(value.mSlot, *property, reader);
    }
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
    if (AttributeProperty* property = GetAttribute())
        TakeValue(slot, *property, reader);
    else
        reader.Reset(false);
}

void AttributeXMLContextParser::TakeValue(std::size_t slot, AttributeProperty& property,
                                          AssetXMLContextParser& reader)
{
    IValue* value = reader.GetValue();
    const bool fits = value && property.GetType() && property.GetType()->IsA(value->GetType());
    if (fits)
        (property.*kValueSlots[slot].mSet)(value);
    else if (value)
        QuorAssets2009::Report(*reader.GetParser(), kValueSlots[slot].mMismatch);
    reader.Reset(fits);
}

} // namespace QuorAssets2009
