#pragma once

#include <QuorAssets/foundation/Object.h>

#include <memory>

namespace QuorAssets2009
{

/// The process-wide table that translates the library's messages, keyed by their English text. It is
/// filled from a translation file "QuorAssets_<language>.ts" in the resource folder, or by `Add`. A text
/// without entry stays English. Nothing in it is locked: use it from one thread at a time.
class QUOR_ASSETS_API ResourceManager : public Object
{
public:
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    /// The single instance, which lives as long as the library is loaded.
    static ResourceManager* GetInstance();
    /// The translation of `text`, or `text` itself when there is none. A translation stays valid until
    /// the table changes.
    static const char* GetString(const char* text);
    /// Replaces the table with the translation file of `language`, which must not be null. False when
    /// the file cannot be read or is not well formed; the table then holds what was read before the fault.
    static bool LoadLanguage(const char* language);
    /// The folder of the translation files, for later loads; null is the empty text.
    static void SetResourcePath(const char* folder);
    /// Does nothing: the instance lives until the library is unloaded.
    static void Destroy();

    const char* DoGetString(const char* text) const;
    bool DoLoadLanguage(const char* language);
    void DoSetResourcePath(const char* folder);
    /// Sets the translation of `source`, replacing the one it had.
    void Add(const char* source, const char* translation);

private:
    ResourceManager();
    ~ResourceManager() override;

    friend struct ResourceManagerAccess;
    struct QUOR_ASSETS_LOCAL Impl;
    std::unique_ptr<Impl> mImpl;
    static ResourceManager sInstance;
};

} // namespace QuorAssets2009
