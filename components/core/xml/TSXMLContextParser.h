#pragma once

#include <QuorAssets/foundation/ResourceManager.h>
#include <QuorAssets/foundation/String.h>
#include <QuorAssets/xml/XMLContextParser.h>

#include <string>
#include <string_view>

namespace QuorAssets2009
{

/// Reads a translation file into a `ResourceManager`: each "message" element with a non-empty "source"
/// (the English text) and a non-empty "translation" adds one entry. Other elements are ignored.
class TSXMLContextParser : public XMLContextParser
{
public:
    /// "message".
    static const String sTagName;

    /// Fills `manager`, which must outlive the reader. A null `parser` gives the reader its own.
    TSXMLContextParser(ResourceManager* manager, XMLParser* parser);
    ~TSXMLContextParser() override;

    bool OnBeginElement(const char* name) override;
    bool OnEndElement(const char* name) override;

private:
    ResourceManager* mManager;
    String mSource;
    bool mInSource = false;
    String mTranslation;
    bool mInTranslation = false;
};

/// The translation file of `language` in `folder`, or in the current folder when `folder` is empty.
std::string TranslationFilePath(std::string_view folder, std::string_view language);

} // namespace QuorAssets2009
