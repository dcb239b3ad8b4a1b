#include "files/readers/DeferredValue.h"
#include "files/readers/ElementNames.h"

#include <QuorAssets/files/readers/MaxValueXMLContextParser.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/UnknownType.h>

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
