/*
 * Reads a "description" element just as a label is read, and differs in where the text ends up:
 * Reset stores it, under the language that was read, as the description of the object it is given.
 */
#include "files/readers/ElementNames.h"

#include <QuorAssets/files/readers/DescriptionXMLContextParser.h>
#include <QuorAssets/foundation/NamedObject.h>

namespace QuorAssets2009
{

const String DescriptionXMLContextParser::sTagName = Tags::kDescription;

DescriptionXMLContextParser::DescriptionXMLContextParser(TemplateManager* manager, XMLContextParser* parent)
    : LabelXMLContextParser(manager, sTagName, parent)
{
}

DescriptionXMLContextParser::DescriptionXMLContextParser(TemplateManager* manager, XMLParser* parser)
    : LabelXMLContextParser(manager, sTagName, parser)
{
}

DescriptionXMLContextParser::~DescriptionXMLContextParser() = default;

void DescriptionXMLContextParser::Reset(NamedObject* object)
{
    // Without an object the text goes nowhere.
    if (object)
        object->SetDescription(GetLanguage(), GetText());
}

} // namespace QuorAssets2009
