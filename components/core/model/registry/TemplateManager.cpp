#include "foundation/Containers.h"
#include "foundation/SpelledFileNames.h"
#include "foundation/Text.h"
#include "model/registry/TemplateManagerImpl.h"
#include "model/types/TemplateImpl.h"
#include "model/types/TypeKinds.h"
#include "model/types/TypeWalk.h"

#include <QuorAssets/foundation/FileNames.h>
#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/ScalarTypes.h>
#include <QuorAssets/model/types/Template.h>

#include <algorithm>
#include <functional>

namespace QuorAssets2009
{

namespace
{

/// Puts `type` into `list` and gives it `manager`, unless it has a registry or its key is taken.
template <class T>
bool Register(TypeList<T>& list, T* type, TemplateManager* manager, FileIndex& files)
{
    if (!type || type->GetTemplateManager() || !list.add_unique(type))
        return false;
    type->SetTemplateManager(manager);
    files.Add(type);
    // An array or reference type without a part is one that unloading a file may remove.
    if (const auto* array = As<ArrayType>(type); array && !array->GetContentType())
        Registry::PartGone(manager, type);
    if (const auto* reference = As<ReferenceType>(type); reference && !reference->GetReferencedType())
        Registry::PartGone(manager, type);
    return true;
}

/// Takes this very object out of `list`: after a rename, another may have its key.
template <class T>
bool Withdraw(TypeList<T>& list, const T* type, const TemplateManager* manager)
{
    return type && type->GetTemplateManager() == manager && list.Withdraw(type);
}

template <class T>
bool VisitAll(const TypeList<T>& list, ITypeVisitor* visitor)
{
    if (!visitor)
        return false;
    for (T* type : list)
        if (!type->Visit(visitor))
            return false;
    return true;
}

} // namespace

TemplateManager::TemplateManager() : mImpl(std::make_unique<Impl>())
{
    mImpl->mHandle = std::make_shared<Registry::Handle>(Registry::Handle{this});
    mImpl->Install(*this);
}

void TemplateManager::Impl::Install(TemplateManager& self)
{
    auto root = std::make_unique<Template>("Object", 1);
    Register(mTemplates, root.get(), &self, mFiles);
    mRoot = root.release();

    const auto builtIn = [&self](Type* type) {
        std::unique_ptr<Type> owner(type);
        if (self.AddType(type))
            static_cast<void>(owner.release());
    };
    builtIn(new BoolType("BOOL", 1));
    builtIn(new NumericType<signed char>("INT8", 1));
    builtIn(new NumericType<unsigned char>("UINT8", 1));
    builtIn(new NumericType<short>("INT16", 2));
    builtIn(new NumericType<unsigned short>("UINT16", 2));
    builtIn(new NumericType<int>("INT32", 4));
    builtIn(new NumericType<unsigned int>("UINT32", 4));
    builtIn(new NumericType<std::int64_t>("INT64", 8));
    builtIn(new NumericType<std::uint64_t>("UINT64", 8));
    builtIn(new NumericType<float>("FLOAT", 4));
    builtIn(new NumericType<double>("DOUBLE", 8));
    builtIn(new StringType("VOID", 4));
    builtIn(new StringType("STRING", 4));

    mPacMan.RegisterFileLoader("template", &self);
    CreateAssetManager(&self);
}

TemplateManager::~TemplateManager()
{
    mImpl->DeleteContents();
    // A type that the registry never held may still name it.
    mImpl->mHandle->mRegistry = nullptr;
}

void TemplateManager::Impl::DeleteContents()
{
    mAssetManager.reset();
    mWaitingProperties.clear();
    mStaleAnnotated.clear();

    // In no particular order: the registry goes as a whole. The lists of children go first, so that no
    // template that goes has a child to hand the root to, nor a long list to be found in; then each
    // template goes at once, while what it is made of is still at hand. A child that another registry
    // holds, or none, stays: it lets go of its parent as it would of any other that is deleted.
    std::vector<Template*> templates = mTemplates.TakeAll();
    // By address: the templates and what they are made of then go in about the order in which they were
    // allocated, so that the walk reads memory forwards rather than all over the heap.
    std::sort(templates.begin(), templates.end(), std::less<>());
    mRoot = nullptr;
    for (Template* type : templates)
        for (const Link<Template>& child : ImplOf(*type).mChildren.Take())
            if (child && child->GetTemplateManager() != type->GetTemplateManager())
                child->RemoveParent(type);
    for (Template* type : templates)
    {
        DeleteAnnotationsOf(type);
        type->SetTemplateManager(nullptr);
        delete type;
    }
    // Views and binding sets may be filed under a template that was never registered.
    while (!mViews.empty())
        DeleteAnnotationsOf(mViews.begin()->first);
    while (!mBindingSets.empty())
        DeleteAnnotationsOf(mBindingSets.begin()->first);

    for (Enumeration* type : mEnumerations.TakeAll())
        delete type;
    for (Type* type : mTypes.TakeAll())
        delete type;
    DeleteLODs();
    mFiles = FileIndex();
}

TemplateManager::Impl::LoadScope::LoadScope(Impl& registry) : mRegistry(registry)
{
    mRegistry.BeginBudgetedLoad();
    if (mRegistry.mLoads++ == 0)
        mRegistry.mPacMan.KeepFolderListings(true);
}

TemplateManager::Impl::LoadScope::~LoadScope()
{
    mRegistry.EndBudgetedLoad();
    if (--mRegistry.mLoads > 0)
        return;
    mRegistry.mUnfoundNames = {};
    mRegistry.mNormalFileNames.clear();
    mRegistry.mPacMan.KeepFolderListings(false);
}

std::shared_ptr<const std::string> TemplateManager::Impl::NormalFileName(const char* file)
{
    if (mLoads == 0)
    {
        // Outside a load the disk may have changed since the last name.
        mSpellings.Recheck();
        return std::make_shared<const std::string>(MakeFileName(file, mSpellings).View());
    }
    const std::string_view name = ViewOf(file);
    auto known = mNormalFileNames.find(name);
    if (known == mNormalFileNames.end())
        known = mNormalFileNames.emplace(name, std::make_shared<const std::string>(MakeFileName(file).View()))
                    .first;
    return known->second;
}

TemplateManager* TemplateManager::Clone() const
{
    return new TemplateManager(*this);
}

void TemplateManager::Impl::ForgetSharedLatestVersion(const Template& type)
{
    if (mLatestVersions.empty())
        return;
    if (const auto found = mLatestVersions.find(ViewOf(type.GetFullName())); found != mLatestVersions.end())
        mLatestVersions.erase(found);
}

bool TemplateManager::AddTemplate(Template* type)
{
    if (!Register(mImpl->mTemplates, type, this, mImpl->mFiles))
        return false;
    // Another version of the name does not share the latest version number that the others hold.
    mImpl->ForgetSharedLatestVersion(*type);
    // What the registry saves and unloads under a template it holds is then that template's own.
    mImpl->DropAnnotationsOfGone(type);
    if (type->GetParentCount() == 0)
        type->AddParent(mImpl->mRoot);
    return true;
}

bool TemplateManager::AddEnumeration(Enumeration* type)
{
    return Register(mImpl->mEnumerations, type, this, mImpl->mFiles);
}

bool TemplateManager::AddType(Type* type)
{
    if (auto* record = dynamic_cast<Template*>(type))
        return AddTemplate(record);
    if (auto* enumeration = dynamic_cast<Enumeration*>(type))
        return AddEnumeration(enumeration);
    if (!Register(mImpl->mTypes, type, this, mImpl->mFiles))
        return false;
    // Shared by its users until now: from here on the registry deletes it, and their links do not.
    Anchor::Unshare(*type);
    return true;
}

bool TemplateManager::RemoveTemplate(Template* type)
{
    // The root lives as long as the registry: every template without parents is given it.
    if (type == mImpl->mRoot || !Withdraw(mImpl->mTemplates, type, this))
        return false;
    ImplOf(*type).KeepOwnLatestVersion();
    mImpl->DeleteAnnotationsOf(type);
    mImpl->Unregister(type);
    return true;
}

bool TemplateManager::RemoveEnumeration(Enumeration* type)
{
    if (!Withdraw(mImpl->mEnumerations, type, this))
        return false;
    mImpl->DeleteItemsHeldAsAssets(type);
    mImpl->Unregister(type);
    return true;
}

bool TemplateManager::RemoveType(Type* type)
{
    if (auto* record = dynamic_cast<Template*>(type))
        return RemoveTemplate(record);
    if (auto* enumeration = dynamic_cast<Enumeration*>(type))
        return RemoveEnumeration(enumeration);
    if (!Withdraw(mImpl->mTypes, type, this))
        return false;
    mImpl->Unregister(type);
    return true;
}

void TemplateManager::Impl::Unregister(Type* type)
{
    // The stored name is normalised already: the file system need not be asked about it again.
    const std::string key = FileIndex::KeyOf(type->GetFileName());
    mFiles.Remove(type);
    if (mFiles.CountOf(key) == 0)
        mLoadedFiles.erase(key);
    type->SetTemplateManager(nullptr);
}

void TemplateManager::UpdateContainer(Type* type)
{
    if (auto* record = dynamic_cast<Template*>(type))
        mImpl->mTemplates.Reposition(record);
    else if (auto* enumeration = dynamic_cast<Enumeration*>(type))
        mImpl->mEnumerations.Reposition(enumeration);
    else
        mImpl->mTypes.Reposition(type);
}

Type* TemplateManager::GetType(const char* name)
{
    return mImpl->mTypes.get(ViewOf(name));
}

Type* TemplateManager::GetTypeAt(std::size_t index) const
{
    return index < mImpl->mTypes.size() ? mImpl->mTypes[index] : nullptr;
}

std::size_t TemplateManager::GetTypeCount() const
{
    return mImpl->mTypes.size();
}

Enumeration* TemplateManager::GetEnumeration(const char* name) const
{
    return mImpl->mEnumerations.get(ViewOf(name));
}

Enumeration* TemplateManager::GetEnumerationAt(std::size_t index) const
{
    return index < mImpl->mEnumerations.size() ? mImpl->mEnumerations[index] : nullptr;
}

std::size_t TemplateManager::GetEnumerationCount() const
{
    return mImpl->mEnumerations.size();
}

Template* TemplateManager::GetTemplateAt(std::size_t index) const
{
    return index < mImpl->mTemplates.size() ? mImpl->mTemplates[index] : nullptr;
}

std::size_t TemplateManager::GetTemplateCount() const
{
    return mImpl->mTemplates.size();
}

Type* TemplateManager::Impl::TypeNamed(std::string_view name) const
{
    if (Type* type = mTypes.get(name))
        return type;
    if (Enumeration* type = mEnumerations.get(name))
        return type;
    return TemplateNamed(name);
}

Type* TemplateManager::GetTypeFromName(const char* name)
{
    return mImpl->TypeNamed(ViewOf(name));
}

std::size_t TemplateManager::GetTypesByFileName(const char* file, Vector<Type*>* out, bool load)
{
    const String normalised(std::string_view(*mImpl->NormalFileName(file)));
    if (load)
        LoadFile(normalised);

    const auto* types = mImpl->mFiles.TypesOf(FileIndex::KeyOf(normalised.View()));
    if (!types)
        return 0;
    if (out)
    {
        // The order of the walk that this index saves: the other types, the templates, the enumerations,
        // each in key order.
        struct Entry
        {
            int mRank;
            std::string_view mKey;
            Type* mType;
        };
        std::vector<Entry> sorted;
        sorted.reserve(types->size());
        for (Type* type : *types)
        {
            const int rank = dynamic_cast<const Template*>(type)      ? 1
                             : dynamic_cast<const Enumeration*>(type) ? 2
                                                                      : 0;
            sorted.push_back({rank, type->GetKey(), type});
        }
        std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
            return a.mRank != b.mRank ? a.mRank < b.mRank : a.mKey < b.mKey;
        });
        out->Allocate(out->GetCount() + sorted.size());
        for (const Entry& entry : sorted)
            out->Add(entry.mType);
    }
    return types->size();
}

