#pragma once

#include "foundation/Containers.h"
#include "foundation/sorted_named_vector.h"
#include "model/registry/FileIndex.h"

#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/foundation/PacMan.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Property.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

/// More reference marks and dimensions than this after a type name make no type: a file cannot make the
/// registry build types without bound.
inline constexpr std::size_t kMaxDerivationSteps = 256;

/// Orders by `GetKey`, as unsigned bytes: the order of every container of the registry.
struct TypeKeyLess
{
    template <class T>
    bool operator()(const T* a, const T* b) const
    {
        return std::strcmp(a->GetKey(), b->GetKey()) < 0;
    }
};

/// A registry container, which can also put back in order an element whose key changed.
template <class T>
class KeyedList : public sorted_named_vector<T>
{
public:
    KeyedList() : sorted_named_vector<T>(false) {}

    /// Takes out this very object, found by its key (another may share the key after a rename), or by its
    /// address when its key changed without the container being told.
    bool Withdraw(const T* item)
    {
        auto& items = this->mItems;
        const auto [first, last] = std::equal_range(items.begin(), items.end(), item, TypeKeyLess());
        const auto at = std::find(first, last, item);
        if (at == last)
            return this->remove_item(item);
        items.erase(at);
        return true;
    }

    /// Moves `item` to where its key now belongs; nothing happens when it is not held. A renamed element
    /// may share its key with another, and then stands next to it.
    void Reposition(T* item)
    {
        auto& items = this->mItems;
        const auto at = std::find(items.begin(), items.end(), item);
        if (at == items.end())
            return;
        items.erase(at);
        items.insert(std::upper_bound(items.begin(), items.end(), item, TypeKeyLess()), item);
    }
};

/// The lists of views or binding sets, each filed under its template.
template <class T>
using FiledLists = std::map<const Template*, KeyedList<T>>;

/// The registered versions of `name` whose numbers lie in [low, high], in ascending order of number.
std::vector<std::pair<int, Template*>> VersionsOf(const KeyedList<Template>& templates, std::string_view name,
                                                  int low, int high);

/// A property that a revived template kept, and the key of the file that is to define it again.
struct WaitingProperty
{
    std::string mFile;
    std::unique_ptr<Property> mProperty;
};

/// A package whose template files are being loaded (see `TemplateManager::LoadPackage`).
struct PackageLoad;

/// Deletes the asset manager where its class is known.
struct AssetManagerDeleter
{
    void operator()(AssetManager* assets) const;
};

struct TemplateManager::Impl
{
    /// What a new registry holds: the root, the built-in types, the loader, the asset manager.
    void Install(TemplateManager& self);
    /// Adds independent copies of the types, enumerations and templates of `source` to a new registry.
    void CopyFrom(TemplateManager& self, const Impl& source);
    /// Deletes everything the registry owns and leaves it empty, without a root.
    void DeleteContents();
    /// Drops the registry's records of a type that has left its container: the file check, the manager.
    void Unregister(Type* type);
    void MarkUnloaded(const char* file);
    void CreateAssetManager(TemplateManager* self);
    /// Deletes the items of `type` that the asset manager holds, after taking them out of both.
    void DeleteItemsHeldAsAssets(Enumeration* type);
    /// Deletes the views and binding sets filed under `type`, and their lists.
    void DeleteAnnotationsOf(const Template* type);
    void DeleteLODs();

    KeyedList<Template> mTemplates;
    KeyedList<Enumeration> mEnumerations;
    KeyedList<Type> mTypes;
    KeyedList<LOD> mLODs;
    Template* mRoot = nullptr;
    FiledLists<BindingSet> mBindingSets;
    FiledLists<View> mViews;
    sorted_vector<std::string> mLoadedFiles;
    PacMan mPacMan;
    ErrorManager* mErrorManager = nullptr;
    /// The copy of a source's error manager, which a copied registry owns.
    std::unique_ptr<ErrorManager> mOwnedErrorManager;
    std::unique_ptr<AssetManager, AssetManagerDeleter> mAssetManager;
    bool mLoading = false;
    /// The package loads that are running, innermost last.
    std::vector<PackageLoad*> mPackageLoads;
    /// How many template files are being read, one inside another, and how many have been read.
    int mFilesReading = 0;
    std::uint64_t mFilesRead = 0;
    /// While files are read: the names that the files looked for found nothing, with the number of files
    /// read then. A name is not looked for again until another file has been read.
    StringMap<std::uint64_t> mUnfoundNames;
    FileIndex mFiles;
    /// The properties that revived templates kept, each waiting for its file to define it again, under
    /// its template's name, its own name and its version (see `Revival`).
    std::unordered_map<std::string, WaitingProperty> mWaitingProperties;
};

/// The registry's data, for the model's links to it, which are not members.
struct TemplateManagerAccess
{
    static TemplateManager::Impl& Of(TemplateManager& manager) { return *manager.mImpl; }
};

} // namespace QuorAssets2009
