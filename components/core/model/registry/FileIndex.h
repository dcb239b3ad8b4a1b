#pragma once

#include "foundation/Containers.h"
#include "foundation/FlatMap.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
    /// Whether `type` is filed: whether the registry holds it.
    bool Holds(const Type* type) const { return mKeys.contains(type); }
    /// Files `type` anew under its current file name; nothing when it is not filed.
    void Move(Type* type);
    /// The key that `type` is filed under; null when it is not filed. The key stays while a type is
    /// filed under it.
    const std::string* FiledKey(const Type* type) const
    {
        const auto filed = mKeys.find(type);
        return filed == mKeys.end() ? nullptr : filed->second.mKey;
    }
    /// Calls `visit(key, types)` for each file, in no particular order.
    template <class Visit>
    void ForEachFile(Visit&& visit) const
    {
        for (const auto& [key, types] : mTypesByFile)
            visit(key, types);
    }
    /// How often a type was filed or taken out: what was worked out from the filing holds while it stays.
    std::uint64_t Revision() const { return mRevision; }
    /// The types of the file with that key, in no particular order; null when it has none.
    const std::vector<Type*>* TypesOf(std::string_view key) const;
    std::size_t CountOf(std::string_view key) const;
    /// The types of every file that `fileName` names, however it is spelt: relative or absolute, with
    /// "." and ".." or without, in any letter case. Relative names are taken against the current folder.
    /// Types without a file name belong to none.
    std::vector<Type*> TypesOfFile(std::string_view fileName) const;
    /// The same for a name in normal form already (as `MakeFileName` gives it), which is not worked out
    /// again.
    std::vector<Type*> TypesOfNormalFile(std::string_view normal) const;

private:
    /// Where a type is filed: the key, held by `mTypesByFile` as long as the type is filed there, and
    /// the type's place in that file's list.
    struct Filed
    {
        const std::string* mKey;
        std::size_t mIndex;
    };
    using Files = StringMap<std::vector<Type*>>;

    void File(Type* type, std::string_view key);
    /// Takes `type`, filed at `filed`, out of its file's list, and the list out when it is left empty.
    void Unfile(const Filed& filed);
    /// The list of the file with that key, made when there is none.
    Files::iterator ListOf(std::string_view key);

    Files mTypesByFile;
    /// The keys of `mTypesByFile`, but the empty one, that are not absolute or not in normal form: only
    /// these are worked out again to find the files that a name means.
    StringSet mIrregularKeys;
    FlatMap<const Type*, Filed> mKeys;
    std::uint64_t mRevision = 0;
};

} // namespace QuorAssets2009
