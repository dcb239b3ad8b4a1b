#pragma once

#include <QuorAssets/Export.h>

#include <memory>

namespace QuorAssets2009
{

/// Texts by language code, in the order of the codes. The empty code, or null, is the default entry.
class QUOR_ASSETS_API LocalizedString
{
public:
    LocalizedString();
    LocalizedString(const LocalizedString& other);
    LocalizedString& operator=(const LocalizedString& other);
    ~LocalizedString();

    /// Sets the text of `language`; a null text removes its entry.
    void Add(const char* language, const char* text);
    void Clear();

    /// The text for "fr_CA" is that of "fr_CA", else of "fr", else the default entry, else null.
    /// It is valid until the table changes.
    const char* Get(const char* language) const;

    int Size() const;
    /// Null for the default entry. The index is not checked.
    const char* GetLanguageAt(int index) const;
    const char* GetTextAt(int index) const;

private:
    struct QUOR_ASSETS_LOCAL Impl;
    std::unique_ptr<Impl> mImpl; ///< Null until the first entry.
};

} // namespace QuorAssets2009
