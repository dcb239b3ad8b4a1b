#include "model/registry/FileIndex.h"

#include "foundation/Text.h"

#include <QuorAssets/foundation/FileNames.h>
#include <QuorAssets/model/types/Type.h>

#include <filesystem>

namespace QuorAssets2009
{

std::string FileIndex::KeyOf(std::string_view fileName)
{
    return LowerCase(fileName);
}

void FileIndex::Add(Type* type)
{
    File(type, KeyOf(type->GetFileName()));
}

void FileIndex::Remove(const Type* type)
{
    const auto filed = mKeys.find(type);
    if (filed == mKeys.end())
        return;
    const auto types = mTypesByFile.find(*filed->second);
    types->second.erase(const_cast<Type*>(type));
    if (types->second.empty())
        mTypesByFile.erase(types);
    mKeys.erase(filed);
}

void FileIndex::Move(Type* type)
{
    if (mKeys.contains(type))
    {
        Remove(type);
        Add(type);
    }
}

const std::unordered_set<Type*>* FileIndex::TypesOf(const std::string& key) const
{
    const auto types = mTypesByFile.find(key);
    return types == mTypesByFile.end() ? nullptr : &types->second;
}

std::size_t FileIndex::CountOf(const std::string& key) const
{
    const auto* types = TypesOf(key);
    return types ? types->size() : 0;
}

std::vector<Type*> FileIndex::TypesOfFile(std::string_view fileName) const
{
    // Keys are normalised already, so that only the current folder and the name asked for need the disk.
    const std::filesystem::path folder(KeyOf(MakeFileName(CurrentDirectory()).View()));
    const auto absolute = [&folder](std::string_view key) {
        const std::filesystem::path path(key);
        return (path.is_absolute() ? path : folder / path).lexically_normal();
    };
    const std::filesystem::path wanted = absolute(KeyOf(MakeFileName(String(fileName)).View()));

    std::vector<std::string> keys;
    // The types without a file name (the built-in ones, the root, those a client made) are of no file,
    // though their empty name would read as the current folder.
    for (const auto& entry : mTypesByFile)
        if (!entry.first.empty() && absolute(entry.first) == wanted)
            keys.push_back(entry.first);
    std::vector<Type*> found;
    for (const std::string& key : keys)
        if (const auto* types = TypesOf(key))
            found.insert(found.end(), types->begin(), types->end());
    return found;
}

void FileIndex::File(Type* type, std::string key)
{
    const auto types = mTypesByFile.try_emplace(std::move(key)).first;
    types->second.insert(type);
    mKeys[type] = &types->first;
}

} // namespace QuorAssets2009
