/*
 * Reads a minimum value element through the asset reader, under its own tag. Type names go to
 * ResolveValueElementType with the same arguments as for a maximum value, so a change there
 * affects both kinds of element.
 */
#include "files/readers/DeferredValue.h"
#include "files/readers/ElementNames.h"

#include <QuorAssets/files/readers/MinValueXMLContextParser.h>

namespace QuorAssets2009
{

const String MinValueXMLContextParser::sTagName = Tags::kMinValue;

MinValueXMLContextParser::MinValueXMLContextParser(TemplateManager* manager, XMLParser* parser)
    : AssetXMLContextParser(manager, Tags::kMinValue, parser, false)
{
}

MinValueXMLContextParser::MinValueXMLContextParser(TemplateManager* manager, XMLContextParser* parent)
    : AssetXMLContextParser(manager, Tags::kMinValue, parent, false)
{
}

MinValueXMLContextParser::~MinValueXMLContextParser() = default;

Type* MinValueXMLContextParser::ResolveType(const char* name, Vector<String>* usings)
{
    return ResolveValueElementType(*this, name, usings, false);
}

} // namespace QuorAssets2009
