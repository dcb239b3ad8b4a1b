#pragma once

#include "foundation/Containers.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace QuorAssets2009
{

class Type;

/// Which registered types belong to which template file, so that neither the file check after a removal
/// nor a type's move to another file walks the whole registry.
///
/// A type is filed under its file name in lower case. A registered type that moves to another file says
/// so (`Move`) before anything asks for the types of either file.
class FileIndex
{
public:
    FileIndex() = default;
    /// Not copied: it points into its own map.
    FileIndex(const FileIndex&) = delete;
    FileIndex& operator=(const FileIndex&) = delete;
    FileIndex(FileIndex&&) = default;
    FileIndex& operator=(FileIndex&&) = default;

    /// What file names are compared by: the normalised name without regard to letter case.
    static std::string KeyOf(std::string_view fileName);

    void Add(Type* type);
    void Remove(const Type* type);
    /// Files `type` anew under its current file name; nothing when it is not filed.
    void Move(Type* type);
    /// The types of the file with that key; null when it has none.
    const std::unordered_set<Type*>* TypesOf(std::string_view key) const;
    std::size_t CountOf(std::string_view key) const;
    /// The types of every file that `fileName` names, however it is spelt: relative or absolute, with
    /// "." and ".." or without, in any letter case. Relative names are taken against the current folder.
    /// Types without a file name belong to none.
    std::vector<Type*> TypesOfFile(std::string_view fileName) const;

private:
    void File(Type* type, std::string_view key);
    /// The list of the file with that key, made when there is none.
    StringMap<std::unordered_set<Type*>>::iterator ListOf(std::string_view key);

    StringMap<std::unordered_set<Type*>> mTypesByFile;
    /// The key that each type is filed under, held by `mTypesByFile` as long as the type is filed there.
    std::unordered_map<const Type*, const std::string*> mKeys;
};

} // namespace QuorAssets2009