Template* TemplateManager::GetRoot()
{
    return mImpl->mRoot;
}

AssetManager* TemplateManager::GetAssetManager() const
{
    return mImpl->mAssetManager.get();
}

ErrorManager* TemplateManager::GetErrorManager()
{
    return mImpl->mErrorManager;
}

void TemplateManager::SetErrorManager(ErrorManager* errorManager)
{
    mImpl->mErrorManager = errorManager;
}

bool TemplateManager::UsesType(Type* type, const char* file)
{
    const auto anyUses = [&](const auto& list) {
        return std::any_of(list.begin(), list.end(),
                           [&](const Type* user) { return user->UsesType(type, file); });
    };
    // One walk for all, so that what two types lead to alike is answered once.
    return Walk<UsesTypeQuestion, bool>::Within([&] {
        return anyUses(mImpl->mTemplates) || anyUses(mImpl->mEnumerations) || anyUses(mImpl->mTypes);
    });
}

bool TemplateManager::VisitTypes(ITypeVisitor* visitor)
{
    return VisitAll(mImpl->mTypes, visitor);
}

bool TemplateManager::VisitTemplates(ITypeVisitor* visitor)
{
    return VisitAll(mImpl->mTemplates, visitor);
}

bool TemplateManager::VisitEnumerations(ITypeVisitor* visitor)
{
    return VisitAll(mImpl->mEnumerations, visitor);
}

