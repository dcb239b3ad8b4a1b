#pragma once

#include <QuorAssets/foundation/String.h>
#include <QuorAssets/foundation/Vector.h>
#include <QuorAssets/model/types/ITypeVisitor.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace QuorAssets2009
{

class TemplateManager;
class Type;

/// Writes the C++ header of one template file: a guarded header that includes "types.h" and the headers of
/// the files it depends on, opens one namespace per segment of the file's package, and declares each type
/// after the types it needs: a typedef per alias, an enum per enumeration, and per template, function and
/// relation a class laid out like the records of a binary value image. Strings, references and dynamic
/// arrays are reached through their stored offsets, measured from the start of the record, so these
/// accessors serve a record that starts its image block; `BasePointerTypesCPPWriter` serves records inside
/// other records or arrays. Where a compiler would place a member otherwise than the image, the class is
/// packed and the image's padding declared. A class cannot mirror the image when a later parent starts
/// unaligned in it, or when a member is an empty template, a function or a relation.
///
/// The generator reads the model and changes nothing in it. The `TemplateManager` must outlive it. A
/// copy has its own, empty state for the same manager.
class QUOR_ASSETS_API TypesCPPWriter : public ITypeVisitor
{
public:
    struct QUOR_ASSETS_LOCAL Impl;

    explicit TypesCPPWriter(TemplateManager* manager);
    TypesCPPWriter(const TypesCPPWriter& other);
    TypesCPPWriter& operator=(const TypesCPPWriter& other);
    ~TypesCPPWriter() override;

    /// Writes the header of `templateFile`, which the registry loads when it is not loaded yet, to `out`.
    /// `includeDir` prefixes every include path; null keeps the one of the previous call. False, with
    /// nothing written, when the file has no types, when `out` is null or the writer was made without a
    /// registry, and false when `out` fails while it is written.
    bool Write(const char* templateFile, std::ostream* out, const char* includeDir);

    bool VisitProperty(Property* property) override;
    bool VisitPropertyOverride(PropertyOverride* property) override;
    bool VisitAttributeProperty(AttributeProperty* property) override;
    bool VisitEnumeration(Enumeration* type) override;
    bool VisitTemplate(Template* type) override;
    bool VisitAlias(Alias* type) override;
    bool VisitFunction(Function* type) override;
    bool VisitReferenceType(ReferenceType* type) override;
    bool VisitRelation(Relation* type) override;
    bool VisitType(Type* type) override;
    bool VisitArrayType(ArrayType* type) override;
    bool VisitStringType(StringType* type) override;
    bool VisitBoolType(BoolType* type) override;
#define QUOR_ASSETS_VISIT_NUMERIC_TYPE(T) bool VisitNumericType(NumericType<T>* type) override;
    QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_TYPE)
#undef QUOR_ASSETS_VISIT_NUMERIC_TYPE

protected:
    /// The offset accessor writers: each appends the parameters and code lines of one accessor of the
    /// member `member`, whose pointed-to or element type is spelled `type`, to the lists given (empty on
    /// entry).
    virtual void WriteReferenceTypeGetAccessor(const char* type, const char* member, Vector<String>& code,
                                               Vector<String>& params, bool isConst);
    virtual void WriteReferenceTypeSetAccessor(const char* type, const char* member, Vector<String>& code,
                                               Vector<String>& params);
    virtual void WriteArrayTypeGetAccessor(const char* type, const char* member, Vector<String>& code,
                                           Vector<String>& params, bool isConst);
    virtual void WriteArrayTypeElementGetAccessor(const char* type, const char* member, Vector<String>& code,
                                                  Vector<String>& params, bool isConst);
    virtual void WriteStringTypeGetAccessor(const char* type, const char* member, Vector<String>& code,
                                            Vector<String>& params, bool isConst);

    /// Leaves the private state to the subclass, which must create it before any other call.
    TypesCPPWriter();

    /// Writes the include lines of the other files whose types `type` needs. True.
    bool WriteInclude(Type* type);
    /// The header guard of `file` in `package`: always a valid macro name.
    String FileToGuard(const char* package, const char* file);
    /// The include path of the header of `file` in `package`, relative to the include folder.
    String FileToInclude(const char* package, const char* file);
    /// The namespaces of `package`, outermost first; "QUOR_ASSETS_NS" for the empty package.
    Vector<String> PackageNameToNamespace(const char* package);
    /// How the header being written names `type`.
    String FullQuorAssetsTypeNameToNamespacedCPPType(const Type* type);
    /// The alignment declared for the alias being written, or 0: the alias's own where the image keeps it.
    /// The argument is not used.
    int GetAlignment(const Type* type) const;
    /// `name`, which must not be empty, with its first letter in upper case.
    String GetMemberNameForMethod(const String& name) const;
    /// Appends the C++ base classes of `type`: its parents other than the root.
    void GetTemplateParents(const Template* type, Vector<String>& bases) const;

    std::unique_ptr<Impl> mImpl;

private:
    friend class IValueTypesCPPWriter;

    void WriteForwardDeclarations(bool local);
    /// Whether a class for `type` can lie as its image does, and so be declared; when it cannot, reports
    /// why, writes the reason as an `#error` in its place, and makes `Write` return false. `overrides`
    /// also refuses an override that gives a member another type, which a layout class cannot mirror.
    bool CanDeclare(const Template* type, bool overrides);
    /// As `CanDeclare`, for an alias or any other type whose alignment the header declares.
    bool CanAlign(const Type* type);
    /// As `CanDeclare`, for the name `name` that the header gives `type`: a C++ name, and none that C++
    /// reserves.
    bool CanName(const Type* type, std::string_view name);
    /// As `CanDeclare`, for the namespaces of `package`, refusing the file's first type `first`.
    bool CanName(const Type* first, const char* package, const Vector<String>& namespaces);
    /// Writes an accessor of the current property, documented by the description of `visited`.
    void WriteAccessor(const Type* visited, const std::string& name, const std::string& returnType,
                       const Vector<String>& params, const Vector<String>& code, bool isConst);
    void WriteDeclaration(const std::string& name, const std::string& type);
    bool WritePlainMember(Type* type);
    /// `type`, or for the unaligned member of a packed class a name for it aligned to 1.
    std::string MemberType(const std::string& type);
    /// The typedef of the alias being written, whose base is `base`; `aligned` allows the aligned form.
    bool WriteTypedef(Type* base, bool aligned);
    /// The typedef of the alias being written, whose base is `array`; `aligned` allows the aligned forms.
    void WriteArrayTypedef(ArrayType* array, bool aligned);
    /// How the header names the elements of an array of `content`, declaring a name for them in the
    /// class when they are arrays themselves.
    std::string ElementName(Type* content);
    /// The type and the array bounds that declare a value of `type` as the image holds it: references
    /// and strings as offsets, dynamic arrays as their count and offset.
    std::pair<std::string, std::string> Declarator(Type* type);
};

} // namespace QuorAssets2009
