#include "files/readers/DeferredValue.h"
#include "files/readers/ElementNames.h"

#include <QuorAssets/files/readers/DefaultValueXMLContextParser.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/UnknownType.h>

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
    if (!manager)
        return nullptr;
    if (Type* type = manager->ResolveLoadedType(name, usings))
    {
        NoteFoundWithoutUsing(*manager, *this, type, usings);
        return type;
    }
    return AddValuePlaceholder(*this, name);
}

} // namespace QuorAssets2009
