#pragma once

#include <QuorAssets/files/readers/TemplateXMLContextParser.h>

namespace QuorAssets2009
{

class Relation;

/// Reads a "directed_relation" element as the template reader reads a "template", into a `Relation`.
class QUOR_ASSETS_API RelationXMLContextParser : public TemplateXMLContextParser
{
public:
    static const String sTagName;

    RelationXMLContextParser(TemplateManager* manager, XMLContextParser* parent);
    RelationXMLContextParser(TemplateManager* manager, XMLParser* parser);
    ~RelationXMLContextParser() override;

    /// The open template as a relation; null when there is none or it is no relation.
    Relation* GetRelation() const;

protected:
    Template* CreateTemplate(const char* fullName) override;
};

} // namespace QuorAssets2009
