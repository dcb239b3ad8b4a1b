/*
 * Builds the path of a language's file and loads that file into the resource manager: folder
 * "lang" and language "de" give "lang/QuorAssets_de.ts" where the separator is '/'.
 */
#include "foundation/ResourceManagerImpl.h"
#include "foundation/Text.h"
#include "platform/Platform.h"
#include "xml/TSXMLContextParser.h"

#include <QuorAssets/xml/XMLParser.h>

#include <string>
#include <string_view>

namespace QuorAssets2009
{

std::string TranslationFilePath(std::string_view folder, std::string_view language)
{
    std::string path(folder);
    if (!path.empty() && path.back() != Platform::kPathSeparator && path.back() != '/')
        path += Platform::kPathSeparator;
    path += "QuorAssets_";
    path += language;
    path += ".ts";
    return path;
}

bool ResourceManager::DoLoadLanguage(const char* language)
{
    Impl& table = ResourceManagerAccess::Of(*this);
    // Cleared before the file is opened, so a failed load keeps no entries of the language before.
    table.mTable.clear();
    const std::string path = TranslationFilePath(table.mResourcePath, ViewOf(language));
    // The reader's own parser reports into its own error manager, which prints to standard error.
    TSXMLContextParser reader(this, nullptr);
    // Makes the reader its parser's listener; without this, Parse would add nothing.
    reader.Activate();
    return reader.GetParser()->Parse(path.c_str());
}

} // namespace QuorAssets2009
