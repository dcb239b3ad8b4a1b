#include "files/writers/ItemBase.h"
#include "files/writers/TypeReadAs.h"
#include "foundation/FreshStack.h"
#include "foundation/Numbers.h"
#include "foundation/Text.h"
#include "model/types/TemplateImpl.h"

#include <QuorAssets/files/writers/ValueXMLWriter.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/xml/IXMLWriter.h>

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

const Type* TypeReadAs(const Type& type)
{
    const auto libraryAlias = [](const Type* at) {
        return at && (typeid(*at) == typeid(Alias) || typeid(*at) == typeid(Enumeration));
    };
    const Type* at = &type;
    for (int depth = 0; depth < 1024 && at && typeid(*at) == typeid(Enumeration); ++depth)
        at = static_cast<const Enumeration*>(at)->GetBaseType();
    if (!at || typeid(*at) != typeid(Alias))
        return at;
    for (int depth = 0; depth < 1024 && libraryAlias(static_cast<const Alias*>(at)->GetBaseType()); ++depth)
        at = static_cast<const Alias*>(at)->GetBaseType();
    return at;
}

struct ValueXMLWriter::Impl
{
    /// In attribute mode the text goes to the open element; otherwise the value becomes a "value" element,
    /// whose visit comes back here in attribute mode.
    bool WriteScalar(ValueXMLWriter& self, IValue* value, const std::string& text)
    {
        if (!mAttributeMode)
            return WriteElement(self, value);
        mWriter->WriteAttribute(mValueAttribute.c_str(), text.c_str());
        return true;
    }

    bool WriteElement(ValueXMLWriter& self, IValue* value)
    {
        mAttributeMode = true;
        mWriter->WriteOpeningElement("value");
        const Type* named = std::exchange(mElementTypeName, nullptr);
        if (named && value->GetType() && TypeReadAs(*named) == value->GetType())
            mWriter->WriteAttribute("type", named->GetFullName());
        else
            WriteType(value);
        const bool written = value->Visit(&self);
        mWriter->WriteClosingElement();
        return written;
    }

    void WriteType(const IValue* value)
    {
        if (const Type* type = value->GetType())
            mWriter->WriteAttribute("type", type->GetFullName());
    }

    /// The name of `asset` as a file of `mPackage` writes it.
    std::string_view NameOf(const IAsset& asset) const
    {
        std::string_view name = ViewOf(asset.GetName());
        if (!mPackage.empty() && name.size() > mPackage.size() && name.starts_with(mPackage) &&
            name[mPackage.size()] == '.')
            name.remove_prefix(mPackage.size() + 1);
        return name;
    }

    IXMLWriter* mWriter;
    std::string mValueAttribute;
    std::string mAssetElement;
    std::string mPackage;
    bool mAttributeMode = true;
    /// The type that names the next element, where reading that name makes a value of the element's type:
    /// an array's alias content, or its enumeration of an alias. The chain of an alias may end in a type of a
    /// file that a reader meets only later, as in packages that use each other, while the alias itself is
    /// already known.
    const Type* mElementTypeName = nullptr;
    /// The short names that several slots of the record being written share: those slots are named by
    /// their full names, which a reader tells apart.
    const std::unordered_set<std::string_view>* mSharedNames = nullptr;
    /// See `SetItemBase`.
    const Type* mItemBase = nullptr;
};

ValueXMLWriter::ValueXMLWriter(IXMLWriter* writer, const String& valueAttribute, const String& assetElement)
    : mImpl(std::make_unique<Impl>(
          Impl{writer, std::string(valueAttribute.View()), std::string(assetElement.View()), {}}))
{
}

ValueXMLWriter::ValueXMLWriter(const ValueXMLWriter& other)
    : Object(other), IValueIterator(other), mImpl(std::make_unique<Impl>(*other.mImpl))
{
}

ValueXMLWriter& ValueXMLWriter::operator=(const ValueXMLWriter& other)
{
    *mImpl = *other.mImpl;
    return *this;
}

ValueXMLWriter::~ValueXMLWriter() = default;

ValueXMLWriter* ValueXMLWriter::Clone() const
{
    return new ValueXMLWriter(*this);
}

void ValueXMLWriter::SetValueTagName(const char* name)
{
    mImpl->mValueAttribute = ViewOf(name);
}

void ValueXMLWriter::SetPackageName(const char* package)
{
    mImpl->mPackage = ViewOf(package);
}

bool ValueXMLWriter::VisitAttributeInstance(IAttributeInstance* attribute)
{
    IXMLWriter& writer = *mImpl->mWriter;
    writer.WriteOpeningElement("attribute");
    if (const AttributeProperty* property = attribute->GetProperty())
    {
        const bool shared = mImpl->mSharedNames && mImpl->mSharedNames->contains(ViewOf(property->GetName()));
        writer.WriteAttribute("property", shared ? property->GetFullName() : property->GetName());
        if (const Type* type = property->GetType())
            writer.WriteAttribute("type", type->GetFullName());
    }
    if (IValue* value = attribute->GetValue())
    {
        mImpl->mAttributeMode = true;
        OneLevelDown([&] { value->Visit(this); });
        mImpl->mAttributeMode = false;
    }
    writer.WriteClosingElement();
    return true;
}

