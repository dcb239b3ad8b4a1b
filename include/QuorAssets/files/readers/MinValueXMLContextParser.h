#pragma once

#include <QuorAssets/files/readers/AssetXMLContextParser.h>

namespace QuorAssets2009
{

/// Reads the minimum value of an "attribute" element as `AssetXMLContextParser` reads an asset, but a "name"
/// makes no asset.
class QUOR_ASSETS_API MinValueXMLContextParser : public AssetXMLContextParser
{
public:
    static const String sTagName;

    MinValueXMLContextParser(TemplateManager* manager, XMLParser* parser);
    MinValueXMLContextParser(TemplateManager* manager, XMLContextParser* parent);
    ~MinValueXMLContextParser() override;

    Type* ResolveType(const char* name, Vector<String>* usings) override;
};

} // namespace QuorAssets2009
