#pragma once

#include <QuorAssets/files/readers/AssetXMLContextParser.h>

namespace QuorAssets2009
{

/// Reads the default value of an "attribute" element as `AssetXMLContextParser` reads an asset, but a "name"
/// makes no asset. Its type is found only among the types loaded already: no file is loaded for it.
class QUOR_ASSETS_API DefaultValueXMLContextParser : public AssetXMLContextParser
{
public:
    static const String sTagName;

    DefaultValueXMLContextParser(TemplateManager* manager, XMLParser* parser);
    DefaultValueXMLContextParser(TemplateManager* manager, XMLContextParser* parent);
    ~DefaultValueXMLContextParser() override;

    Type* ResolveType(const char* name, Vector<String>* usings) override;
};

} // namespace QuorAssets2009
