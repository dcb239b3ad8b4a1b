#include "files/readers/DeferredValue.h"
#include "files/readers/ElementNames.h"

#include <QuorAssets/files/readers/DefaultValueXMLContextParser.h>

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
    return ResolveValueElementType(*this, name, usings, true);
}

} // namespace QuorAssets2009
