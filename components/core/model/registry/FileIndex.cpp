#include "model/registry/FileIndex.h"

#include "foundation/Text.h"
#include "platform/AsciiCase.h"

#include <QuorAssets/foundation/FileNames.h>
#include <QuorAssets/model/types/Type.h>

#include <filesystem>
#include <optional>

namespace QuorAssets2009
{

std::string FileIndex::KeyOf(std::string_view fileName)
{
    return LowerCase(fileName);
}

void FileIndex::Add(Type* type)
{
    if (mKeys.contains(type))
        return Move(type);
    std::string store;
    File(type, LowerCase(ViewOf(type->GetFileName()), store));
}

void FileIndex::Remove(const Type* type)
{
    const auto filed = mKeys.find(type);
    if (filed == mKeys.end())
        return;
    Unfile(filed->second);
    mKeys.erase(filed);
}

void FileIndex::Move(Type* type)
{
    const auto filed = mKeys.find(type);
    if (filed == mKeys.end())
        return;
    std::string store;
    const std::string_view key = LowerCase(ViewOf(type->GetFileName()), store);
    if (*filed->second.mKey == key)
        return;
    Unfile(filed->second);
    mKeys.erase(filed);
    File(type, key);
}

const std::vector<Type*>* FileIndex::TypesOf(std::string_view key) const
{
    const auto types = mTypesByFile.find(key);
    return types == mTypesByFile.end() ? nullptr : &types->second;
}

std::size_t FileIndex::CountOf(std::string_view key) const
{
    const auto* types = TypesOf(key);
    return types ? types->size() : 0;
}

namespace
{

/// `key` as a path that is absolute and in normal form, relative ones taken against the folder that
/// `folder` gives: worked out only for those, since the current folder costs a look at the disk.
template <class Folder>
std::filesystem::path AbsoluteKey(std::string_view key, Folder folder)
{
    const std::filesystem::path path(key);
    return (path.is_absolute() ? path : folder() / path).lexically_normal();
}

/// Whether `key` names its file the one way that an absolute, normal name does, so that it matches a
/// name asked for exactly when it is that name's normal form.
bool IsRegular(std::string_view key)
{
    const std::filesystem::path path(key);
    return path.is_absolute() && path.lexically_normal().string() == key;
}

} // namespace

std::vector<Type*> FileIndex::TypesOfFile(std::string_view fileName) const
{
    return TypesOfNormalFile(MakeFileName(String(fileName)).View());
}

std::vector<Type*> FileIndex::TypesOfNormalFile(std::string_view normal) const
{
    // Keys and the name asked for are normal already: only the current folder needs the disk, and only
    // for a name or key that is relative.
    std::optional<std::filesystem::path> current;
    const auto folder = [&current]() -> const std::filesystem::path& {
        if (!current)
            current.emplace(KeyOf(MakeFileName(CurrentDirectory()).View()));
        return *current;
    };
    const std::filesystem::path wanted = AbsoluteKey(KeyOf(normal), folder);

    // A regular key is found by its spelling; only the others are worked out and compared.
    std::vector<std::string_view> keys;
    if (const auto regular = mTypesByFile.find(wanted.string()); regular != mTypesByFile.end())
        keys.push_back(regular->first);
    for (const std::string& key : mIrregularKeys)
        if (AbsoluteKey(key, folder) == wanted)
            keys.push_back(key);
    std::vector<Type*> found;
    for (const std::string_view key : keys)
        if (const auto* types = TypesOf(key))
            found.insert(found.end(), types->begin(), types->end());
    return found;
}

void FileIndex::File(Type* type, std::string_view key)
{
    ++mRevision;
    const auto list = ListOf(key);
    mKeys.insert_or_assign(type, Filed{&list->first, list->second.size()});
    list->second.push_back(type);
}

void FileIndex::Unfile(const Filed& filed)
{
    ++mRevision;
    const auto list = mTypesByFile.find(*filed.mKey);
    std::vector<Type*>& types = list->second;
    // The last of the list takes the place of the one that goes.
    if (filed.mIndex + 1 != types.size())
    {
        types[filed.mIndex] = types.back();
        mKeys.find(types[filed.mIndex])->second.mIndex = filed.mIndex;
    }
    types.pop_back();
    if (types.empty())
    {
        mIrregularKeys.erase(list->first);
        mTypesByFile.erase(list);
    }
}

FileIndex::Files::iterator FileIndex::ListOf(std::string_view key)
{
    const auto found = mTypesByFile.find(key);
    if (found != mTypesByFile.end())
        return found;
    // The types without a file name (the built-in ones, the root, those a client made) are of no file,
    // though their empty name would read as the current folder.
    if (!key.empty() && !IsRegular(key))
        mIrregularKeys.emplace(key);
    return mTypesByFile.try_emplace(std::string(key)).first;
}

} // namespace QuorAssets2009
