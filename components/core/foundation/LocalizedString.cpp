/*
 * Keeps one text per language in two parallel vectors sorted by language, and looks a text up from
 * the most exact language to the least: the whole code, the part before its first underscore, then
 * the entry with the empty language. The vectors are made by the first `Add` and dropped by
 * `Clear`; without them `Size` is 0 and `Get` returns null.
 */
#include "foundation/Text.h"
#include "foundation/sorted_vector.h"

#include <QuorAssets/foundation/LocalizedString.h>
#include <QuorAssets/foundation/String.h>

namespace QuorAssets2009
{

struct LocalizedString::Impl
{
    /// The text of `language` alone, or null.
    const char* Find(std::string_view language) const
    {
        std::size_t index = 0;
        return mLanguages.find(String(language), index) ? mTexts[index].Data() : nullptr;
    }

    sorted_vector<String> mLanguages; ///< The default entry, when there is one, comes first.
    std::vector<String> mTexts;       ///< Parallel to the languages.
};

LocalizedString::LocalizedString() = default;

LocalizedString::LocalizedString(const LocalizedString& other)
{
    *this = other;
}

LocalizedString& LocalizedString::operator=(const LocalizedString& other)
{
    // The copy is complete before the old data is released, so a copy that throws leaves this
    // object as it was.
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
        // Both vectors change at the same index, or languages and texts would no longer pair up.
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
    if (const char* text = mImpl->Find(code))
        return text;
    if (code.empty())
        return nullptr;
    // For "fr_CA" this second search is for "fr".
    if (const std::size_t underscore = code.find('_'); underscore != code.npos)
        if (const char* text = mImpl->Find(code.substr(0, underscore)))
            return text;
    return mImpl->Find({});
}

int LocalizedString::Size() const
{
    return mImpl ? static_cast<int>(mImpl->mTexts.size()) : 0;
}

const char* LocalizedString::GetLanguageAt(int index) const
{
    // `index` must lie between 0 and `Size() - 1`.
    const String& language = mImpl->mLanguages[index];
    return language.Empty() ? nullptr : language.Data();
}

const char* LocalizedString::GetTextAt(int index) const
{
    return mImpl->mTexts[index];
}

} // namespace QuorAssets2009
