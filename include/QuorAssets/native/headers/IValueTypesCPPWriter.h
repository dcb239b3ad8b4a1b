#pragma once

#include <QuorAssets/native/headers/TypesCPPWriter.h>

#include <string>

namespace QuorAssets2009
{

/// Writes a header of wrapper classes, one per template, function and relation of a template file: each
/// holds a record value of the library and its `TemplateManager`, and offers typed Get and Set accessors
/// for the numeric, boolean and record properties, which go through the library's value interfaces. An
/// array property gets its count, and element accessors when its elements are numbers, booleans or
/// records. Strings, references and enumerations get no accessors. The file frame is that of
/// `TypesCPPWriter`; the generated code is a client of this library.
class QUOR_ASSETS_API IValueTypesCPPWriter : public TypesCPPWriter
{
public:
    explicit IValueTypesCPPWriter(TemplateManager* manager);
    IValueTypesCPPWriter(const IValueTypesCPPWriter& other);
    IValueTypesCPPWriter& operator=(const IValueTypesCPPWriter& other);
    ~IValueTypesCPPWriter() override;

    /// Inside a class: nothing, whatever the enumeration's values are stored as.
    bool VisitEnumeration(Enumeration* type) override;
    bool VisitTemplate(Template* type) override;
    bool VisitReferenceType(ReferenceType* type) override;
    bool VisitRelation(Relation* type) override;
    /// Writes nothing.
    bool VisitType(Type* type) override;
    bool VisitArrayType(ArrayType* type) override;
    bool VisitStringType(StringType* type) override;
    bool VisitBoolType(BoolType* type) override;
#define QUOR_ASSETS_VISIT_NUMERIC_TYPE(T) bool VisitNumericType(NumericType<T>* type) override;
    QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_TYPE)
#undef QUOR_ASSETS_VISIT_NUMERIC_TYPE

protected:
    /// These write nothing: wrappers reach no offsets.
    void WriteReferenceTypeGetAccessor(const char* type, const char* member, Vector<String>& code,
                                       Vector<String>& params, bool isConst) override;
    void WriteReferenceTypeSetAccessor(const char* type, const char* member, Vector<String>& code,
                                       Vector<String>& params) override;
    void WriteArrayTypeGetAccessor(const char* type, const char* member, Vector<String>& code,
                                   Vector<String>& params, bool isConst) override;
    void WriteArrayTypeElementGetAccessor(const char* type, const char* member, Vector<String>& code,
                                          Vector<String>& params, bool isConst) override;
    void WriteStringTypeGetAccessor(const char* type, const char* member, Vector<String>& code,
                                    Vector<String>& params, bool isConst) override;

    /// The accessors of a numeric property, or of the elements of a numeric array. True.
    virtual bool WriteNumericTypeAccessor(Type* type);

private:
    /// The Get and Set accessors of the current property, of `type`: `Get` returns a `cppType` through
    /// the lines of `getter`, `Set` takes `parameter` and runs those of `setter`.
    void WritePropertyAccessors(const Type* type, const std::string& cppType, const Vector<String>& getter,
                                const std::string& parameter, const Vector<String>& setter);
    void OpenWrapper(Template* type, const Vector<String>& bases);
    /// The constructors, `GetInstance` and the members of a wrapper without base classes.
    void WriteWrapperRoot(Template* type);
    void CloseWrapper();

    bool mWritingArrayElements = false;
    /// The array whose elements are written is the base of an alias.
    bool mAliasedArray = false;
};

} // namespace QuorAssets2009
