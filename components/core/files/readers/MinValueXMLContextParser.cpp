#include "files/readers/DeferredValue.h"
#include "files/readers/ElementNames.h"

#include <QuorAssets/files/readers/MinValueXMLContextParser.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/UnknownType.h>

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
    TemplateManager* manager = GetTemplateManager();
    if (!manager)
        return nullptr;
    if (Type* type = manager->ResolveType(name, usings))
    {
        NoteFoundWithoutUsing(*manager, *this, type, usings);
        return type;
    }
    return AddValuePlaceholder(*this, name);
}

} // namespace QuorAssets2009
