#pragma once

#include <QuorAssets/foundation/Object.h>
#include <QuorAssets/foundation/String.h>
#include <QuorAssets/model/values/IValueVisitor.h>

#include <memory>

namespace QuorAssets2009
{

class IXMLWriter;
class Type;

/// Writes values and assets in the XML forms that the value readers take back: a scalar as one attribute
/// of the element that is open, an array as one "value" element per element, a record as one "attribute"
/// element per inherited property, an asset as an element with "name" and "type".
///
/// A value is written by visiting it with the writer (`IValue::Visit`, `IAsset::Visit`); for a scalar, the
/// element that receives its attribute must be open and still take attributes. Numbers are written with as
/// many digits as reading them back exactly needs ("inf", "-inf", "nan" and "-nan" for the numbers that
/// are not finite), booleans as "0" and "1", references as their path.
///
/// The `IXMLWriter` is borrowed: it must outlive the writer, and copies share it. The writer reports
/// nothing; errors of the output are the `IXMLWriter`'s. One writer may write many values in turn.
class QUOR_ASSETS_API ValueXMLWriter : public Object, public IValueIterator
{
public:
    /// `valueAttribute` names the attribute that carries scalar text, `assetElement` the element written
    /// for an asset (such as "asset" or "item").
    ValueXMLWriter(IXMLWriter* writer, const String& valueAttribute, const String& assetElement);
    ValueXMLWriter(const ValueXMLWriter& other);
    ValueXMLWriter& operator=(const ValueXMLWriter& other);
    ~ValueXMLWriter() override;

    /// A copy that the caller owns.
    virtual ValueXMLWriter* Clone() const;

    /// Replaces the name of the attribute that carries scalar text.
    void SetValueTagName(const char* name);
    /// Assets of `package` are named without it, as a file of that package names them; the names of
    /// other assets stay whole. Empty, the default: every asset is written with its full name.
    void SetPackageName(const char* package);

    bool VisitAttributeInstance(IAttributeInstance* attribute) override;
    /// Every inherited property of the record's template, parents first, also those that hold their
    /// default. False, with nothing written, when the value has no template.
    bool VisitInstance(IInstance* value) override;
    /// As a record: input and output have no written form.
    bool VisitFunctionValue(IFunctionValue* value) override;
    /// Each end that is set, as "source" and "target" on the open element; then the members, as a
    /// record's.
    bool VisitRelationValue(IRelationValue* value) override;
    /// Writes nothing for an asset that holds no value, and answers false.
    bool VisitAsset(IAsset* asset) override;
    bool VisitReferenceValue(IReferenceValue* value) override;
    bool VisitStringValue(IStringValue* value) override;
    bool VisitBoolValue(IBoolValue* value) override;
    /// One "value" element per slot, so that a reader puts each element back at its index: an empty slot
    /// is written as a new value of the content type, or left out when the content makes no value. Each
    /// element names its own type, except where the content is an alias, or an enumeration of one, that
    /// reads as that type (the last alias of its chain): the element then names the content, which a
    /// reader knows wherever it knows the array's type.
    bool VisitArrayValue(IArrayValue* value) override;
#define QUOR_ASSETS_VISIT_NUMERIC_VALUE(T) bool VisitNumericValue(INumericValue<T>* value) override;
    QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_VALUE)
#undef QUOR_ASSETS_VISIT_NUMERIC_VALUE

private:
    friend void SetItemBase(ValueXMLWriter& writer, const Type* base);

    struct QUOR_ASSETS_LOCAL Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace QuorAssets2009
