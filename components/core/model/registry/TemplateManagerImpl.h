#pragma once

#include "foundation/Containers.h"
#include "foundation/FlatMap.h"
#include "foundation/sorted_named_vector.h"
#include "model/registry/FileIndex.h"
#include "model/registry/FileRings.h"
#include "model/registry/TypeList.h"
#include "model/types/ModelChange.h"
#include "model/types/ModelLinks.h"
#include "model/values/ValueBudget.h"
#include "platform/Platform.h"

#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/foundation/PacMan.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Property.h>

#include <algorithm>
#include <cstdint>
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

/// The lists of views or binding sets, each filed under its template.
template <class T>
using FiledLists = std::map<const Template*, sorted_named_vector<T>>;

/// The registered versions of `name` whose numbers lie in [low, high], in ascending order of number.
std::vector<std::pair<int, Template*>> VersionsOf(const TypeList<Template>& templates, std::string_view name,
                                                  int low, int high);

/// A property that a revived template kept, and the key of the file that is to define it again.
struct WaitingProperty
{
    std::string mFile;
    std::unique_ptr<Property> mProperty;
};

/// What a template's element named while it had no definition yet (see `TemplateManager::Impl::mReadAhead`):
/// the full names of those templates, and the place of the template among those noted so, which is the
/// order of reading.
/// The latest version number that the registered versions of one name share. It stands for all of them
/// while `mMembers` versions hold it (none lets go of it but by changing its key, leaving the registry or
/// going) and no other version of the name has come: a version that is registered, or renamed into the
/// name, takes the entry away. Each member's number is at most `mHighest`.
struct SharedLatestVersion
{
    std::shared_ptr<int> mVersion;
    long mMembers = 0;
    int mHighest = 0;

    bool StandsForAll() const { return mVersion && mVersion.use_count() - 1 == mMembers; }
};

struct ReadAhead
{
    std::uint64_t mOrder = 0;
    std::vector<std::string> mNames;
};

/// When each template was read, under its full name (see `TemplateManager::Impl::mReadOrder`).
using ReadOrder = FlatMap<std::string, std::uint64_t, StringHash, std::equal_to<>>;

/// A package whose template files are being loaded (see `TemplateManager::LoadPackage`).
struct PackageLoad;

