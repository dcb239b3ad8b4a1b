#include "files/readers/DeferredValue.h"
#include "files/readers/ElementNames.h"

#include <QuorAssets/files/readers/EnumerationItemXMLContextParser.h>
#include <QuorAssets/model/types/UnknownType.h>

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

Type* EnumerationItemXMLContextParser::ResolveType(const char* name, Vector<String>* usings)
{
    if (Type* type = AssetXMLContextParser::ResolveType(name, usings))
        return type;
    return AddValuePlaceholder(*this, name);
}

} // namespace QuorAssets2009
