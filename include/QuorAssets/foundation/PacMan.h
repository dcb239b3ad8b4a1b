#pragma once

#include <QuorAssets/foundation/IFileLoader.h>
#include <QuorAssets/foundation/String.h>
#include <QuorAssets/foundation/Vector.h>

#include <cstddef>
#include <memory>

namespace QuorAssets2009
{

/// Maps dotted package names onto folders below an ordered list of search paths, and hands each file it
/// finds there to the loader registered for the file's extension. The package a.b is the folder a/b
/// below a search path (with the system's separator); the item a.b.Name of kind ext is the file
/// a/b/Name.ext. Folders and files match their names without regard to ASCII case, and a loader
/// receives a file's name as it is spelt on disk.
///
/// A package or item name that starts with '.' or holds '/', '\' or ':' could lead outside the search
/// paths (or the current folder), so nothing is loaded or listed for it.
///
/// The loaders stay their owners'; each must outlive its registration. A loader may call back into the
/// package manager while it loads. Not copied: it stands for the loaders registered with it.
class QUOR_ASSETS_API PacMan
{
public:
    PacMan();
    PacMan(const PacMan&) = delete;
    PacMan& operator=(const PacMan&) = delete;
    /// Forgets everything; deletes no loader.
    virtual ~PacMan();

    /// Appends the normalised `folder` (`MakeFileName`), ending in a separator unless it is empty. False,
    /// and nothing changes, when a search path equal to it without regard to letter case is there.
    bool AddSearchPath(const char* folder);
    /// Removes the first search path equal to the normalised `folder` without regard to letter case.
    bool RemoveSearchPath(const char* folder);
    std::size_t GetSearchPathCount() const;
    /// The search path at `index` with its final separator, or null past the end. Valid until
    /// the search paths change.
    const char* GetSearchPathAt(std::size_t index) const;

    /// Maps `extension` (without its dot; letter case counts) to `loader`. False, and the old mapping
    /// stays, when `extension` has a loader already or `loader` is null.
    bool RegisterFileLoader(const char* extension, IFileLoader* loader);
    /// False when `extension` had no loader.
    bool UnregisterFileLoader(const char* extension);

    /// Gives `fileName` to the loader of its extension: the text after its last '.', or the whole name
    /// when it has no '.' past its first character. False when there is no such loader.
    bool LoadFile(const char* fileName);

    /// Loads every file with `extension` (every file when it is null) in the package's folder below each
    /// search path, in order. True when the folder was found below at least one search path and every
    /// file loaded, and also when there is no search path at all; a folder of the package that cannot be
    /// read fails it.
    bool LoadPackage(const char* package, const char* extension);
    /// Loads the file of `item` with `extension`: below each search path in order, first directly, then
    /// below the folder of each package in `usings` (which may be null); without search paths, below the
    /// current folder. The first file that loads ends the search: true. Only files on disk are offered to
    /// a loader.
    bool LoadPackagedItem(const char* item, const char* extension, const Vector<String>* usings);

    /// From `KeepFolderListings(true)` until `KeepFolderListings(false)`, `LoadPackagedItem` reads each
    /// folder it looks in once and finds files in what it read: for a run of loads during which the files
    /// on disk are taken not to change. The answers are those the disk gave when first asked. A later run
    /// uses the listings again for the folders whose status shows no change since they were read.
    void KeepFolderListings(bool keep);

    /// Appends the name of each file with `extension` (each file when it is null) in the package's folder
    /// below every search path. True when the folder was read below at least one search path.
    bool EnumerateFilesInPackage(const char* package, Vector<String>& files, const char* extension) const;
    /// Appends the dotted name of every folder below each search path, each package before those inside
    /// it, and returns their number. With `loadedOnly`, the packages recorded as loaded instead: none,
    /// since `LoadPackage` reads a package's folders again on every call.
    std::size_t EnumeratePackages(bool loadedOnly, Vector<String>& packages) const;

    /// Sets `fileName` to the first search path followed by the relative name of `item` (see
    /// `GetRelativeFileName`). False, and nothing changes, when there is no search path or `item` is
    /// empty. Whether the file exists is not asked.
    bool GetAbsoluteFileName(const char* item, const char* extension, String& fileName) const;
    /// Appends to `fileName` the relative name of `item`: each '.' as a separator, then '.' and
    /// `extension`. False, with nothing appended, when `item` is empty.
    bool GetRelativeFileName(const char* item, const char* extension, String& fileName) const;
    /// Sets `item` to `fileName` with each separator as '.'; a relative file name gives the item's dotted
    /// name followed by '.' and the extension. False, with `item` empty, when `fileName` is empty.
    bool GetItemName(const char* fileName, String& item) const;

protected:
    /// Loads every file with `extension` (every file when it is null) directly in `folder`, in listing
    /// order. False when the folder cannot be read or a load failed.
    bool LoadFolder(const char* folder, const char* extension);
    /// Appends the dotted name (relative to `searchPath`) of every folder below `searchPath` followed by
    /// `relative`, each before those inside it, and returns their number.
    std::size_t EnumeratePackages(const char* searchPath, const char* relative,
                                  Vector<String>& packages) const;

private:
    struct QUOR_ASSETS_LOCAL Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace QuorAssets2009