/// A template file from its reading to the settling of the names it used (see `TemplateManager::LoadFile`).
struct TemplateFileReading;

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
    /// The same for a name in normal form already.
    void MarkNormalUnloaded(std::string_view normal);
    /// `file` as `MakeFileName` gives it; during a load the disk is asked once per name.
    std::shared_ptr<const std::string> NormalFileName(const char* file);
    void CreateAssetManager(TemplateManager* self);
    /// Deletes the items of `type` that the asset manager holds, after taking them out of both.
    void DeleteItemsHeldAsAssets(Enumeration* type);
    /// Deletes the views and binding sets filed under `type`, and their lists.
    void DeleteAnnotationsOf(const Template* type);
    /// Deletes what is filed under the address `type` when the template that it was filed under is gone:
    /// a template that the registry does not hold may be deleted by its owner, and another object may
    /// then be made at its address.
    void DropAnnotationsOfGone(const Template* type);
    /// Forgets the latest version number that the versions of `type`'s name share.
    void ForgetSharedLatestVersion(const Template& type);
    /// Gives every registered version of `name` up to `added`, which was just registered, the version of
    /// `added` as their latest; `shared` is the number that the other versions shared, if any.
    void RaiseLatestVersion(std::string_view name, Template& added, SharedLatestVersion* shared);
    void DeleteLODs();

    // Lookups by a name already measured: the public forms take a C string, and a name passed from one
    // to the next along the resolution is measured once.
    /// The latest registered version of the template of that name, or null.
    Template* TemplateNamed(std::string_view name) const;
    /// The registered type, enumeration or template of that name, or null.
    Type* TypeNamed(std::string_view name) const;
    /// What `ResolveLoadedType` finds for `name`.
    Type* ResolveLoaded(TemplateManager& self, std::string_view name);
    Type* ResolveLoaded(TemplateManager& self, std::string_view name, const Vector<String>* usings);

    /// What the registry's types report their changes to; made first, since every type added reports.
    std::shared_ptr<ModelChange> mChanges = std::make_shared<ModelChange>(true);
    TypeList<Template> mTemplates;
    TypeList<Enumeration> mEnumerations;
    TypeList<Type> mTypes;
    sorted_named_vector<LOD> mLODs;
    Template* mRoot = nullptr;
    FiledLists<BindingSet> mBindingSets;
    FiledLists<View> mViews;
    /// The template under whose address views or binding sets are filed; the link reads null once it is
    /// deleted.
    std::map<const Template*, Link<Template>> mAnnotated;
    /// The lower-cased names of the files that count as loaded.
    StringSet mLoadedFiles;
    PacMan mPacMan;
    ErrorManager* mErrorManager = nullptr;
    /// The copy of a source's error manager, which a copied registry owns.
    std::unique_ptr<ErrorManager> mOwnedErrorManager;
    std::unique_ptr<AssetManager, AssetManagerDeleter> mAssetManager;
    bool mLoading = false;
    /// The package loads that are running, innermost last.
    std::vector<PackageLoad*> mPackageLoads;
    /// Counts a load of a file, a template or a package while it runs. Over the outermost one the disk is
    /// taken not to change: the folders listed, the file names normalised and the names found undefined
    /// are kept until it ends.
    class LoadScope
    {
    public:
        explicit LoadScope(Impl& registry);
        LoadScope(const LoadScope&) = delete;
        LoadScope& operator=(const LoadScope&) = delete;
        ~LoadScope();

    private:
        Impl& mRegistry;
    };
    int mLoads = 0;
    /// What the values of the load that runs have built, and how many loads of this registry and of its
    /// asset manager run, one inside another: the outermost starts the count again.
    ValueBudget mLoadBudget{0, kMaxLoadElements};
    int mBudgetedLoads = 0;
    void BeginBudgetedLoad()
    {
        if (mBudgetedLoads++ == 0)
            mLoadBudget.mUsed = 0;
    }
    void EndBudgetedLoad() { --mBudgetedLoads; }
    /// The types of the values that copies of template versions made during the load left out, since
    /// they would have passed its budget; the reader that made the copy reports and clears them.
    std::vector<std::string> mRefusedCopies;
    /// How many template files are being read, one inside another, and how many have been read.
    int mFilesReading = 0;
    std::uint64_t mFilesRead = 0;
    /// The lower-cased names of the files whose last read failed, each with its number among the files
    /// read, so that a package load can tell which of its files failed while it ran, whoever read them.
    StringMap<std::uint64_t> mFailedReads;
    /// How many values that the readers put off until their file's types are known still wait; shared
    /// with each of them, since one may outlive the registry.
    std::shared_ptr<std::size_t> mDeferredValues = std::make_shared<std::size_t>(0);
    /// How many templates that an "extends" named ahead are still undefined; shared with each of them.
    /// While there are none, no template lacks what a definition still to come gives it.
    std::shared_ptr<std::size_t> mUndefinedAhead = std::make_shared<std::size_t>(0);
    /// The template files being read or settled, one inside another, innermost last.
    std::vector<TemplateFileReading*> mReadingFiles;
    /// The views and binding sets that each template file being read put off, by parser: the number of
    /// each among the file's, and the name of the template it names, which is not complete yet.
    std::unordered_map<const void*, std::vector<std::pair<std::size_t, std::string>>> mPutOffAnnotations;
    /// How many of them wait, once read, for the files around them to define their names.
    std::size_t mFilesWaitingForNames = 0;
    /// Of the templates asked about, whether a template named ahead of its definition is among them and
    /// their ancestors (see `IsUnfinished`); kept while the count of changes is `mUnfinishedChange`.
    std::unordered_map<const Template*, bool> mUnfinished;
    std::uint64_t mUnfinishedChange = 0;
    /// The line at which each placeholder of the files being read was made.
    FlatMap<const Type*, int> mPlaceholderLines;
    /// Whether reading `file` failed after `since` files had been read.
    bool FailedSince(const char* file, std::uint64_t since);
    /// The names that the files looked for found nothing, with the number of files read then. A name is
    /// not looked for again until another file has been read. Flat: a file may look for a name per type.
    FlatMap<std::string, std::uint64_t, StringHash, std::equal_to<>> mUnfoundNames;
    /// The normalised form of each file name given to a type, so that the disk is asked about a name once
    /// however many types the files define.
    StringMap<std::shared_ptr<const std::string>> mNormalFileNames;
    /// What the disk showed of the folders of the file names given to the registry's types outside a
    /// load, kept while each folder stays as it was.
    Platform::FolderListings mSpellings;
    /// What the types name the registry by; it goes from one state of the registry to the next, and turns
    /// null with the registry.
    std::shared_ptr<Registry::Handle> mHandle;
    FileIndex mFiles;
    /// Which files lead into one another through their templates' parents, for the saves; worked out again
    /// when the model or its filing has changed.
    FileRings mFileRings;
    /// The packages that each template file named in its "using" elements when it was last read, in the
    /// order read, under the file's key (`FileIndex::KeyOf`). Packages that use one another load in the
    /// order of these elements, and that order can decide what a file finds defined: a saved file names
    /// its packages in this order again.
    StringMap<std::vector<std::string>> mUsingsRead;
    /// The package that each template file's root element named when it was last read, under the file's
    /// key: a "using" of that package loads the file, whatever packages its inner elements switch to.
    StringMap<std::string> mPackagesRead;
    /// The full names of the types that each template file found, when it was last read, without a
    /// "using" of their package, under the file's key: those that it named before anything had defined
    /// them, found for it after it was read, and those of another package that it found defined already
    /// (a package that uses the file's own may be loading, some of its files read and some not). The file
    /// found them without such a "using": one at the top of the saved file for their sake would read the
    /// package's other files first. A type of the same package that the file names otherwise (one that
    /// code gave it) still needs its "using".
    StringMap<StringSet> mTypesFoundWithoutUsing;
    /// For each template whose element was read while templates that it names had no definition yet
    /// (only an "extends" had named them), those templates. What the template lists depends on what its
    /// ancestors held when it was read, and a type name finds the versions that exist then, so a saved
    /// file that holds both writes the template ahead of such a template again.
    StringMap<ReadAhead> mReadAhead;
    /// How many templates `mReadAhead` has noted, for the order in which they were read.
    std::uint64_t mReadAheadCount = 0;
    /// Under a template's full name, when its element was last read: the templates read before it, of
    /// its file or of another, were defined when it was read. A saved file writes a template that names
    /// one of its own read so after it again. Flat: it holds an entry for every template read.
    ReadOrder mReadOrder;
    std::uint64_t mTemplatesRead = 0;
    /// The array and reference types whose part went or was made null since the last unload, by address:
    /// one that has gone since is no longer registered (see `Registry::PartGone`).
    std::vector<const Type*> mPartless;
    /// Under a template's full name, the latest version that its versions share, so that a new version
    /// raises it for all of them at once.
    StringMap<SharedLatestVersion> mLatestVersions;
    /// The properties that revived templates kept, each waiting for its file to define it again, under
    /// its template's name, its own name and its version (see `Revival`).
    std::unordered_map<std::string, WaitingProperty> mWaitingProperties;
    /// The recycled templates that keep views or binding sets of their own file from before it was
    /// unloaded, under the file's key (see `Revival`).
    std::unordered_map<std::string, std::vector<Link<Template>>> mStaleAnnotated;
    /// While a recursive `UnloadTemplateFile` goes up through the files of parents, where each unload of
    /// a parent's file leaves the parents that it noted, for the outermost unload to go through next.
    std::vector<Link<Template>>* mParentsToUnload = nullptr;
};

/// The registry's data, for the model's links to it, which are not members.
struct TemplateManagerAccess
{
    using Data = TemplateManager::Impl;
    static Data& Of(TemplateManager& manager) { return *manager.mImpl; }
};

} // namespace QuorAssets2009
