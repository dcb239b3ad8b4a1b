/*
 * Reads relation elements with the template reader, under their own tag. CreateTemplate makes a
 * Relation where a template is called for, and GetRelation casts the reader's template back to
 * that class.
 */
#include "files/readers/ElementNames.h"

#include <QuorAssets/files/readers/RelationXMLContextParser.h>
#include <QuorAssets/model/types/Relation.h>

namespace QuorAssets2009
{

const String RelationXMLContextParser::sTagName = Tags::kRelation;

RelationXMLContextParser::RelationXMLContextParser(TemplateManager* manager, XMLContextParser* parent)
    : TemplateXMLContextParser(manager, sTagName, parent)
{
}

RelationXMLContextParser::RelationXMLContextParser(TemplateManager* manager, XMLParser* parser)
    : TemplateXMLContextParser(manager, sTagName, parser)
{
}

RelationXMLContextParser::~RelationXMLContextParser() = default;

Relation* RelationXMLContextParser::GetRelation() const
{
    // Null when the reader holds no template, since dynamic_cast passes null through.
    return dynamic_cast<Relation*>(GetTemplate());
}

Template* RelationXMLContextParser::CreateTemplate(const char* fullName)
{
    return new Relation(fullName);
}

} // namespace QuorAssets2009
