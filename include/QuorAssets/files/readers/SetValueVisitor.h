#pragma once

#include <QuorAssets/foundation/String.h>
#include <QuorAssets/model/types/ITypeVisitor.h>

#include <memory>

namespace QuorAssets2009
{

class AttributeInstance;
class IValue;
class PackageXMLContextParser;
class TemplateManager;
struct ValueBudget;

/// Builds the value of one XML element from its text. A reader resolves the value's type and visits it
/// with the visitor: scalars are read at once from one attribute of the reader's current element; arrays
/// and records register a child reader ("value" or "attribute") in the reader, and the visit answers true.
/// The reader then visits the same type once more when the element ends, which moves the children's
/// values into place and removes the child reader. `GetResult` hands the value over.
///
/// Aliases and enumerations of any depth read as their base: the value is made once, by the outermost
/// alias, and filled by the base kind. A value that would hold more than 2^24 elements in all, the values
/// of the elements inside it included, is not built ("Value of type '%1%' is too large"), and the
/// element's content is skipped. A value whose type is
/// a placeholder, named in a template file before its definition, is kept as text in a stand-in and built
/// when the file has been read. Every problem is reported through the reader's parser with the file's
/// name and line; none stops the parse.
class QUOR_ASSETS_API SetValueVisitor : public ITypeVisitor
{
public:
    /// Reads the attribute `attributeName` of `reader`'s current element; when `optional`, a missing
    /// attribute is no error. `reader` and `manager` are borrowed and must outlive the visitor.
    SetValueVisitor(PackageXMLContextParser* reader, TemplateManager* manager, const String& attributeName,
                    bool optional);
    /// Copies the settings and the value built so far; a child reader stays with `other`.
    SetValueVisitor(const SetValueVisitor& other);
    SetValueVisitor& operator=(const SetValueVisitor& other);
    /// Takes over everything `other` holds, a child reader included; `other` is left empty.
    SetValueVisitor(SetValueVisitor&& other) noexcept;
    /// Deletes a child reader still held; never the result.
    ~SetValueVisitor() override;

    /// The value built, or null when none could be made; the caller owns it.
    IValue* GetResult();

    /// Each visit answers false when the value is complete, true when child elements are expected and
    /// the type must be visited again at the element's end.
    bool VisitAttributeProperty(AttributeProperty* property) override;
    bool VisitEnumeration(Enumeration* type) override;
    bool VisitTemplate(Template* type) override;
    bool VisitAlias(Alias* type) override;
    bool VisitFunction(Function* type) override;
    bool VisitReferenceType(ReferenceType* type) override;
    bool VisitRelation(Relation* type) override;
    /// A kind without values, such as a custom type: nothing is made, and the answer is true.
    bool VisitType(Type* type) override;
    bool VisitArrayType(ArrayType* type) override;
    bool VisitStringType(StringType* type) override;
    bool VisitBoolType(BoolType* type) override;
#define QUOR_ASSETS_VISIT_NUMERIC_TYPE(T) bool VisitNumericType(NumericType<T>* type) override;
    QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_TYPE)
#undef QUOR_ASSETS_VISIT_NUMERIC_TYPE

private:
    friend class ValueXMLContextParser;
    friend class AttributeInstanceXMLContextParser;
    friend class AssetXMLContextParser;
    /// Makes the visitor count what it builds in `budget`, the budget of the value that its element is
    /// inside. The value goes where a value of `slot` (null for nothing) was counted already.
    void Share(ValueBudget* budget, const Type* slot);
    /// Makes the value, when it is a bool, a number or a text, in `slot`'s own storage: it then belongs to
    /// the slot from the start, and the slot's earlier value is gone.
    void FillIn(AttributeInstance* slot);
    /// Makes the visitor as it was made, for the next element, without allocating. The value built so far
    /// is let go, not deleted; a child reader still held is deleted.
    void Restart();

    struct QUOR_ASSETS_LOCAL Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace QuorAssets2009
