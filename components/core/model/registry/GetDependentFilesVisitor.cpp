/*
 * Searches the registry for files whose types use the types of one file, and follows each file
 * found in the same way. For each type of the start file, the registry is walked and the visit
 * methods test what they reach against that type, handing the file of a user to `AddFile`. That
 * method lists the file and runs a nested visitor on it, which has its own current type and
 * examined set but writes to the same list. A file is listed before it is searched, which is what
 * ends the recursion when files use each other.
 */
#include "model/registry/GetDependentFilesVisitor.h"

#include "foundation/Containers.h"

#include <QuorAssets/foundation/FileNames.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>

#include <vector>

namespace QuorAssets2009
{

GetDependentFilesVisitor::GetDependentFilesVisitor(TemplateManager* manager, const char* file)
    : GetDependentFilesVisitor(manager, file, nullptr)
{
    mOwnedFiles = std::make_unique<Vector<String>>();
    mFiles = mOwnedFiles.get();
    mFiles->Add(mFileName);
}

// Does not list `file`: `AddFile` has done so before it makes a visitor this way.
GetDependentFilesVisitor::GetDependentFilesVisitor(TemplateManager* manager, const char* file,
                                                   Vector<String>* files)
    : mManager(manager), mFileName(MakeFileName(file)), mFiles(files)
{
}

// Copies through `mFiles`, because `mOwnedFiles` is null in a visitor that borrows its list. The
// examined set is left out, as `RunSearch` clears it for each type.
GetDependentFilesVisitor::GetDependentFilesVisitor(const GetDependentFilesVisitor& other)
    : ITypeVisitor(other), mManager(other.mManager), mFileName(other.mFileName), mCurrent(other.mCurrent),
      mOwnedFiles(std::make_unique<Vector<String>>(*other.mFiles)), mFiles(mOwnedFiles.get())
{
}

GetDependentFilesVisitor& GetDependentFilesVisitor::operator=(const GetDependentFilesVisitor& other)
{
    if (this != &other)
    {
        mManager = other.mManager;
        mFileName = other.mFileName;
        mCurrent = other.mCurrent;
        mOwnedFiles = std::make_unique<Vector<String>>(*other.mFiles);
        mFiles = mOwnedFiles.get();
    }
    return *this;
}

GetDependentFilesVisitor::~GetDependentFilesVisitor() = default;

void GetDependentFilesVisitor::RunSearch()
{
    Vector<Type*> types;
    mManager->GetTypesByFileName(mFileName, &types, false);
    Template* root = mManager->GetTemplate("Object");
    for (Type* type : types)
    {
        mCurrent = type;
        // Whether something is a user depends on `mCurrent`, so what was examined for the previous
        // type must be examined again.
        mExamined.clear();
        if (root)
            root->Visit(this);
        // Also reaches what does not hang below the root. Templates and aliases met in the walk
        // above return at once through `mExamined`.
        for (std::size_t i = 0; i < mManager->GetTypeCount(); ++i)
            mManager->GetTypeAt(i)->Visit(this);
        for (std::size_t i = 0; i < mManager->GetEnumerationCount(); ++i)
            mManager->GetEnumerationAt(i)->Visit(this);
    }
}

const Vector<String>& GetDependentFilesVisitor::GetFiles() const
{
    return *mFiles;
}

void GetDependentFilesVisitor::ReplaceFile(const char* file)
{
    // The name is taken before the list is cleared, so `file` may point into an entry of that
    // list.
    mFileName = MakeFileName(file);
    mFiles->Clear();
    mFiles->Add(mFileName);
}

void GetDependentFilesVisitor::AddFile(const char* file)
{
    // With a.x and b.x using each other, a search from a.x lists b.x and searches it; that search
    // meets a.x, finds it present and stops here.
    if (!file || !*file || mFiles->IsPresent(file))
        return;
    Append(*mFiles, String(file));
    GetDependentFilesVisitor(mManager, file, mFiles).RunSearch();
}

bool GetDependentFilesVisitor::Uses(const Type* type) const
{
    return type && type->UsesType(mCurrent, nullptr);
}

bool GetDependentFilesVisitor::VisitTemplate(Template* type)
{
    // A template with several parents is reached once through each of them; the later visits end
    // here.
    if (!mExamined.insert(type).second)
        return true;
    // A child of a user is a user too, and is not examined further.
    const bool uses = Uses(type);
    std::vector<Template*> children;
    for (std::size_t i = 0; i < type->GetChildCount(); ++i)
        children.push_back(type->GetChildAt(static_cast<int>(i)));
    for (Template* child : children)
        if (uses)
            AddFile(child->GetFileName());
        else
            child->Visit(this);
    // Every declared property, also an older definition that a newer one of the same name hides.
    for (std::size_t i = 0; Property* property = type->GetPropertyAt(i, false); ++i)
        property->Visit(this);
    return true;
}

bool GetDependentFilesVisitor::VisitAttributeProperty(AttributeProperty* property)
{
    // The file listed is that of the template owning the property, which need not be the one being
    // walked. A property without an owner adds nothing.
    const Template* owner = property->GetTemplate();
    if (owner && Uses(property->GetType()))
        AddFile(owner->GetFileName());
    return true;
}

bool GetDependentFilesVisitor::VisitPropertyOverride(PropertyOverride* property)
{
    return VisitAttributeProperty(property);
}

bool GetDependentFilesVisitor::VisitAlias(Alias* type)
{
    if (!mExamined.insert(type).second)
        return true;
    // A base that is no user itself is visited in turn, so a chain of aliases is followed link by
    // link, and `mExamined` ends it if it comes back to an alias already seen.
    Type* base = type->GetBaseType();
    if (Uses(base))
        AddFile(type->GetFileName());
    else if (base)
        base->Visit(this);
    return true;
}

bool GetDependentFilesVisitor::VisitEnumeration(Enumeration* type)
{
    // Needs no entry in `mExamined`: nothing is visited from here, and `AddFile` ignores a file
    // listed before.
    if (Uses(type->GetBaseType()))
        AddFile(type->GetFileName());
    return true;
}

bool GetDependentFilesVisitor::VisitProperty(Property*)
{
    return true;
}

bool GetDependentFilesVisitor::VisitFunction(Function*)
{
    return true;
}

bool GetDependentFilesVisitor::VisitReferenceType(ReferenceType*)
{
    return true;
}

bool GetDependentFilesVisitor::VisitRelation(Relation*)
{
    return true;
}

bool GetDependentFilesVisitor::VisitType(Type*)
{
    return false;
}

bool GetDependentFilesVisitor::VisitArrayType(ArrayType*)
{
    return false;
}

bool GetDependentFilesVisitor::VisitStringType(StringType*)
{
    return false;
}

bool GetDependentFilesVisitor::VisitBoolType(BoolType*)
{
    return false;
}

#define QUOR_ASSETS_VISIT_NUMERIC_TYPE(T)                                                                    \
    bool GetDependentFilesVisitor::VisitNumericType(NumericType<T>*)                                         \
    {                                                                                                        \
        return false;                                                                                        \
    }
QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_TYPE)
#undef QUOR_ASSETS_VISIT_NUMERIC_TYPE

} // namespace QuorAssets2009