bool ValueXMLWriter::VisitInstance(IInstance* value)
{
    if (!mImpl->mAttributeMode)
        return mImpl->WriteElement(*this, value);
    const auto* type = dynamic_cast<const Template*>(value->GetType());
    if (!type)
        return false;
    // A property that two parents pass on is listed twice, but the record holds it once.
    std::vector<IAttributeInstance*> slots;
    std::unordered_set<const IAttributeInstance*> done;
    std::unordered_set<std::string_view> names, shared;
    for (const Property* property : InheritedPropertiesOf(*type))
    {
        IAttributeInstance* attribute = value->GetAttributeInstance(property->GetFullName());
        if (!attribute || !done.insert(attribute).second)
            continue;
        slots.push_back(attribute);
        if (!names.insert(ViewOf(property->GetName())).second)
            shared.insert(ViewOf(property->GetName()));
    }
    bool written = true;
    const auto* outer = mImpl->mSharedNames;
    for (IAttributeInstance* attribute : slots)
    {
        mImpl->mSharedNames = &shared;
        written = attribute->Visit(this) && written;
    }
    mImpl->mSharedNames = outer;
    return written;
}

bool ValueXMLWriter::VisitFunctionValue(IFunctionValue* value)
{
    return VisitInstance(value);
}

bool ValueXMLWriter::VisitRelationValue(IRelationValue* value)
{
    if (!mImpl->mAttributeMode)
        return mImpl->WriteElement(*this, value);
    // Each end that is set: a reader takes either alone. The members follow, as a record's.
    if (const IReferenceValue* source = value->GetSource())
        mImpl->mWriter->WriteAttribute("source", source->GetName());
    if (const IReferenceValue* target = value->GetTarget())
        mImpl->mWriter->WriteAttribute("target", target->GetName());
    return !dynamic_cast<const Template*>(value->GetType()) || VisitInstance(value);
}

bool ValueXMLWriter::VisitAsset(IAsset* asset)
{
    IValue* value = asset->GetValue();
    if (!value)
        return false;
    IXMLWriter& writer = *mImpl->mWriter;
    mImpl->mAttributeMode = true;
    writer.WriteOpeningElement(mImpl->mAssetElement.c_str());
    if (const std::string name(mImpl->NameOf(*asset)); !name.empty())
        writer.WriteAttribute("name", name.c_str());
    if (const Type* base = mImpl->mItemBase; !base || value->GetType() != TypeReadAs(*base))
        mImpl->WriteType(value);
    value->Visit(this);
    writer.WriteClosingElement();
    return true;
}

void SetItemBase(ValueXMLWriter& writer, const Type* base)
{
    writer.mImpl->mItemBase = base;
}

bool ValueXMLWriter::VisitReferenceValue(IReferenceValue* value)
{
    return mImpl->WriteScalar(*this, value, std::string(ViewOf(value->GetName())));
}

bool ValueXMLWriter::VisitStringValue(IStringValue* value)
{
    return mImpl->WriteScalar(*this, value, std::string(ViewOf(value->GetValue())));
}

bool ValueXMLWriter::VisitBoolValue(IBoolValue* value)
{
    return mImpl->WriteScalar(*this, value, value->GetValue() ? "1" : "0");
}

namespace
{

/// Whether the elements of an array of `content` are named by the content where it reads as their type:
/// an alias, or an enumeration of one (the elements of an enumeration of a built-in type keep naming
/// that type, as they always have).
bool NamesItsElements(const Type* content)
{
    if (!content)
        return false;
    if (const auto* enumeration = dynamic_cast<const Enumeration*>(content);
        enumeration && typeid(*content) == typeid(Enumeration))
        content = enumeration->GetBaseType();
    return content && typeid(*content) == typeid(Alias);
}

} // namespace

bool ValueXMLWriter::VisitArrayValue(IArrayValue* value)
{
    // An array inside an array needs an element of its own, or its elements would join the outer ones.
    if (!mImpl->mAttributeMode)
        return mImpl->WriteElement(*this, value);
    // The elements are read back by position: an empty slot takes the place of a new value of the
    // content type, so that those after it keep theirs. Only a content that makes no value leaves a gap.
    const Type* type = value->GetType();
    const auto* array = type ? dynamic_cast<const ArrayType*>(type->GetRootType()) : nullptr;
    const Type* content = array ? array->GetContentType() : nullptr;
    OneLevelDown([&] {
        for (std::size_t i = 0; i < value->GetDimension(); ++i)
        {
            mImpl->mAttributeMode = false;
            std::unique_ptr<IValue> standIn;
            IValue* element = value->GetContentValue(i);
            if (!element && content)
            {
                standIn.reset(content->NewValue());
                element = standIn.get();
            }
            if (element)
            {
                mImpl->mElementTypeName = NamesItsElements(content) ? content : nullptr;
                element->Visit(this);
                mImpl->mElementTypeName = nullptr;
            }
        }
    });
    return true;
}

#define QUOR_ASSETS_VISIT_NUMERIC_VALUE(T)                                                                   \
    bool ValueXMLWriter::VisitNumericValue(INumericValue<T>* value)                                          \
    {                                                                                                        \
        return mImpl->WriteScalar(*this, value, FormatNumber(value->GetValue()));                            \
    }
QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_VALUE)
#undef QUOR_ASSETS_VISIT_NUMERIC_VALUE

} // namespace QuorAssets2009
