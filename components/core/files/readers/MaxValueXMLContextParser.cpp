/*
 * Reads a maximum value element as the asset reader reads a value, under its own tag. What it adds
 * is the resolving of the type name, which it leaves to ResolveValueElementType, as the minimum
 * value reader does.
 */
#include "files/readers/DeferredValue.h"
#include "files/readers/ElementNames.h"

#include <QuorAssets/files/readers/MaxValueXMLContextParser.h>

namespace QuorAssets2009
{

const String MaxValueXMLContextParser::sTagName = Tags::kMaxValue;

MaxValueXMLContextParser::MaxValueXMLContextParser(TemplateManager* manager, XMLParser* parser)
    : AssetXMLContextParser(manager, Tags::kMaxValue, parser, false)
{
}

MaxValueXMLContextParser::MaxValueXMLContextParser(TemplateManager* manager, XMLContextParser* parent)
    : AssetXMLContextParser(manager, Tags::kMaxValue, parent, false)
{
}

MaxValueXMLContextParser::~MaxValueXMLContextParser() = default;

Type* MaxValueXMLContextParser::ResolveType(const char* name, Vector<String>* usings)
{
    return ResolveValueElementType(*this, name, usings, false);
}

} // namespace QuorAssets2009
