#include "foundation/Text.h"
#include "foundation/sorted_vector.h"

#include <QuorAssets/foundation/LocalizedString.h>
#include <QuorAssets/foundation/String.h>

namespace QuorAssets2009
{

struct LocalizedString::Impl
{
    sorted_vector<String> mLanguages;
    std::vector<String> mTexts; ///< Parallel to the languages.
};

LocalizedString::LocalizedString() = default;

LocalizedString::LocalizedString(const LocalizedString& other)
{
    *this = other;
}

LocalizedString& LocalizedString::operator=(const LocalizedString& other)
{
    if (this != &other)
        mImpl = other.mImpl ? std::make_unique<Impl>(*other.mImpl) : nullptr;
    return *this;
}

LocalizedString::~LocalizedString() = default;

void LocalizedString::Add(const char* language, const char* text)
{
    if (!mImpl)
        mImpl = std::make_unique<Impl>();
    auto& [languages, texts] = *mImpl;

    std::size_t index = 0;
    if (text)
    {
        String copy(text); // It may point into the table.
        if (languages.add_unique(language, index))
            texts.insert(texts.begin() + index, std::move(copy));
        else
            texts[index] = std::move(copy);
    }
    else if (languages.find(language, index))
    {
        languages.erase(index);
        texts.erase(texts.begin() + index);
    }
}

void LocalizedString::Clear()
{
    mImpl.reset();
}

const char* LocalizedString::Get(const char* language) const
{
    if (!mImpl)
        return nullptr;
    const std::string_view code = ViewOf(language);
    for (const std::string_view candidate : {code, code.substr(0, code.find('_')), std::string_view()})
        if (std::size_t index = 0; mImpl->mLanguages.find(String(candidate), index))
            return mImpl->mTexts[index];
    return nullptr;
}

int LocalizedString::Size() const
{
    return mImpl ? static_cast<int>(mImpl->mTexts.size()) : 0;
}

const char* LocalizedString::GetLanguageAt(int index) const
{
    const String& language = mImpl->mLanguages[index];
    return language.Empty() ? nullptr : language.Data();
}

const char* LocalizedString::GetTextAt(int index) const
{
    return mImpl->mTexts[index];
}

} // namespace QuorAssets2009
