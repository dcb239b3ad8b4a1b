#include "foundation/ResourceManagerImpl.h"
#include "foundation/Text.h"

namespace QuorAssets2009
{

ResourceManager ResourceManager::sInstance;

ResourceManager::ResourceManager() : mImpl(std::make_unique<Impl>()) {}

ResourceManager::~ResourceManager() = default;

ResourceManager* ResourceManager::GetInstance()
{
    return &sInstance;
}

const char* ResourceManager::GetString(const char* text)
{
    return sInstance.DoGetString(text);
}

bool ResourceManager::LoadLanguage(const char* language)
{
    return sInstance.DoLoadLanguage(language);
}

void ResourceManager::SetResourcePath(const char* folder)
{
    sInstance.DoSetResourcePath(folder);
}

void ResourceManager::Destroy() {}

const char* ResourceManager::DoGetString(const char* text) const
{
    if (!text)
        return text;
    const auto entry = mImpl->mTable.find(std::string_view(text));
    return entry == mImpl->mTable.end() ? text : entry->second.c_str();
}

void ResourceManager::DoSetResourcePath(const char* folder)
{
    mImpl->mResourcePath = ViewOf(folder);
}

void ResourceManager::Add(const char* source, const char* translation)
{
    mImpl->mTable.insert_or_assign(std::string(ViewOf(source)), std::string(ViewOf(translation)));
}

} // namespace QuorAssets2009
