#pragma once

#include <QuorAssets/foundation/String.h>
#include <QuorAssets/foundation/Vector.h>
#include <QuorAssets/model/types/ITypeVisitor.h>

#include <memory>
#include <unordered_set>

namespace QuorAssets2009
{

class TemplateManager;
class Type;

/// Finds the template files whose types use the types of one file, directly or through other files: a
/// template with a property of such a type, a child of a template that uses one, an alias or enumeration
/// whose base uses one. Every file found is searched in turn, and no file is listed twice.
///
/// The registry is borrowed and must outlive the visitor.
class GetDependentFilesVisitor : public ITypeVisitor
{
public:
    /// The list starts with the normalised `file`.
    GetDependentFilesVisitor(TemplateManager* manager, const char* file);
    /// The copy has a list of its own.
    GetDependentFilesVisitor(const GetDependentFilesVisitor& other);
    GetDependentFilesVisitor& operator=(const GetDependentFilesVisitor& other);
    ~GetDependentFilesVisitor() override;

    /// For each type of the file: walks the templates down from the root, then the types and enumerations
    /// of the registry, and adds the file of each user found.
    void RunSearch();
    /// The start file, then each dependent file in the order found.
    const Vector<String>& GetFiles() const;
    /// Starts over with the list holding only the normalised `file`; it does not search.
    void ReplaceFile(const char* file);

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
    /// Searches `file` for the search that owns `files`, whose list it extends.
    GetDependentFilesVisitor(TemplateManager* manager, const char* file, Vector<String>* files);
    /// Lists `file` and searches it at once, unless it is empty or listed already.
    void AddFile(const char* file);

private:
    bool Uses(const Type* type) const;

    TemplateManager* mManager;
    String mFileName;
    /// The type of the file that is being searched for.
    Type* mCurrent = nullptr;
    std::unique_ptr<Vector<String>> mOwnedFiles;
    Vector<String>* mFiles;
    /// The templates and aliases examined for the current type: one reached again adds nothing new.
    std::unordered_set<const Type*> mExamined;
};

} // namespace QuorAssets2009
