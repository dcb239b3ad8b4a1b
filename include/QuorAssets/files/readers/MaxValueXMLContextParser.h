#pragma once

#include <QuorAssets/files/readers/AssetXMLContextParser.h>

namespace QuorAssets2009
{

/// Reads the maximum value of an "attribute" element as `AssetXMLContextParser` reads an asset, but a "name"
/// makes no asset.
class QUOR_ASSETS_API MaxValueXMLContextParser : public AssetXMLContextParser
{
public:
    static const String sTagName;

    MaxValueXMLContextParser(TemplateManager* manager, XMLParser* parser);
    MaxValueXMLContextParser(TemplateManager* manager, XMLContextParser* parent);
    ~MaxValueXMLContextParser() override;

    Type* ResolveType(const char* name, Vector<String>* usings) override;
};

} // namespace QuorAssets2009
