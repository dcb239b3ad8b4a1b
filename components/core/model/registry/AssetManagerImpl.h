#pragma once

#include "foundation/Containers.h"
#include "model/packages/PackageItemImpl.h"
#include "model/registry/AssetIndex.h"
#include "model/types/ModelLinks.h"

#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/foundation/PacMan.h>
#include <QuorAssets/model/registry/AssetManager.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

class IRelationValue;

/// One end of a relation value read from an asset file, resolved once the load that read it is over, so
/// that it may name an asset further down the file or in a later file of the package.
struct PendingRelationEnd
{
    std::string mAssetName;    ///< Of the asset that holds the relation value...
    const IAsset* mAsset;      ///< ...and the asset itself, which may be gone by then.
    IRelationValue* mRelation; ///< Inside that asset's value, unless it was replaced meanwhile.
    bool mSource;              ///< Else the target.
    std::string mPath;
    std::string mFileName; ///< Where the end was written, for the message when it names nothing.
    int mLine;
};

/// Holds the messages of the asset files that one load reads, and passes them on in the order of the
/// files and, within each, of the lines: the relation ends that the files name are settled when the load
/// ends, and their messages take their places among the others.
class LoadMessages : public IErrorListener
{
public:
    void OnError(int level, const char* source, int line, const char* message) override;
    /// Passes on what is held, to `next`, and forgets it.
    void PassOn(IErrorListener& next);
    bool IsEmpty() const { return mHeld.empty(); }

private:
    struct Held
    {
        std::size_t mFile;
        int mLevel;
        std::string mSource;
        int mLine;
        std::string mMessage;
    };
    std::vector<Held> mHeld;
    std::vector<std::string> mFiles;
};

struct AssetManager::Impl : ItemOwner
{
    using Entry = AssetIndex::Entry;
    /// Hashed, since resolving a path looks up each of its leading parts. `GetAssets` sorts the names when
    /// it lists them.
    using Table = AssetIndex;

    explicit Impl(TemplateManager* manager) : mTemplateManager(manager) {}

    /// The entry of this very asset: under its name, or under a former one. Null when it is not held.
    Table::Held* Find(const IAsset& asset);
    void Forget(PackageItem& item) override;

    /// The error manager that a load reports to: the attached one, or a new one that this manager owns.
    ErrorManager& ErrorManagerForLoading();

    /// Lasts as long as one load. When the outermost load of a nest ends, the relation ends it deferred
    /// are settled, and the packages read during it may be read again.
    class LoadScope
    {
    public:
        explicit LoadScope(AssetManager& manager);
        LoadScope(const LoadScope&) = delete;
        LoadScope& operator=(const LoadScope&) = delete;
        ~LoadScope();

    private:
        AssetManager& mManager;
    };

    /// The asset held under `name`, or null; nothing is read.
    IAsset* Held(std::string_view name) const;
    /// What `AssetManager::GetAsset` gives.
    IAsset* GetAsset(AssetManager& manager, std::string_view name);

    /// The number of leading elements of `path` that name a held asset, and that asset, trying the
    /// shortest part first; 0 and null when no leading part does. Nothing is read.
    std::pair<std::size_t, IAsset*> FindHeld(const PropertyPath& path) const;
    /// As `FindHeld`, but among the assets that `GetAsset` finds: each part is tried in turn, first only
    /// where that reads a package that no load has read yet, so that a path to an asset reads nothing
    /// twice; only when that finds nothing either is each part tried again, reading its package once
    /// more, as a miss of `GetAsset` does.
    std::pair<std::size_t, IAsset*> FindLoaded(AssetManager& manager, const PropertyPath& path);
    /// What `AssetManager::ResolveValue` gives, with the memory of the held asset that `path` found.
    IValue* ResolveValue(AssetManager& manager, const PropertyPath& path, Registry::FoundAsset& found);
    /// What `Registry::RememberedValue` gives.
    IValue* Remembered(const Registry::FoundAsset& found) const
    {
        // A remembered value comes only from one of the library's own assets (`StaysWhileTheValueDoes`),
        // which tells its owner, this manager, of each new value. Nothing else is read: a reference is
        // followed without touching the asset it names.
        return found.mValue && Knows(found) && found.mValues == mValueChanges ? found.mValue : nullptr;
    }
    void ValueChanged() override { ++mValueChanges; }

    /// Whether `found` was found among the assets that this manager holds now.
    bool Knows(const Registry::FoundAsset& found) const
    {
        return found.mStamp == mStamp && found.mManager == mIdentity;
    }
    /// After any change to the held assets.
    void Changed() { ++mStamp; }

    /// Reads the asset files of `package` unless the load under way has read it already: what a load
    /// misses in a package that it has read, or is reading, comes later in the load or not at all. A
    /// package that has no folder below any search path has nothing to read.
    void LoadPackage(std::string_view package);
    /// Whether the load under way found `package`, or a package that holds it, without a folder.
    bool IsKnownAbsent(std::string_view package) const;
    /// Resolves the deferred relation ends, those that the loads this causes defer included.
    void SettlePendingEnds(AssetManager& manager);

    std::vector<PendingRelationEnd> mPendingEnds;
    LoadMessages mLoadMessages;
    int mLoadDepth = 0;
    /// The packages read, each with a folder below a search path: those that have none read nothing and
    /// are not kept, so that a long path that names no asset costs no memory for each of its leading parts.
    std::set<std::string, std::less<>> mPackagesLoaded;     ///< During the load under way.
    std::set<std::string, std::less<>> mPackagesEverLoaded; ///< By any load so far.
    /// The last package that the load under way found without a folder: the packages inside it have none
    /// either, so the leading parts of one path ask the disk once, not once each.
    std::optional<std::string> mAbsentPackage;

    /// Whatever enters an asset here or takes one out calls `Changed`: references trust what they found
    /// in it for as long as `mStamp` stays.
    Table mAssets;
    /// What a reference keeps of this manager with what it found here: its own, so that stamps of two
    /// managers, each counting their own states, are never taken for each other.
    std::shared_ptr<const void> mIdentity = std::make_shared<const char>('\0');
    /// Differs from the stamp of every other state of this manager.
    std::uint64_t mStamp = 1;
    /// How many times an asset held here has been given another value or none. What a path to the whole
    /// of such an asset resolves to stays known while this count and `mStamp` stay. Each manager keeps
    /// its own count, so that registries on separate threads share nothing.
    std::uint64_t mValueChanges = 0;
    PacMan mPackageManager;
    TemplateManager* mTemplateManager;
    ErrorManager* mErrorManager = nullptr;
    std::unique_ptr<ErrorManager> mOwnedErrorManager; ///< Null unless `mErrorManager` was made here.
};

struct AssetManagerAccess
{
    static AssetManager::Impl& Of(AssetManager& manager) { return *manager.mImpl; }
};

} // namespace QuorAssets2009