void TemplateManager::MarkTemplateFileAsLoaded(const char* file)
{
    mImpl->mLoadedFiles.insert(std::string(MakeFileNameToLower(file).View()));
}

void TemplateManager::MarkTemplateFileAsUnloaded(const char* file)
{
    mImpl->MarkUnloaded(file);
}

void TemplateManager::Impl::MarkUnloaded(const char* file)
{
    mLoadedFiles.erase(std::string(MakeFileNameToLower(file).View()));
}

void TemplateManager::Impl::MarkNormalUnloaded(std::string_view normal)
{
    mLoadedFiles.erase(FileIndex::KeyOf(normal));
}

bool TemplateManager::AddSearchPath(const char* path, bool)
{
    return mImpl->mPacMan.AddSearchPath(path);
}

bool TemplateManager::RemoveSearchPath(const char* path, bool)
{
    return mImpl->mPacMan.RemoveSearchPath(path);
}

const char* TemplateManager::GetSearchPathAt(std::size_t index)
{
    return mImpl->mPacMan.GetSearchPathAt(index);
}

std::size_t TemplateManager::GetSearchPathCount()
{
    return mImpl->mPacMan.GetSearchPathCount();
}

std::size_t TemplateManager::EnumeratePackages(bool loadedOnly, Vector<String>& packages)
{
    return mImpl->mPacMan.EnumeratePackages(loadedOnly, packages);
}

std::size_t TemplateManager::EnumerateFilesInPackage(const char* package, Vector<String>& files,
                                                     const char* extension) const
{
    return mImpl->mPacMan.EnumerateFilesInPackage(package, files, extension) ? 1 : 0;
}

} // namespace QuorAssets2009
