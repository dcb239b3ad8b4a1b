#include "files/readers/ElementNames.h"

#include <QuorAssets/files/readers/EnumerationItemXMLContextParser.h>

namespace QuorAssets2009
{

const String EnumerationItemXMLContextParser::sTagName = Tags::kEnumerationItem;

EnumerationItemXMLContextParser::EnumerationItemXMLContextParser(TemplateManager* manager,
                                                                 XMLContextParser* parent)
    : AssetXMLContextParser(manager, sTagName, parent)
{
}

EnumerationItemXMLContextParser::EnumerationItemXMLContextParser(TemplateManager* manager, XMLParser* parser)
    : AssetXMLContextParser(manager, sTagName, parser)
{
}

EnumerationItemXMLContextParser::~EnumerationItemXMLContextParser() = default;

} // namespace QuorAssets2009
