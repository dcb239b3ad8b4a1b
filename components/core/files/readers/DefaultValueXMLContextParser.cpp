#include "files/readers/ElementNames.h"

#include <QuorAssets/files/readers/DefaultValueXMLContextParser.h>
#include <QuorAssets/model/registry/TemplateManager.h>

namespace QuorAssets2009
{

const String DefaultValueXMLContextParser::sTagName = Tags::kDefaultValue;

DefaultValueXMLContextParser::DefaultValueXMLContextParser(TemplateManager* manager, XMLParser* parser)
    : AssetXMLContextParser(manager, Tags::kDefaultValue, parser, false)
{
}

DefaultValueXMLContextParser::DefaultValueXMLContextParser(TemplateManager* manager, XMLContextParser* parent)
    : AssetXMLContextParser(manager, Tags::kDefaultValue, parent, false)
{
}

DefaultValueXMLContextParser::~DefaultValueXMLContextParser() = default;

Type* DefaultValueXMLContextParser::ResolveType(const char* name, Vector<String>* usings)
{
    TemplateManager* manager = GetTemplateManager();
    return manager ? manager->ResolveLoadedType(name, usings) : nullptr;
}

} // namespace QuorAssets2009
