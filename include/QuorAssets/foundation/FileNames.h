#pragma once

#include <QuorAssets/foundation/String.h>
#include <QuorAssets/foundation/Vector.h>

/// File and folder names cross these functions as NUL-terminated byte strings in the system's narrow
/// encoding. A null name counts as empty; the lists they fill must not be null. None of them reports a
/// message or throws for a failure of the file system: it gives false, or an empty or unchanged name.
/// Joined paths get the system's separator: '\' on Windows, where '/' separates too, and '/' elsewhere.
namespace QuorAssets2009
{

/// What `ReadFolder` lists, as bits.
enum EntryType
{
    kFiles = 1, ///< every entry that is not a folder
    kFolders = 2,
    kFilesAndFolders = 3,
};

/// The one form in which the library stores and compares a file or folder name, so that two ways of
/// writing a name give the same text:
/// - one final '/' or '\' is dropped, unless it is the root folder itself; on Windows every '/' becomes
///   '\';
/// - "." elements go, and so does a name followed by "..", without looking at the disk; what is left of
///   a relative path stays relative, and a name that comes to nothing becomes "." (the empty name stays
///   empty);
/// - the existing leading part takes its spelling on disk: on Windows its long form, elsewhere each
///   element that does not exist as written becomes the entry that matches it without regard to ASCII
///   case. The rest stays as written.
QUOR_ASSETS_API String MakeFileName(const char* path);
/// `MakeFileName` with every ASCII letter in lower case. Only for comparing: the result need not be on
/// disk, so open the file by its `MakeFileName`.
QUOR_ASSETS_API String MakeFileNameToLower(const char* path);
/// The normalised `folder` with `file` appended as it is (see `AppendElementToPath`).
QUOR_ASSETS_API String MakeFileName(const char* folder, const char* file);
/// Copies `MakeFileName(folder, file)`, or `MakeFileName(folder)` when `file` is null, with its NUL into
/// `out`. Nothing bounds the copy: `out` must have room for the whole name.
QUOR_ASSETS_API void MakeFileName(const char* folder, const char* file, char* out);

/// `path`, as it is, joined with `element`: an empty element changes nothing; a separator goes between
/// them unless `path` is empty, ends with one (or, on Windows, with the ':' of a drive) or `element`
/// starts with one.
QUOR_ASSETS_API String AppendElementToPath(const char* path, const char* element);
/// The last element of the normalised path without the text from its last '.' on: "a/b.c.d" gives
/// "b.c"; "." and ".." stay as they are.
QUOR_ASSETS_API String BaseFileName(const char* path);
/// Appends the elements of `path` to `out` in order, without the root folder; a drive such as "C:" is an
/// element. True when `out` then holds at least one element, counting those that it held before.
QUOR_ASSETS_API bool SplitFilename(const char* path, Vector<String>* out);
/// The position just after the last '.' of `name`, wherever it stands; 0 when there is no '.' or only
/// one at the start.
QUOR_ASSETS_API int GetFileExtensionPos(const char* name);
/// True when the extension of the last element ("." and all that follows the last '.'; none for "." and
/// "..") is `extension`, with or without its '.'. Letter case counts.
QUOR_ASSETS_API bool FileHasExtension(const char* path, const char* extension);

/// Something exists at `path`; links are followed.
QUOR_ASSETS_API bool FileExists(const char* path);
/// `a` and `b` name one existing object of the file system.
QUOR_ASSETS_API bool EquivalentFiles(const char* a, const char* b);
/// Removes the file or empty folder at `path`. False when nothing was there or it could not be removed.
QUOR_ASSETS_API bool DeletesFile(const char* path);
/// The process's current folder; empty when the system cannot tell.
QUOR_ASSETS_API String CurrentDirectory();
/// Creates every missing folder of `path`, taken against the current folder when relative. True when the
/// whole path is a folder at the end; a folder that could not be created stops the walk, and those
/// created before it stay.
QUOR_ASSETS_API bool MakeFolder(const char* path);
/// Makes sure that a file can be written at `path`: true when `path` is a folder, otherwise
/// `MakeFolder` of the folder that holds it.
QUOR_ASSETS_API bool ValidatePath(const char* path);
/// Appends to `out` the name (`folder` joined with the entry) of each entry of `folder` that `types`
/// selects, in the system's listing order, testing entries through links. With `recursive`, each
/// sub-folder's own entries follow it; a linked folder that leads back to one being listed is listed but
/// not entered again. False, with nothing appended, when `folder` is not a folder or cannot be read; a
/// sub-folder that cannot be read adds what could be read of it.
QUOR_ASSETS_API bool ReadFolder(const char* folder, bool recursive, Vector<String>* out, EntryType types);

/// A copy with the ASCII letters in lower case.
QUOR_ASSETS_API String ToLowerCase(const String& text);
/// Writes the lower-case copy of `text` to `*out`, or lower-cases `text` itself when `out` is null.
QUOR_ASSETS_API void ToLowerCase(String& text, String* out);

} // namespace QuorAssets2009
