#include "model/registry/FileIndex.h"

#include "foundation/Text.h"

#include <QuorAssets/model/types/Type.h>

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
    const auto types = mTypesByFile.find(filed->second);
    types->second.erase(const_cast<Type*>(type));
    if (types->second.empty())
        mTypesByFile.erase(types);
    mKeys.erase(filed);
}

const std::unordered_set<Type*>* FileIndex::TypesOf(const std::string& key)
{
    const auto types = mTypesByFile.find(key);
    if (types == mTypesByFile.end())
        return nullptr;

    std::vector<Type*> moved;
    for (Type* type : types->second)
        if (KeyOf(type->GetFileName()) != key)
            moved.push_back(type);
    for (Type* type : moved)
    {
        Remove(type);
        Add(type);
    }

    const auto left = mTypesByFile.find(key);
    return left == mTypesByFile.end() ? nullptr : &left->second;
}

std::size_t FileIndex::CountOf(const std::string& key)
{
    const auto* types = TypesOf(key);
    return types ? types->size() : 0;
}

void FileIndex::File(Type* type, std::string key)
{
    mTypesByFile[key].insert(type);
    mKeys[type] = std::move(key);
}

} // namespace QuorAssets2009
